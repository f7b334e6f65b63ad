/*
 * Builds a small hunt in code, so that tests can play it without any assets. build() writes the
 * preferences, registers a scene builder, loads the scene and presses Hunt; the builder calls
 * build_weapon() and build_panels() when they are wanted. Each run of the builder fills the
 * fixture's pointers to the manager, the animals, the weapon and the HUD. restart() loads the same
 * scene again and so replaces those pointers, which means a test must not keep its own copies
 * across it.
 */
#include "hunt/hunt_fixture.hpp"

#include "engine/anim/legacy_animation.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "hunt/level_objective_manager.hpp"
#include "prefabs/creature_prefabs.hpp"
#include "state/my_game_prefs.hpp"
#include "ui_motion/type_writer_cs.hpp"

namespace tf::test {

namespace {

// One channel at 1000 samples a second, so 0.3 s become 300 samples, all zero. Any fraction of a
// sample is cut off.
std::shared_ptr<AudioClip> silent(const char* name, float seconds) {
    return make_clip(name, 1000, 1, std::vector<float>(static_cast<size_t>(seconds * 1000)));
}

// The clip moves nothing; its name and length are enough, since the tests depend on how long a
// clip runs.
Clip clip_of(const char* name, float seconds) {
    Clip c;
    c.name = name;
    c.length = seconds;
    return c;
}

} // namespace

// Hangs the weapon under the main camera and its scope and zoom slider under the HUD. The camera
// object must already carry its raycastfire, because it becomes the weapon's rayfirer.
void HuntTest::build_weapon(GameObject& camera_object, GameObject& hud) {
    auto& go = GameObject::create("Weapon", &camera_object.transform());
    auto* clips = go.add_component<LegacyAnimation>();
    clips->add_clip(clip_of("Ready", kReadyClip));
    clips->add_clip(clip_of("Fire", kFireClip));
    clips->add_clip(clip_of("Reload", kReloadClip));
    weapon = go.add_component<genericShooter>();
    // These names have to match the ones the clips were added under above.
    weapon->readyAnim = "Ready";
    weapon->fireAnim = "Fire";
    weapon->reloadAnim = "Reload";
    // At speed 1 the fire clip lasts kFireClip seconds, which is the time the tests wait for it.
    weapon->fireAnimSpeed = 1;
    weapon->myAudioSource = go.add_component<AudioSource>();
    weapon->fireAudioSource = go.add_component<AudioSource>();
    weapon->readySound = silent("ready", kReadyClip);
    weapon->fireSound = silent("shot", 0.3f);
    weapon->reloadSound = silent("reload", kReloadClip);
    // At 60 frames a second 0.27 s are 16.2 frames. With the interval test's ceil(interval / dt) +
    // 1, held fire leaves 17 + 1 = 18 frames between shots.
    weapon->DelayForShoot = 0.27f;
    weapon->speed = 1;
    weapon->normalposition = {0.2f, -0.2f, 0.5f};
    weapon->aimposition = {0, -0.1f, 0.4f};
    weapon->rayfirer = &camera_object;

    auto& cam = GameObject::create("WeaponCamera", &go.transform());
    weapon_camera = cam.add_component<Camera>();
    weapon_camera->field_of_view = 32;
    weapon->weaponcamera = weapon_camera;
    gun_mesh = &GameObject::create("GunMesh", &go.transform());
    // No mesh is set, as the weapon tests ask only whether the renderer is enabled.
    gun_mesh->add_component<MeshRenderer>();
    weapon->GunMesh = {gun_mesh};
    hands = &GameObject::create("Hands", &go.transform());
    hands->add_component<SkinnedMeshRenderer>();
    weapon->Hands = hands;
    auto& muzzle = GameObject::create("Muzzle", &go.transform());
    // Off at the start, so that a playing muzzle flash can be taken as the sign of a shot.
    muzzle.add_component<ParticleSystem>()->play_on_awake = false;
    weapon->muzzle = &muzzle;
    weapon->clipShell = &GameObject::create("Magazine", &go.transform());
    weapon->shellPos = &GameObject::create("ShellPos", &go.transform());
    // Counts each ejected shell in the fixture. The weapon gets a pointer to this prefab, so it is
    // a member that outlives the scene and not a local. The count is not reset when the scene is
    // built again.
    shell_prefab = {"Shell", [this](Transform* parent) -> GameObject& {
                        ++shells;
                        auto& shell = GameObject::create("Shell", parent);
                        shell.add_component<SphereCollider>()->set_radius(0.01f);
                        shell.add_component<Rigidbody>()->set_mass(0.01f);
                        return shell;
                    }};
    weapon->shell = &shell_prefab;
    // Later than the shot itself: a test sees no shell in the frame of the shot and one after a
    // further 0.12 s.
    weapon->shellejectdelay = 0.1f;

    scope = &GameObject::create("Scope", &hud.transform());
    // The hunt begins in the hip view, with the scope hidden.
    scope->set_active(false);
    weapon->Scope = scope;
    auto& slider_go = GameObject::create("ZoomSlider", &hud.transform());
    zoom = slider_go.add_component<Slider>();
    // Scope view starts at a value of 1, so a range up to 10 leaves room to zoom further once in
    // it.
    zoom->set_max_value(10);
    zoom_slider = slider_go.add_component<ZoomSlider>();
    zoom_slider->MySlider = zoom;
}

// The rex and anky counts set only how many the level asks for. Two rexes stand in the scene
// whatever the numbers, and no anky is created; a ptera count above zero adds a single ptera. Set
// with_panels before calling this.
void HuntTest::build(int rex_targets, int anky_targets, bool with_weapon, int ptera_targets) {
    // Stored before the scene is loaded, so the choice is in place when its objects start. Level 3
    // is the third entry of the manager's lists below, and gun 1 the first.
    prefs().set_int(MyGamePrefs::Selected_Theme, 1);
    prefs().set_int(MyGamePrefs::Selected_Level, 3); // not the tutorial, not an attacking level
    prefs().set_int(MyGamePrefs::Selected_Gun, 1);
    if (with_panels) {
        // Empty scenes under these names, so that leaving the hunt through a panel has somewhere
        // to go.
        engine->scenes().register_scene("Menu", [](Scene&) {});
        engine->scenes().register_scene("Loading", [](Scene&) {});
    }
    // Copies only: the scene is built again on every restart().
    load("Hunt", [this, rex_targets, anky_targets, with_weapon, ptera_targets](Scene&) {
        auto& ground = GameObject::create("Ground");
        auto* floor = ground.add_component<BoxCollider>();
        // One unit thick and centred at -0.5, which puts the walking surface exactly at y = 0.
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
        // The player's marker is at z = -10, so the first rex stands 20 units straight ahead and
        // the second 30 units to its side, clear of a shot at the first.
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
            // The body box reaches from y = 0.5 to 1.5 and the head sphere from 2.1 to 2.9. The
            // gap of 0.6 keeps the two hit zones apart, so a test can choose which one it hits.
            b.transform().set_local_position({0, 1, 0});
            auto& h = GameObject::create("Head", &root.transform());
            h.set_tag("Rex_Head");
            h.add_component<SphereCollider>()->set_radius(0.4f);
            h.transform().set_local_position({0, 2.5f, 0});
            // Kept so that tests can aim at one hit zone; kill_all() walks through the heads.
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
        auto& hud_canvas = GameObject::create("Canvas_PlayArea");
        hud = &hud_canvas;
        auto& map = GameObject::create("Canvas_Map");
        auto& marker = GameObject::create("Player_Pos_1");
        marker.transform().set_position({0, 1.5f, -10});

        auto& rig = GameObject::create("Gun_1");
        player = &GameObject::create("Player", &rig.transform());
        player->set_tag("Player");
        auto& cam_go = GameObject::create("Main Camera", &player->transform());
        cam_go.set_tag("MainCamera");
        camera = cam_go.add_component<Camera>();
        // Added before build_weapon(), which names this camera object as the one that fires the
        // ray.
        gun = cam_go.add_component<raycastfire>();
        if (with_weapon) build_weapon(cam_go, hud_canvas);
        // Switched off once it is complete, like the level and the objective panel; the hunt
        // begins with Btn_HuntClick().
        rig.set_active(false);

        auto& gm_go = GameObject::create("GameManager");
        manager = gm_go.add_component<GameManager>();
        // The third level of the forest: levels 1 and 2 stand in front of it unused.
        manager->Levels = {&level_go, &level_go, &level_go};
        // Like the levels, each list repeats one object three times, so that the entry for level 3
        // exists.
        manager->Level_Objectives = {&panel, &panel, &panel};
        manager->Player_Pos = {&marker, &marker, &marker};
        manager->Gun_Parent = {&rig};
        // Without a weapon the rig itself fills the slot, so the list has an entry for gun 1
        // either way.
        manager->GunObj = {weapon ? &weapon->game_object() : &rig};
        manager->Level_Time = {120, 120, 120};
        manager->Level_Reward = {500, 500, 500};
        manager->Canvas_Objective = &objectives;
        manager->Canvas_PlayArea = &hud_canvas;
        manager->Canvas_Map = &map;
        level_go.set_active(false);
        // Comes last in the builder, as it adds to the HUD canvas made above.
        if (with_panels) build_panels(hud_canvas);
    });
    // The manager comes from the scene builder, so a frame runs before its button is pressed. The
    // second step lets the hunt take up the press before the test goes on.
    step();
    manager->Btn_HuntClick();
    step();
}

// Adds the parts that hunts without panels leave out: the HUD manager, the timer and the UI
// handler with its five panels.
void HuntTest::build_panels(GameObject& hud_canvas) {
    hud_manager = hud_canvas.add_component<PlayAreaManager>();
    auto hud_part = [&](const char* name) { return &GameObject::create(name, &hud_canvas.transform()); };
    hud_manager->Shot_Name = hud_part("Shot_Name")->add_component<Text>();
    hud_manager->DisplayName = hud_part("DisplayName")->add_component<Text>();
    hud_manager->HealthBarBG = hud_part("HealthBarBG")->add_component<Image>();
    hud_manager->Health_Bar = hud_part("Health_Bar")->add_component<Image>();
    hud_manager->Fail_Scratch = hud_part("Fail_Scratch")->add_component<Image>();
    auto& timer_text = GameObject::create("Text_Timer", &hud_canvas.transform());
    timer = timer_text.add_component<TimerScript>();
    timer->TimerText = timer_text.add_component<Text>();

    auto& ui_go = GameObject::create("UI_Handler");
    ui = ui_go.add_component<UI_Handler>();
    // Each panel is a root object with a canvas of its own, not a child of the HUD.
    auto panel = [](const char* name) {
        auto& go = GameObject::create(name);
        go.add_component<Canvas>();
        return go.add_component<ButtonAnims>();
    };
    ui->Canvas_LC = panel("Canvas_LC");
    ui->Canvas_LF = panel("Canvas_LF");
    ui->Canvas_Pause = panel("Canvas_Pause");
    ui->Canvas_ExitInGame = panel("Canvas_ExitInGame");
    ui->Canvas_Life = panel("Canvas_Life");
    // Reads the parent's transform, so the panel must be assigned before its texts are made.
    auto text = [](const Ref<ButtonAnims>& parent, const char* name) {
        auto& go = GameObject::create(name, &parent->transform());
        return go.add_component<Text>();
    };
    ui->Text_ObjectiveReward = text(ui->Canvas_LC, "Text_ObjectiveReward");
    ui->Text_HeadShotReward = text(ui->Canvas_LC, "Text_HeadShotReward");
    ui->Text_BodyShotReward = text(ui->Canvas_LC, "Text_BodyShotReward");
    ui->Text_TotalReward = text(ui->Canvas_LC, "Text_TotalReward");
    // The same four reward lines once more, this time under Canvas_LF, so each of the two panels
    // has its own set.
    ui->Text_ObjectiveRewardLF = text(ui->Canvas_LF, "Text_ObjectiveRewardLF");
    ui->Text_HeadShotRewardLF = text(ui->Canvas_LF, "Text_HeadShotRewardLF");
    ui->Text_BodyShotRewardLF = text(ui->Canvas_LF, "Text_BodyShotRewardLF");
    ui->Text_TotalRewardLF = text(ui->Canvas_LF, "Text_TotalRewardLF");
    auto& cash = GameObject::create("Text_TotalGainCash");
    ui->Text_TotalGainCash = cash.add_component<Text>();
}

// The builder kept copies of build()'s arguments, so the same hunt comes back. The step must
// precede the click: only then does manager point to the new scene's manager instead of the old
// one.
void HuntTest::restart() {
    engine->scenes().load_scene("Hunt");
    step();
    manager->Btn_HuntClick();
    step();
}

// One shot at each rex's head, which is enough because a head shot kills. A ptera is not in this
// list and stays alive.
void HuntTest::kill_all() {
    for (GameObject* h : head) {
        aim_at(*h);
        shoot();
    }
}

// Turns only the camera, toward where the target is now. If the target moves afterwards, aim again
// before shooting.
void HuntTest::aim_at(GameObject& target) {
    camera->transform().look_at(target.transform().position());
}

} // namespace tf::test
