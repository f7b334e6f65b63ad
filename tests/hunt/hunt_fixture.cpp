#include "hunt/hunt_fixture.hpp"

#include "engine/platform/pref_store.hpp"
#include "engine/ui/text.hpp"
#include "hunt/level_objective_manager.hpp"
#include "prefabs/creature_prefabs.hpp"
#include "state/my_game_prefs.hpp"
#include "ui_motion/type_writer_cs.hpp"

namespace tf::test {

void HuntTest::build(int rex_targets, int anky_targets, int ptera_targets) {
    prefs().set_int(MyGamePrefs::Selected_Theme, 1);
    prefs().set_int(MyGamePrefs::Selected_Level, 3); // not the tutorial, not an attacking level
    prefs().set_int(MyGamePrefs::Selected_Gun, 1);
    load("Hunt", [&](Scene&) {
        auto& ground = GameObject::create("Ground");
        auto* floor = ground.add_component<BoxCollider>();
        floor->set_size({200, 1, 200});
        ground.transform().set_position({0, -0.5f, 0});

        auto& typing = GameObject::create("Typewriter");
        typing.add_component<TypeWriter_CS>()->Text_Show = typing.add_component<Text>();

        auto& level_go = GameObject::create("Level_1");
        level = level_go.add_component<Level_Info>();
        level->mi_Rex = rex_targets;
        level->mi_Anky = anky_targets;
        level->mi_Ptera = ptera_targets;
        if (ptera_targets > 0) {
            GameObject& reptile = prefabs::ptera_prefab().build(&level_go.transform());
            reptile.transform().set_position({0, 8, 20});
            ptera = reptile.get_component<Ptera_Controller>();
            level->Targets.emplace_back(&reptile);
        }
        const Vector3 places[2] = {{0, 0, 10}, {30, 0, 10}};
        for (int i = 0; i < 2; ++i) {
            auto& root = GameObject::create("Rex_" + std::to_string(i + 1), &level_go.transform());
            root.transform().set_position(places[i]);
            rex[i] = root.add_component<Dinos_Controller>();
            rex[i]->m_CurrentDinoState = Dinos_Controller::Dino_State::Eat;
            rex[i]->mf_WalkSpeed = 2;
            rex[i]->mf_RunSpeed = 3;
            auto& b = GameObject::create("Body", &root.transform());
            b.set_tag("Rex_Body");
            b.add_component<BoxCollider>()->set_size({2, 1, 2});
            b.transform().set_local_position({0, 1, 0});
            auto& h = GameObject::create("Head", &root.transform());
            h.set_tag("Rex_Head");
            h.add_component<SphereCollider>()->set_radius(0.4f);
            h.transform().set_local_position({0, 2.5f, 0});
            head[i] = &h;
            body[i] = &b;
            level->Targets.emplace_back(&root);
        }

        auto& objectives = GameObject::create("Canvas_Objective");
        auto& panel = GameObject::create("Objective_1", &objectives.transform());
        auto* objective = panel.add_component<LevelObjective_Manager>();
        objective->Objective_Text = "Hunt two Tyrannosaurus";
        objective->m_LevelReward = panel.add_component<Text>();
        panel.set_active(false);
        auto& hud = GameObject::create("Canvas_PlayArea");
        auto& map = GameObject::create("Canvas_Map");
        auto& marker = GameObject::create("Player_Pos_1");
        marker.transform().set_position({0, 1.5f, -10});

        auto& rig = GameObject::create("Gun_1");
        player = &GameObject::create("Player", &rig.transform());
        player->set_tag("Player");
        auto& cam_go = GameObject::create("Main Camera", &player->transform());
        cam_go.set_tag("MainCamera");
        camera = cam_go.add_component<Camera>();
        gun = cam_go.add_component<raycastfire>();
        rig.set_active(false);

        auto& gm_go = GameObject::create("GameManager");
        manager = gm_go.add_component<GameManager>();
        // The third level of the forest: levels 1 and 2 stand in front of it unused.
        manager->Levels = {&level_go, &level_go, &level_go};
        manager->Level_Objectives = {&panel, &panel, &panel};
        manager->Player_Pos = {&marker, &marker, &marker};
        manager->Gun_Parent = {&rig};
        manager->GunObj = {&rig};
        manager->Level_Time = {120, 120, 120};
        manager->Level_Reward = {500, 500, 500};
        manager->Canvas_Objective = &objectives;
        manager->Canvas_PlayArea = &hud;
        manager->Canvas_Map = &map;
        level_go.set_active(false);
    });
    step();
    manager->Btn_HuntClick();
    step();
}

void HuntTest::aim_at(GameObject& target) {
    camera->transform().look_at(target.transform().position());
}

} // namespace tf::test
