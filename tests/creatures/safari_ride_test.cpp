// The two safari rides: the hunting jeep and the intro vehicle's wheels, lights and camera.
#include "creatures/safari_level_manager.hpp"
#include "creatures/safari_movement.hpp"
#include "creatures/vehicle_movent.hpp"
#include "engine/kit/spline_controller.hpp"
#include "hunt/hunt_fixture.hpp"
#include "hunt/level_objective_manager.hpp"
#include "prefabs/ride_prefabs.hpp"

using tf::test::EngineTest;
using tf::test::HuntTest;

namespace {

class VehicleTest : public EngineTest {
protected:
    // The route is three points at z 0, 20 and 40 under one root, and the ride time sets how long
    // the vehicle takes over it. Both are given before any frame runs, and the tests take the
    // first step themselves.
    void build(float ride_time) {
        load("Ride", [&](tf::Scene&) {
            auto& route = tf::GameObject::create("Vehicle_Root");
            for (int i = 0; i < 3; ++i)
                tf::GameObject::create("P" + std::to_string(i), &route.transform())
                    .transform()
                    .set_position({0, 0, 20.0f * static_cast<float>(i)});
            tf::GameObject& car = prefabs::safari_vehicle_prefab().build(nullptr);
            ride = car.get_component<VehicleMovent>();
            auto* path = car.get_component<tf::SplineController>();
            path->ride_time = ride_time;
            path->set_route_root(&route);
        });
    }
    VehicleMovent* ride = nullptr;
};

TEST_F(VehicleTest, TwoLightsSlowTheWheelsFromTenToSevenPointEightInOneSecondAtAnyFrameRate) {
    for (double rate : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(rate);
        // The frame length is changed before the ride is built, so the whole ride runs at the rate
        // under test.
        dt = 1.0 / rate;
        build(10);
        step();
        // The lights are indexed just below, so a wrong count has to end the test here.
        ASSERT_EQ(ride->Back_Lights.size(), 2u);
        EXPECT_FALSE(ride->Back_Lights[0]->active_self());
        // The small margin absorbs rounding in the summed timer. Without it a timer a hair under 8
        // would cost an extra frame, worth about 0.07 of speed at 30 frames a second.
        while (ride->TimerTime < 8 - 1e-4f)
            step();
        EXPECT_NEAR(ride->mf_Speed, 10, 0.1f);
        while (ride->TimerTime < 9 - 1e-4f)
            step();
        EXPECT_NEAR(ride->mf_Speed, 7.8f, 0.1f); // 10 - 1.1 x 2 lights x 1 s
        EXPECT_TRUE(ride->Back_Lights[0]->active_self());
        EXPECT_TRUE(ride->Back_Lights[1]->active_self());
    }
}

TEST_F(VehicleTest, TheRideEndsItsWheelsThenItsCameraAndDustHalfASecondLater) {
    build(10);
    while (ride->TimerTime < 10 - 1e-4f)
        step();
    EXPECT_FALSE(ride->Is_Rotate);
    EXPECT_TRUE(ride->StartLev);
    // The camera is still on in the frame that ends the ride. Together with the check after 0.55
    // s, this shows that it goes off after a delay and not along with the wheels.
    EXPECT_TRUE(ride->Camera->active_self());
    // The rotation is taken after the wheels have stopped, so an exact match later means they did
    // not turn at all.
    const tf::Quaternion wheel = ride->Wheels[0]->transform().local_rotation();
    run_for(0.55);
    EXPECT_FALSE(ride->Camera->active_self());
    EXPECT_FALSE(ride->Part_Dust->active_self());
    EXPECT_EQ(ride->Wheels[0]->transform().local_rotation(), wheel);
}

// The lights come on two seconds before the end, at 8 s of a 10 s ride. For a ride of 1.5 s that
// moment would be -0.5, already past in the first frame.
TEST_F(VehicleTest, ARideUnderTwoSecondsLightsTheBackLightsAtOnce) {
    build(1.5f);
    step();
    EXPECT_TRUE(ride->Back_Lights[0]->active_self());
    EXPECT_TRUE(ride->Back_Lights[1]->active_self());
}

class JeepTest : public HuntTest {
protected:
    void SetUp() override {
        build();
        auto& target = tf::GameObject::create("Safari_Target");
        // At 4 units a second the jeep needs 25 s for these 100 units, so it cannot arrive during
        // a test that leaves the target here.
        target.transform().set_position({0, 0, 100});
        jeep = prefabs::jeep_prefab().build(nullptr).get_component<Safari_Movement>();
        jeep->Safari_Target = &target;
        jeep->mf_Speed = 4;
        jeep->mf_Delay = 0.5f;
    }
    float z() const { return jeep->transform().position().z; }
    Safari_Movement* jeep = nullptr;
};

TEST_F(JeepTest, TheJeepDrivesAfterItsDelayAndAFailFreezesItWithItsWheelsTurning) {
    step();
    run_for(0.4);
    EXPECT_EQ(z(), 0);
    // After 1.5 s in all, the delay of 0.5 leaves one second of driving.
    run_for(1.1);
    EXPECT_NEAR(z(), 4, 0.2f); // 1 s at 4 units a second
    EXPECT_TRUE(jeep->Is_WheelRot);
    manager->m_CurrentGameState = GameManager::GameState::Level_Fail;
    // One frame passes after the fail before the position and wheel are noted, so the freeze has
    // taken hold and the comparison covers only what follows it.
    step();
    const float frozen = z();
    const tf::Quaternion wheel = jeep->Wheels[0]->transform().local_rotation();
    run_for(1);
    EXPECT_EQ(z(), frozen);
    EXPECT_GT(tf::Quaternion::angle(wheel, jeep->Wheels[0]->transform().local_rotation()), 1);
}

TEST_F(JeepTest, TheJeepStopsOnItsTargetAndTheWheelsStop) {
    // The target is moved before the first frame. Two units at 4 a second take 0.5 s after the
    // delay, so the jeep arrives at about 1 s and the run of 1.5 s shows that it neither
    // overshoots nor drives on.
    jeep->Safari_Target->transform().set_position({0, 0, 2});
    step();
    run_for(1.5);
    EXPECT_EQ(jeep->transform().position(), tf::Vector3(0, 0, 2));
    EXPECT_FALSE(jeep->Is_WheelRot);
    const tf::Quaternion wheel = jeep->Wheels[0]->transform().local_rotation();
    run_for(0.5);
    EXPECT_EQ(jeep->Wheels[0]->transform().local_rotation(), wheel);
}

} // namespace

namespace {

TEST_F(JeepTest, ARidingLevelPutsTheGunRigOnTheLevelsJeep) {
    auto* riding = manager->Levels[2]->add_component<SafariLevel_Manager>();
    riding->Jeep_safari = &jeep->game_object();
    // The riding flag and the level's jeep must both be set before Enable_Level, which reads them
    // while it places the gun rig.
    LevelObjective_Manager::_instance->Is_SafariMovement = true;
    manager->Enable_Level();
    // The parent is checked before any frame runs, so the rig has to be moved within Enable_Level
    // itself. The shared instance is checked only after a step.
    EXPECT_EQ(manager->Gun_Parent[0]->transform().parent(), &jeep->transform());
    step();
    EXPECT_EQ(SafariLevel_Manager::_instance.get(), riding);
}

} // namespace
