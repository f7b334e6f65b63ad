// Camera shake patterns and cool-down, the five camera places, the two-camera switch, and the
// first-person rig's rotation and run flag.
#include <cmath>

#include "aiming/cam_shake_effect.hpp"
#include "aiming/cam_switch.hpp"
#include "aiming/camerarotate.hpp"
#include "aiming/playercontroller.hpp"
#include "aiming/playerrotate.hpp"
#include "aiming/switch_camera_places.hpp"
#include "engine/input/cursor.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/game_object.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;

namespace {

// Drives the aiming camera helpers through simulated frames and compares transforms, active flags
// and public fields with hand-worked values. Each fixture builds its scene objects first, and the
// tests then let time pass with step and run_for, so an expectation depends on how much time has
// already gone by in that test. The places and switch tests create their object inactive, fill in
// the component's fields and only then activate it, so the component never runs half set up. The
// rig tests feed synthetic keys and mouse moves instead and read the result after the next steps.
class ShakeTest : public EngineTest {
protected:
    // The holder already stands at home and is handed over as the target before the first step, so
    // the component's first frame finds it in place.
    ShakeTest() {
        holder = &tf::GameObject::create("Gun_Parent_1");
        holder->transform().set_local_position(home);
        shake = tf::GameObject::create("Shake").add_component<CamShakeEffect>();
        shake->TargetPlayer = holder;
        step();
    }
    /// The largest offset from home on each axis over `seconds`.
    tf::Vector3 sweep(double seconds) {
        tf::Vector3 most{};
        // Rounding up covers the whole requested time even when it is not a whole number of
        // frames.
        const int frames = static_cast<int>(std::ceil(seconds / dt));
        for (int i = 0; i < frames; ++i) {
            step();
            const tf::Vector3 d = holder->transform().local_position() - home;
            // The three maxima may come from different frames, and taking absolute values drops
            // the direction, which is why the signs have a test of their own.
            most = {std::max(most.x, std::abs(d.x)), std::max(most.y, std::abs(d.y)),
                    std::max(most.z, std::abs(d.z))};
        }
        return most;
    }
    const tf::Vector3 home{1, 2, 3};
    tf::GameObject* holder = nullptr;
    CamShakeEffect* shake = nullptr;
};

// Each pattern moves only its axes, within its amounts, and is back home when its time is up.
TEST_F(ShakeTest, EveryPatternShakesItsAxesAndSettlesHome) {
    const struct {
        int count;
        tf::Vector3 amount;
        float duration;
    } table[] = {
        {1, {2.5f, 0, 0}, 0.3f},    {2, {0, 2.5f, 0}, 0.3f},    {3, {2.5f, 2.5f, 0}, 0.2f},
        {4, {2.5f, 2.5f, 0}, 0.2f}, {5, {2.5f, 2.5f, 0}, 0.2f}, {6, {2.5f, 2.5f, 0}, 0.2f},
        {7, {2.5f, 0, 0}, 0.3f},    {8, {0, 2.5f, 0}, 0.3f},
    };
    for (const auto& row : table) {
        // The eight rows take about 2.4 s together, well inside one five-second cool-down, so
        // without this call every row after the first would be refused.
        shake->MakeReady();
        shake->CallEffect(row.count);
        // The extra 0.05 s lets the pattern run out and put the holder back before its position is
        // compared with home.
        const tf::Vector3 most = sweep(row.duration + 0.05);
        for (int axis = 0; axis < 3; ++axis) {
            const float limit = row.amount[axis];
            // On an axis with amount 0 only the rounding tolerance is left, so this also checks
            // that the axis stays still.
            EXPECT_LE(most[axis], limit + 1e-4f) << "pattern " << row.count << " axis " << axis;
            if (limit > 0) {
                // The amount is a ceiling and not an expected peak, so it is enough that the axis
                // clearly moved.
                EXPECT_GT(most[axis], 0.05f) << "pattern " << row.count << " axis " << axis;
            }
        }
        EXPECT_EQ(holder->transform().local_position(), home) << "pattern " << row.count;
        // The table itself: amounts and durations as the patterns list them.
        const CamShakeEffect::Pattern& p = CamShakeEffect::kPatterns[static_cast<size_t>(row.count - 1)];
        EXPECT_FLOAT_EQ(p.duration, row.duration);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(std::abs(p.amount[axis]), row.amount[axis]);
    }
}

// The refused call at 3 s must not restart the cool-down: 3 + 0.4 + 1.7 = 5.1 s is enough for
// readiness, while a restart would put it off until 8 s.
TEST_F(ShakeTest, OneShakeEveryFiveSeconds) {
    shake->CallEffect(1);
    run_for(3);
    shake->CallEffect(2); // still cooling down
    // Pattern 1 moves only x, so any movement on y could only come from the refused pattern 2.
    EXPECT_EQ(sweep(0.4).y, 0);
    run_for(1.7); // 5.1 s after the first
    EXPECT_TRUE(shake->Is_ReadyToShake);
    shake->CallEffect(2);
    EXPECT_GT(sweep(0.3).y, 0.05f);
}

// Number 9 lies past the eight patterns: nothing moves, yet readiness is lost and returns by 0.3 +
// 4.8 = 5.1 s.
TEST_F(ShakeTest, AnUnknownPatternStillStartsTheCoolDown) {
    shake->CallEffect(9);
    EXPECT_EQ(sweep(0.3), tf::Vector3{});
    EXPECT_FALSE(shake->Is_ReadyToShake);
    run_for(4.8);
    EXPECT_TRUE(shake->Is_ReadyToShake);
}

// Patterns 3 to 6 share the same sizes and differ only in sign, one for each diagonal, so the
// absolute comparison in the shake test cannot tell them apart.
TEST(CamShakePatterns, SignsFollowTheTable) {
    const float x[] = {2.5f, 0, 2.5f, 2.5f, -2.5f, -2.5f, -2.5f, 0};
    const float y[] = {0, 2.5f, 2.5f, -2.5f, -2.5f, 2.5f, 0, -2.5f};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(CamShakeEffect::kPatterns[i].amount.x, x[i]) << i + 1;
        EXPECT_FLOAT_EQ(CamShakeEffect::kPatterns[i].amount.y, y[i]) << i + 1;
        EXPECT_FLOAT_EQ(CamShakeEffect::kPatterns[i].amount.z, 0) << i + 1;
    }
}

class PlacesTest : public EngineTest {
protected:
    void build(bool local) {
        auto& parent = tf::GameObject::create("Markers");
        // The offset parent keeps local and world positions apart: place 2 is at x = 2 locally but
        // at x = 102 in the world.
        parent.transform().set_position({100, 0, 0});
        auto& go = tf::GameObject::create("Places");
        go.set_active(false);
        places = go.add_component<SwitchCameraPlaces>();
        object = &tf::GameObject::create("Cam", &parent.transform());
        places->MyObj = object;
        places->Is_NeedLocalPosition = local;
        for (int i = 0; i < 5; ++i) {
            auto& m = tf::GameObject::create("Place_" + std::to_string(i + 1), &parent.transform());
            // Place n sits at x = n and is turned by 10n degrees, so one number identifies both:
            // place 4 means x = 4 and 40 degrees.
            m.transform().set_local_position({static_cast<float>(i + 1), 0, 0});
            m.transform().set_local_rotation(tf::Quaternion::euler(0, 10.0f * (i + 1), 0));
            places->Positions.emplace_back(&m);
        }
        go.set_active(true);
    }
    // Places 2, 3, 4, 5, 1 at 6, 12, 18, 24 and 30 s.
    void expect_cycle(bool local) {
        build(local);
        // Starting at 5.9 s and moving on by 6 s samples just before each following switch, at
        // 11.9 s for place 2, 17.9 s for place 3 and so on; the final 2 shows the cycle wrapping
        // round.
        run_for(5.9);
        // Place 1 is not applied at the start: the object keeps its own position until the first
        // switch.
        EXPECT_EQ(object->transform().local_position(), tf::Vector3{});
        for (int place : {2, 3, 4, 5, 1, 2}) {
            run_for(6);
            const tf::Vector3 got =
                local ? object->transform().local_position() : object->transform().position();
            EXPECT_EQ(got, (tf::Vector3{static_cast<float>(place), 0, 0})) << "place " << place;
            // The rotation is compared locally in both modes, which works because the parent is
            // not turned.
            EXPECT_NEAR(object->transform().local_euler_angles().y, 10.0f * place, 1e-3f);
        }
    }
    SwitchCameraPlaces* places = nullptr;
    tf::GameObject* object = nullptr;
};

// Without local positions the marker's local position is written as the world position (the
// markers' parent stands at x = 100, the moved object under it).
TEST_F(PlacesTest, WritesTheMarkersLocalPositionAsTheWorldPosition) {
    expect_cycle(false);
}

TEST_F(PlacesTest, WritesTheLocalPositionWhenAsked) {
    expect_cycle(true);
}

// Both cameras stay on until the first switch at 10 s, which turns only Cam1 off; from then on
// exactly one is on, as sampled at 10.1 and 22.1 s.
TEST_F(EngineTest, CamSwitchAlternatesAfterTenThenEveryTwelveSeconds) {
    auto& cam1 = tf::GameObject::create("Cam1");
    auto& cam2 = tf::GameObject::create("Cam2");
    auto& go = tf::GameObject::create("Switch");
    go.set_active(false);
    auto* sw = go.add_component<CamSwitch>();
    sw->Cam1 = &cam1;
    sw->Cam2 = &cam2;
    go.set_active(true);
    run_for(9.9);
    EXPECT_TRUE(cam1.active_self());
    EXPECT_TRUE(cam2.active_self());
    run_for(0.2);
    EXPECT_FALSE(cam1.active_self());
    EXPECT_TRUE(cam2.active_self());
    run_for(12);
    EXPECT_TRUE(cam1.active_self());
    EXPECT_FALSE(cam2.active_self());
    run_for(12);
    EXPECT_FALSE(cam1.active_self());
}

TEST_F(EngineTest, RigTurnsTheBodyAndTiltsTheCameraWithinLimits) {
    auto& body = tf::GameObject::create("Player");
    auto* turn = body.add_component<playerrotate>();
    auto& head = tf::GameObject::create("Camera", &body.transform());
    auto* tilt = head.add_component<camerarotate>();
    tf::SyntheticInput& in = tf::input().synthetic();
    in.move_mouse({500, 300});
    step();
    // The first mouse move may already have turned the rig, so both angles are cleared and the
    // numbers below come from later moves alone.
    turn->rotationX = tilt->rotationY = 0;
    in.move_mouse({510, 400}); // axes 1 across and 10 up
    step();
    // Without the key the gain is 6: 1 x 6 = 6 across and 10 x 6 = 60 up. With it, the same mouse
    // distance adds 1 x 2 across, giving 8.
    EXPECT_FLOAT_EQ(turn->rotationX, 6);
    EXPECT_FLOAT_EQ(tilt->rotationY, 60);
    EXPECT_NEAR(body.transform().local_euler_angles().y, 6, 1e-3f);
    EXPECT_EQ(tf::cursor::lock_state(), tf::CursorLockMode::Locked);
    in.press_key("left shift"); // Fire3: the aiming gain of 2
    in.move_mouse({520, 500});
    step();
    EXPECT_FLOAT_EQ(turn->rotationX, 8);
    EXPECT_FLOAT_EQ(tilt->rotationY, 70); // 60 + 20, held at the top
    // The cursor lock is not held by the objects made here, so it is released by hand at the end.
    tf::cursor::set_lock_state(tf::CursorLockMode::None);
}

} // namespace

namespace {

class RigWalkTest : public EngineTest {
protected:
    RigWalkTest() {
        auto& ground = tf::GameObject::create("Ground");
        ground.add_component<tf::BoxCollider>()->set_size({400, 1, 400});
        // A box one unit high centred at -0.5 has its top at y = 0, just under the player's start
        // at 0.1.
        ground.transform().set_position({0, -0.5f, 0});
        player = &tf::GameObject::create("Player");
        player->transform().set_position({0, 0.1f, 0});
        player->add_component<tf::CharacterController>();
        rig = player->add_component<playercontroller>();
        rig->mycamera = player;
        run_for(1); // settle on the ground
    }
    /// Units moved along z in one second of holding forward.
    float pace() {
        const float z0 = player->transform().position().z;
        run_for(1);
        return player->transform().position().z - z0;
    }
    tf::GameObject* player = nullptr;
    playercontroller* rig = nullptr;
};

TEST_F(RigWalkTest, RunsOnlyWhenTheWeaponAllowsIt) {
    // The interval is 3 divided by the speed, as the 3 / 8 below shows, so at speed 0 it is
    // infinite.
    EXPECT_TRUE(std::isinf(rig->stepinterval)) << "standing still never steps";
    tf::SyntheticInput& in = tf::input().synthetic();
    in.press_key("w");
    // The run key stays down for the whole test, so canrun alone makes the difference between 4
    // and 8 units a second.
    in.press_key("left alt"); // Fire2
    rig->canrun = false;
    step(5);
    EXPECT_NEAR(pace(), 4, 0.15f);
    EXPECT_FALSE(rig->running);
    rig->canrun = true;
    step(5);
    EXPECT_NEAR(pace(), 8, 0.3f);
    EXPECT_TRUE(rig->running);
    EXPECT_NEAR(rig->stepinterval, 3.0f / 8, 0.02f);
}

TEST_F(RigWalkTest, NoHealthLeftRemovesThePlayer) {
    // The reference turns false once the object is gone, so the test can ask without touching the
    // raw player pointer. Damage of 60 is survived; 60 + 40 = 100 is not.
    tf::Ref<tf::GameObject> alive = player;
    rig->Damage(60);
    step(3);
    EXPECT_TRUE(alive);
    rig->Damage(40);
    step(3);
    EXPECT_FALSE(alive);
}

} // namespace
