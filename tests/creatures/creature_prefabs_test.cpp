// The creature prefabs: the rifle's tags, layers, and the states each species shows through its
// animator and skeleton.
#include "prefabs/creature_prefabs.hpp"

#include <cstring>
#include <map>

#include "creatures/dinos_controller.hpp"
#include "creatures/ptera_controller.hpp"
#include "engine/core/mathf.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/game_object.hpp"
#include "hunt/raycastfire.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;
using State = Dinos_Controller::Dino_State;

namespace {

std::vector<std::string> collider_tags(tf::GameObject& root) {
    std::vector<std::string> tags;
    for (tf::Collider* c : root.get_components_in_children<tf::Collider>())
        if (c->game_object().tag() != "Untagged") tags.push_back(c->game_object().tag());
    std::sort(tags.begin(), tags.end());
    return tags;
}

// The tags the rifle's table gives a species, sorted.
std::vector<std::string> table_tags(int species) {
    std::vector<std::string> tags;
    for (const raycastfire::TagEntry& e : raycastfire::kTagTable)
        if (e.species == species) tags.emplace_back(e.tag);
    std::sort(tags.begin(), tags.end());
    return tags;
}

class PrefabTest : public EngineTest {
protected:
    tf::GameObject& make(const tf::Prefab& p) {
        tf::GameObject* out = nullptr;
        load("Prefab", [&](tf::Scene&) {
            out = &p.build(nullptr);
            if (auto* d = out->get_component<Dinos_Controller>()) d->m_CurrentDinoState = State::Eat;
        });
        step(); // started standing: no route of its own
        return *out;
    }
};

TEST_F(PrefabTest, EverySpeciesCarriesTheRiflesTagsOffTheGroundLayer) {
    for (int s = 0; s < 14; ++s) {
        SCOPED_TRACE(s);
        tf::GameObject& root = s == 0   ? make(prefabs::anky_prefab())
                               : s == 6 ? make(prefabs::ptera_prefab())
                                        : make(prefabs::dinosaur_prefab(s));
        ASSERT_TRUE(s == 0 || s == 6 || prefabs::has_dinosaur_prefab(s));
        EXPECT_EQ(collider_tags(root), table_tags(s));
        for (tf::Collider* c : root.get_components_in_children<tf::Collider>())
            EXPECT_NE(c->game_object().layer(), 8);
        EXPECT_NE(root.get_component<tf::Animator>(), nullptr);
        if (s == 6)
            EXPECT_NE(root.get_component<Ptera_Controller>(), nullptr);
        else
            EXPECT_NE(root.get_component<Dinos_Controller>(), nullptr);
    }
    EXPECT_TRUE(table_tags(4) == std::vector<std::string>{"Dime_Body"}); // no head to aim at
}

// How far (degrees) each watched bone turns from its rest pose, at most, over a second of a state.
struct Motion {
    float legs = 0, neck = 0;
    float roll = 0; ///< the skeleton's final roll, signed
};

TEST_F(PrefabTest, EachSpeciesShowsItsStatesThroughItsAnimator) {
    // Attack last: its drawn playback speed stays with the animator afterwards.
    const std::pair<State, const char*> states[] = {{State::Idle, "Idle"},
                                                    {State::Walk, "Walk"},
                                                    {State::Run, "Run"},
                                                    {State::Eat, "Eat"},
                                                    {State::HeadShot_Dead, "HeadShot_Dead"},
                                                    {State::Normal_Dead, "Normal_Dead"},
                                                    {State::Attack, "Attack"}};
    for (int s : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13}) {
        SCOPED_TRACE(s);
        tf::GameObject& root = make(prefabs::dinosaur_prefab(s));
        auto* dino = root.get_component<Dinos_Controller>();
        tf::Transform& skeleton = *root.transform().find("Skeleton");
        tf::Transform& leg = *root.transform().find("Skeleton/Body/Leg_FL");
        tf::Transform& neck = *root.transform().find("Skeleton/Body/Neck");
        std::map<State, Motion> seen;
        for (auto [state, name] : states) {
            dino->m_CurrentDinoState = state;
            run_for(0.6);
            EXPECT_TRUE(dino->Dino_Animator->get_current_state_info(0).is_name(name)) << name;
            Motion m;
            for (int i = 0; i < 60; ++i) {
                step();
                m.legs =
                    std::max(m.legs, tf::Quaternion::angle(leg.local_rotation(), tf::Quaternion::identity()));
                m.neck = std::max(m.neck,
                                  tf::Quaternion::angle(neck.local_rotation(), tf::Quaternion::identity()));
            }
            m.roll = tf::mathf::delta_angle(0, skeleton.local_euler_angles().z);
            if (state == State::HeadShot_Dead || state == State::Normal_Dead) {
                // Rolled onto its side, the trunk lies on the ground: its lowest point within a
                // tenth of its width of the ground, not sunk into it or floating.
                auto* trunk =
                    root.transform().find("Skeleton/Body")->game_object().get_component<tf::BoxCollider>();
                ASSERT_NE(trunk, nullptr);
                const tf::Transform& t = trunk->transform();
                const float centre = t.transform_point(trunk->center()).y - root.transform().position().y;
                const float half = 0.5f * trunk->size().x;
                EXPECT_NEAR(centre - half, 0, 0.1f * trunk->size().x + 0.05f) << name;
            }
            seen[state] = m;
        }
        EXPECT_LT(seen[State::Idle].legs, 1);
        EXPECT_GT(seen[State::Walk].legs, 15);
        EXPECT_GT(seen[State::Run].legs, seen[State::Walk].legs + 10);
        // Eating bows the neck as far as the head may go above the grass (a short-necked species
        // bows less; the model test checks the depth), always more than idling's nod.
        EXPECT_GT(seen[State::Eat].neck, std::max(seen[State::Idle].neck + 5, 12.0f));
        EXPECT_GT(seen[State::Attack].neck, 15); // a lunge of the neck, at a drawn speed
        EXPECT_NEAR(seen[State::HeadShot_Dead].roll, 90, 1);
        EXPECT_NEAR(seen[State::Normal_Dead].roll, -90, 5);
    }
}

TEST_F(PrefabTest, TheFlyingReptileFlapsThenFoldsItsWings) {
    tf::GameObject& root = make(prefabs::ptera_prefab());
    auto* ptera = root.get_component<Ptera_Controller>();
    tf::Transform& wing = *root.transform().find("Body/Wing_L");
    float flap = 0;
    for (int i = 0; i < 40; ++i) {
        step();
        flap = std::max(flap, tf::Quaternion::angle(wing.local_rotation(), tf::Quaternion::identity()));
    }
    EXPECT_TRUE(ptera->Ptera_Animator->get_current_state_info(0).is_name("Fly"));
    EXPECT_GT(flap, 25);
    ptera->Check_Health(101);
    run_for(1);
    EXPECT_TRUE(ptera->Ptera_Animator->get_current_state_info(0).is_name("Dead"));
    EXPECT_NEAR(tf::Quaternion::angle(wing.local_rotation(), tf::Quaternion::identity()), 70, 1);
}

TEST_F(PrefabTest, TheAnkylosaurusKeysEveryBentBoneInEveryState) {
    auto anky = prefabs::anky_animator();
    const char* bones[] = {"tail0", "tail5", "spine0", "spine2", "neck0", "neck3", "head"};
    for (const tf::AnimatorState& state : anky->states()) {
        int keyed = 0;
        for (const tf::Track& t : state.clip.tracks)
            if (t.has_rotation() && t.path.rfind("Anky/root/", 0) == 0)
                for (const char* b : bones)
                    if (t.path.size() >= std::strlen(b) && t.path.ends_with(std::string("/") + b)) ++keyed;
        EXPECT_EQ(keyed, 7) << state.name;
    }
}

} // namespace
