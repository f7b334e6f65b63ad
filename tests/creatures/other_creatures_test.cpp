// The flying reptile under the rifle, and the two background creatures.
#include "audio/sound_manager.hpp"
#include "creatures/fight_dino_controller.hpp"
#include "creatures/obj3_controller.hpp"
#include "creatures/ptera_controller.hpp"
#include "engine/kit/spline_controller.hpp"
#include "engine/physics/physics.hpp"
#include "hunt/hunt_fixture.hpp"
#include "prefabs/creature_prefabs.hpp"
#include "prefabs/sound_registry_prefab.hpp"

using tf::test::EngineTest;
using tf::test::HuntTest;
using PteraState = Ptera_Controller::PteraState;

namespace {

class PteraTest : public HuntTest {
protected:
    void SetUp() override { build(2, 0, false, 1); }
    // Aiming is repeated for every shot because the reptile moves, along its path while alive and
    // downwards once dead. The frame at the end runs before a test reads the results.
    void shoot_ptera() {
        aim_at(ptera->game_object());
        shoot();
        step();
    }
};

TEST_F(PteraTest, OneHitOfAHundredAndOneKillsAtAHundredButLeavesFortyNineOfAHundredAndFifty) {
    // A hit takes 101 and the health is not held at zero: 100 becomes -1, 150 becomes 49 and 101
    // becomes 0. Both zero and below count as dead.
    struct Case {
        int health;
        int left;
        bool dies;
    } cases[] = {{100, -1, true}, {150, 49, false}, {101, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        // Each case needs a fresh level, since a kill in the one before has already lowered the
        // counts and left a corpse.
        build(2, 0, false, 1);
        ptera->mf_PteraHeath = c.health;
        const int targets = level->mi_TotalTargets;
        shoot_ptera();
        EXPECT_EQ(ptera->mf_PteraHeath, c.left);
        EXPECT_EQ(ptera->is_dead(), c.dies);
        EXPECT_EQ(level->mi_TotalTargets, targets - (c.dies ? 1 : 0));
        EXPECT_EQ(level->mi_Ptera, c.dies ? 0 : 1);
        // A living reptile is carried by its spline and has no rigid body. Death adds the body and
        // switches the spline off, so that the path no longer holds it up. Both changes have to
        // come together for it to fall.
        EXPECT_EQ(ptera->get_component<tf::Rigidbody>() != nullptr, c.dies);
        EXPECT_EQ(ptera->get_component<tf::SplineController>()->enabled(), !c.dies);
    }
}

TEST_F(PteraTest, AKilledReptileFallsAndItsAnimatorShowsTheFall) {
    const float y = ptera->transform().position().y;
    shoot_ptera();
    // In 0.6 s a free fall under ordinary gravity covers about 1.8 units, so a drop of more than
    // 0.5 leaves room for a slow start while ruling out mere drift.
    run_for(0.6);
    EXPECT_LT(ptera->transform().position().y, y - 0.5f);
    EXPECT_TRUE(ptera->Ptera_Animator->get_current_state_info(0).is_name("Dead"));
    EXPECT_TRUE(ptera->game_object().active_self());
}

TEST_F(PteraTest, ACorpseHitCountsNothingAndAddsNoSecondBody) {
    shoot_ptera();
    // The count is taken after the kill, so it already includes the one permitted reduction, and
    // any further change must come from the hits on the corpse.
    const int targets = level->mi_TotalTargets;
    shoot_ptera();
    shoot_ptera();
    EXPECT_EQ(level->mi_TotalTargets, targets);
    EXPECT_EQ(level->mi_Ptera, 0);
    // The component list is counted because a plain lookup would find one body whether there were
    // one or two.
    EXPECT_EQ(ptera->game_object().get_components<tf::Rigidbody>().size(), 1u);
    EXPECT_NE(manager->m_CurrentGameState, GameManager::GameState::Level_Complete);
}

class BackgroundTest : public EngineTest {
protected:
    // The template type and the flag must agree: FightDino_Controller goes with true and
    // Obj3_Controller with false, as each is looked up on the prefab that the flag selects. No
    // frame is run here, so a test can examine the creature's very first one.
    template <class C> C* build(tf::Vector3 start, tf::Vector3 target, bool fighting) {
        C* out = nullptr;
        load("Background", [&](tf::Scene&) {
            // The sound objects are built before the creature and belong to the same scene, so
            // they exist by its first frame.
            sounds = &prefabs::build_persistent_sound_objects();
            auto& point = tf::GameObject::create("Target");
            point.transform().set_position(target);
            tf::GameObject& go =
                (fighting ? prefabs::fighting_creature_prefab(8) : prefabs::eating_creature_prefab(8))
                    .build(nullptr);
            go.transform().set_position(start);
            out = go.get_component<C>();
            out->Target = &point;
            out->WalkSpeed = 2;
        });
        return out;
    }
    Sound_Manager* sounds = nullptr;
};

TEST_F(BackgroundTest, AFighterOnItsTargetFightsInItsFirstFrameAtASlowRandomSpeed) {
    auto* fighter = build<FightDino_Controller>({3, 0, 3}, {3, 0, 3}, true);
    step();
    EXPECT_EQ(fighter->_animator->get_integer("AnimCount"), 4);
    // The speed is random, so a single reading could fall within the range by luck. Every one of
    // these 30 frames has to stay between 0.3 and 0.5.
    for (int i = 0; i < 30; ++i) {
        step();
        EXPECT_GE(fighter->_animator->speed, 0.3f);
        EXPECT_LE(fighter->_animator->speed, 0.5f);
    }
    // The number is already set in the first frame, while the animator's own state is read after
    // 30 more, which gives it time to change over.
    EXPECT_TRUE(fighter->_animator->get_current_state_info(0).is_name("Attack"));
    EXPECT_TRUE(sounds->Sound_DinoAttack->isPlaying());
    EXPECT_TRUE(sounds->Sound_DinoWalkGrass->isPlaying());
}

TEST_F(BackgroundTest, BackgroundCreaturesWalkAtTheirSpeedThenFightOrEat) {
    auto* eater = build<Obj3_Controller>({0, 0, 0}, {0, 0, 4}, false);
    // The target is 4 units away at 2 units a second. After 1 s the creature is halfway and
    // walking; after 2.5 s it has been standing on the target for half a second.
    run_for(1.0);
    EXPECT_NEAR(eater->transform().position().z, 2, 0.1f);
    EXPECT_EQ(eater->_animator->get_integer("AnimCount"), 1);
    run_for(1.5);
    EXPECT_EQ(eater->transform().position(), tf::Vector3(0, 0, 4));
    EXPECT_EQ(eater->_animator->get_integer("AnimCount"), 7);
    run_for(0.5);
    EXPECT_TRUE(eater->_animator->get_current_state_info(0).is_name("Eat"));

    // Building again loads a new scene, so the eater belongs to the old one and is not used from
    // here on.
    auto* fighter = build<FightDino_Controller>({0, 0, 0}, {0, 0, 4}, true);
    run_for(1.0);
    EXPECT_EQ(fighter->_animator->get_integer("AnimCount"), 1);
    run_for(1.5);
    EXPECT_EQ(fighter->_animator->get_integer("AnimCount"), 4);
}

} // namespace
