// The aiming cameras inside a level: the tutorial's guard, the end of the level switching off
// whichever aiming camera the main camera carries, and shots going where aim_at pointed.
#include "aiming/camera_controller.hpp"
#include "aiming/camera_controlles_assaults.hpp"
#include "engine/input/input.hpp"
#include "hunt/hunt_fixture.hpp"
#include "state/game_var.hpp"

namespace tf::test {
namespace {

class AimingInLevelTest : public HuntTest {
protected:
    AimingInLevelTest() { GameVar::GameControlles = GameVar::TouchSwipes; }
    ~AimingInLevelTest() override { GameVar::GameControlles = 0; }

    template <class Aim> Aim* add_aim() {
        Aim* a = camera->game_object().add_component<Aim>();
        a->_minXAngle = -90;
        a->_maxXAngle = 90;
        a->_minYAngle = -90;
        a->_maxYAngle = 90;
        step();
        return a;
    }
    void swipe_right() {
        input().synthetic().touch_begin(0, {100, 360});
        step();
        input().synthetic().touch_move(0, {420, 360});
        step();
        input().synthetic().touch_end(0);
        step();
    }
};

// In theme 1 level 1 the sniper camera anchors a swipe but does not follow it while there is no
// tutorial to allow it; the assault camera has no such guard.
TEST_F(AimingInLevelTest, TheTutorialGuardHoldsOnlyTheSniperCamera) {
    build();
    manager->Selected_Level = 1;
    ASSERT_TRUE(manager->tutorial_level());
    auto* sniper = add_aim<CameraController>();
    sniper->rotationX = 5;
    swipe_right();
    EXPECT_FLOAT_EQ(sniper->xTemp, 5);
    EXPECT_FLOAT_EQ(sniper->rotationX, 5);
    sniper->set_enabled(false);

    auto* assault = add_aim<CameraControllesAssaults>();
    swipe_right(); // a quarter of the width at F = 60: 67.5
    EXPECT_NEAR(assault->rotationX, 67.5f, 1e-3f);
}

TEST_F(AimingInLevelTest, TheLastKillSwitchesOffTheAssaultCamera) {
    build(1);
    auto* assault = add_aim<CameraControllesAssaults>();
    assault->aim_at(head[0]->transform().position());
    step();
    shoot();
    EXPECT_LE(rex[0]->mf_Health, 0);
    EXPECT_EQ(manager->m_CurrentGameState, GameManager::GameState::Level_Complete);
    EXPECT_FALSE(assault->enabled());
}

// The automation's aim goes through aim_at: the shot after it lands on the aimed part, also after a
// few frames of look, smoothing and sway.
TEST_F(AimingInLevelTest, ShotsGoWhereAimAtPointed) {
    build();
    auto* sniper = add_aim<CameraController>();
    sniper->aim_at(body[1]->transform().position());
    step(30);
    shoot();
    ASSERT_TRUE(gun->hit.has_value());
    EXPECT_EQ(&gun->hit->collider->game_object(), body[1]);
    EXPECT_LT(rex[1]->mf_Health, 100);
}

} // namespace
} // namespace tf::test
