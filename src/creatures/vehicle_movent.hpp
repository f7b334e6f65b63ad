#pragma once
// VehicleMovent: the intro ride's wheels, lights and sound around the spline follower's ride.
// With D the ride time of the newest path controller, each frame:
//   TimerTime += dt; from D - 2 s on, every back light is on, each light takes 1.1 x dt off the
//   wheel spin mf_Speed (degrees a frame) and the sound runs at pitch 0.5; at D the wheels stop and
//   StartLevel follows 0.5 s later (ride camera and dust off; the hunt view takes over).

#include <vector>

#include "engine/scene/component.hpp"

class VehicleMovent : public tf::Component {
    TF_COMPONENT(VehicleMovent, tf::Component)
public:
    void awake() override;
    void start() override;
    void update() override;

    void StartLevel();

    static tf::Ref<VehicleMovent> myScript;
    float TimerTime = 0;
    float mf_Speed = 0;
    std::vector<tf::Ref<tf::GameObject>> Wheels;
    tf::Ref<tf::GameObject> Camera;
    tf::Ref<tf::GameObject> Part_Dust;
    std::vector<tf::Ref<tf::GameObject>> Back_Lights;
    bool Is_Rotate = false;
    bool StartLev = false;
};
