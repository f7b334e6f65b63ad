// The Ankylosaurus driver: steps per clip and per dinosaur state, the lunge, water, the ground.
#include "creatures/anky_cs_dino.hpp"
#include "creatures/dinos_controller.hpp"
#include "engine/core/mathf.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/game_object.hpp"
#include "prefabs/creature_prefabs.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;
using State = Dinos_Controller::Dino_State;

namespace {

// One adjustment of the forward-walk speed, worked by hand from the driver's table.
float walk_speed_after(float v, float dt) {
    // The comparisons are strict, so exactly 0.06 holds still, and nothing clamps a change that
    // crosses it. With dt = 0.02, 0.055 rises by 0.01 to 0.065, and the next adjustment drops it
    // by 0.02 to 0.045.
    if (v < 0.06f) return v + 0.5f * dt;
    if (v > 0.06f) return v - dt;
    return v;
}

// The two pointers borrow components of the creature in the loaded scene and stay null until
// build() has run. z(), yaw() and clip() read through anky, so a test calls build() first.
class AnkyTest : public EngineTest {
protected:
    void build(State state, bool water = false) {
        load("Anky", [&](tf::Scene&) {
            auto& ground = tf::GameObject::create("Ground");
            ground.set_layer(8);
            ground.add_component<tf::BoxCollider>()->set_size({400, 1, 400});
            // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height the
            // ground test expects of the body.
            ground.transform().set_position({0, -0.5f, 0});
            if (water) {
                auto& pool = tf::GameObject::create("Water");
                auto* trigger = pool.add_component<tf::BoxCollider>();
                trigger->set_size({40, 6, 40});
                trigger->set_is_trigger(true);
            }
            tf::GameObject& go = prefabs::anky_prefab().build(nullptr);
            anky = go.get_component<anky_csDino>();
            dino = go.get_component<Dinos_Controller>();
            // Set inside the load callback, so the state is in place before the first step()
            // below.
            dino->m_CurrentDinoState = state; // neither Idle nor Run: no route of its own
        });
        step();
    }
    float z() const { return anky->transform().position().z; }
    float yaw() const { return anky->transform().euler_angles().y; }
    std::string_view clip() const { return anky->anim->get_current_state_info(0).name; }

    anky_csDino* anky = nullptr;
    Dinos_Controller* dino = nullptr;
};

TEST_F(AnkyTest, TheAnimatorFollowsTheDinosaurStates) {
    build(State::Walk);
    struct Case {
        State state;
        const char* clip;
    } cases[] = {{State::Walk, "Anky|Walk"},         {State::Eat, "Anky|EatA"},
                 {State::Hurt, "Anky|Stand1A"},      {State::Run, "Anky|Run"},
                 {State::Attack, "Anky|AttackLoop"}, {State::HeadShot_Dead, "Anky|Die1"},
                 {State::Normal_Dead, "Anky|Die2"}};
    // The cases share one animal and run in order, so each clip is reached from the one before it,
    // even Die2 from Die1.
    for (const Case& c : cases) {
        dino->m_CurrentDinoState = c.state;
        run_for(3); // the attack plays at a drawn speed, down to 0.2
        EXPECT_EQ(clip(), c.clip);
    }
}

TEST_F(AnkyTest, WalkingStepsTwiceAFrameIdleOnceWhileTheWalkClipPlays) {
    build(State::Walk);
    run_for(0.5);
    ASSERT_EQ(clip(), "Anky|Walk");
    ASSERT_FALSE(anky->anim->is_in_transition(0));
    const float d = static_cast<float>(dt);
    for (int i = 0; i < 5; ++i) {
        const float v0 = anky->velZ, z0 = z();
        step();
        // Each of the two steps adjusts the speed and then moves by it, so the distance uses both
        // values. From rest with dt = 0.02, v1 = 0.01 and v2 = 0.02, a move of 0.03 times scale
        // and animator speed.
        const float v1 = walk_speed_after(v0, d), v2 = walk_speed_after(v1, d);
        EXPECT_NEAR(anky->velZ, v2, 1e-6f);
        EXPECT_NEAR(z() - z0, (v1 + v2) * anky->scale * anky->anim->speed, 1e-4f);
    }
    // The state machine stands while the walk clip still plays (blending out): one step a frame.
    dino->m_CurrentDinoState = State::Idle;
    // Drops a pending MoveTo_Point call so that it cannot fire during the measured frame.
    dino->cancel_invoke("MoveTo_Point");
    const float v0 = anky->velZ, z0 = z();
    step();
    const float v1 = walk_speed_after(v0, d);
    EXPECT_NEAR(anky->velZ, v1, 1e-6f);
    EXPECT_NEAR(z() - z0, v1 * anky->scale * anky->anim->speed, 1e-4f);
}

TEST_F(AnkyTest, TheLungeTurnsAndPushesUntilEightyPerCentOfTheClip) {
    build(State::Eat);
    dino->m_CurrentDinoState = State::Attack;
    anky->anim->play("Anky|Stand1ToAttackA");
    int turning = 0, still = 0;
    // The cap of 600 frames ends the loop even if the clip never gives way.
    while (clip() == "Anky|Stand1ToAttackA" && turning + still < 600) {
        // Read before step(), because the frame's turn is judged by the clip time at its start.
        const float nt = anky->anim->get_current_state_info(0).normalized_time;
        const float y0 = yaw();
        step();
        // The signed shortest difference survives the wrap at 0: from 1 to 358.25 degrees gives
        // -2.75, not 357.25.
        const float turned = tf::mathf::delta_angle(y0, yaw());
        if (nt < 0.8f) {
            EXPECT_NEAR(turned, -2.75f, 1e-3f);
            ++turning;
        } else {
            EXPECT_NEAR(turned, 0, 1e-3f);
            EXPECT_EQ(anky->velZ, 0);
            ++still;
        }
    }
    // Without these counts the test could pass with one phase of the lunge never checked.
    EXPECT_GT(turning, 10);
    EXPECT_GT(still, 0);
    run_for(0.5);
    EXPECT_EQ(clip(), "Anky|AttackLoop"); // the lunge leads into the loop and does not restart
    run_for(2);
    EXPECT_EQ(clip(), "Anky|AttackLoop");
}

TEST_F(AnkyTest, WaterSlowsEveryClipAndTheStepsWithIt) {
    build(State::Walk, true);
    run_for(0.5);
    EXPECT_TRUE(anky->onwater);
    EXPECT_FLOAT_EQ(anky->anim->speed, anky_csDino::WaterSpeed);
    const float v0 = anky->velZ, z0 = z();
    step();
    const float d = static_cast<float>(dt);
    const float v1 = walk_speed_after(v0, d), v2 = walk_speed_after(v1, d);
    // The factor is a literal here, not anim->speed as in the walking test, so a changed water
    // speed fails this line.
    EXPECT_NEAR(z() - z0, (v1 + v2) * anky->scale * 0.75f, 1e-4f);
}

TEST_F(AnkyTest, TheBodyStaysOnTheGroundAndTheBendingDoesNotPileUp) {
    build(State::Eat);
    run_for(2);
    EXPECT_NEAR(anky->transform().position().y, 0, 1e-3f);
    anky->spineYaw = 20;
    anky->spinePitch = 10;
    step();
    const tf::Quaternion once = anky->Neck0->transform().local_rotation();
    // If a frame added its bend to the rotation left by the last one, these ten frames would carry
    // Neck0 well away from the recorded pose.
    step(10);
    EXPECT_LT(tf::Quaternion::angle(once, anky->Neck0->transform().local_rotation()), 1e-2f);
}

} // namespace
