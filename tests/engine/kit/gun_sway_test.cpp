// Gun sway: the gun lags the look movement, less while aiming, and leaves the gun's own pose alone.
#include "support/engine_fixture.hpp"

#include <cmath>

#include "engine/input/input.hpp"
#include "engine/kit/gun_sway.hpp"

using namespace tf;

namespace {

class GunSwayTest : public tf::test::EngineTest {
protected:
    GunSwayTest() {
        input(*engine).synthetic().move_mouse({500, 500});
        step(2); // the pointer arrives, then rests
        GameObject& gun = GameObject::create("Gun");
        gun.transform().set_local_position(rest);
        sway = gun.add_component<GunSway>();
        sway->position_amount = 0.001f; // 0.01 units for the 10 axis units of a 100 px move
        sway->max_position = 1;
        sway->rotation_amount = 0.1f; // 1 degree for the same move
        sway->max_rotation = 10;
    }

    /// Moves the mouse by (dx, dy) pixels for one frame.
    void look(float dx, float dy) {
        SyntheticInput& s = input(*engine).synthetic();
        s.move_mouse(s.mouse_position() + Vector2{dx, dy});
        step();
    }

    const Vector3 rest{0.2f, -0.1f, 0.3f};
    GunSway* sway = nullptr;
};

TEST_F(GunSwayTest, LagsTheLookAndLessWhileAiming) {
    sway->smooth = 0; // no smoothing: the offset is the frame's target
    struct Case {
        bool aiming;
        float dx, dy;
        Vector3 offset, euler;
    } cases[] = {
        // Looking right: shifted and turned left. Looking up: lowered and pitched down.
        {false, 100, 0, {-0.01f, 0, 0}, {0, -1, 0}},
        {false, 0, 100, {0, -0.01f, 0}, {1, 0, 0}},
        {true, 100, 0, {-0.001f, 0, 0}, {0, -0.1f, 0}},
        {true, -50, 100, {0.0005f, -0.001f, 0}, {0.1f, 0.05f, 0}},
    };
    for (const Case& k : cases) {
        sway->aiming = k.aiming;
        look(k.dx, k.dy);
        EXPECT_EQ(sway->position_offset(), k.offset) << "aiming " << k.aiming << " " << k.dx << ", " << k.dy;
        EXPECT_EQ(sway->rotation_offset(), k.euler) << "aiming " << k.aiming << " " << k.dx << ", " << k.dy;
        EXPECT_EQ(sway->transform().local_position(), rest + k.offset);
        EXPECT_EQ(sway->transform().local_rotation(), Quaternion::euler(k.euler));
        step(); // the view rests: back to the gun's own pose
        EXPECT_EQ(sway->transform().local_position(), rest);
        EXPECT_EQ(sway->transform().local_rotation(), Quaternion::identity());
    }
    sway->aim_factor = 0; // no sway at all in scope view
    sway->aiming = true;
    look(100, 100);
    EXPECT_EQ(sway->position_offset(), Vector3::zero());
}

TEST_F(GunSwayTest, SmoothsAndLimits) {
    sway->smooth = 6;
    sway->max_position = 0.005f;
    const float f = 1 - std::exp(-6.0f / 60.0f); // the share of the way covered in one frame
    look(100, 0);                                // target -0.01, held to -0.005
    EXPECT_NEAR(sway->position_offset().x, -0.005f * f, 1e-7f);
    step(); // the view rests: decays toward 0
    EXPECT_NEAR(sway->position_offset().x, -0.005f * f * (1 - f), 1e-7f);
    engine->time().set_time_scale(0); // paused: holds
    look(100, 0);
    EXPECT_NEAR(sway->position_offset().x, -0.005f * f * (1 - f), 1e-7f);
}

/// Drives the gun's local position in update, as the weapon's hip/aim move does.
class AimMove : public Component {
    TF_COMPONENT(AimMove, Component)
public:
    Vector3 target;
    void update() override {
        transform().set_local_position(
            Vector3::move_towards(transform().local_position(), target, 100 * game_time().delta_time()));
    }
};
TF_REGISTER(AimMove) {}

TEST_F(GunSwayTest, RidesOnTopOfTheGunsOwnMoves) {
    sway->smooth = 0;
    auto* mover = sway->game_object().add_component<AimMove>();
    mover->target = {1, 0, 0};
    // A steady look to the right: the mover reaches its target every frame and the sway still shows.
    for (int i = 0; i < 3; ++i) {
        look(100, 0);
        EXPECT_EQ(sway->transform().local_position(), Vector3(0.99f, 0, 0)) << "frame " << i;
    }
    sway->set_enabled(false); // the sway comes off with the component
    EXPECT_EQ(sway->transform().local_position(), Vector3(1, 0, 0));
    EXPECT_EQ(sway->transform().local_rotation(), Quaternion::identity());
}

} // namespace
