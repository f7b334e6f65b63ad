#pragma once
// Safari_Movement: the hunting ride. The jeep (this object) drives straight to Safari_Target at
// mf_Speed from mf_Delay s after start, in Move_Vehicle every 0.01 s (never stopped): the vehicle
// sound is kept going, the wheels turn 3 degrees a step about their right axes while the jeep
// moves. A level fail halts the jeep where it is; its wheels keep turning.

#include <vector>

#include "engine/scene/component.hpp"

class Safari_Movement : public tf::Component {
    TF_COMPONENT(Safari_Movement, tf::Component)
public:
    static constexpr float WheelStep = 3;

    void start() override;

    void Move_Vehicle();

    static tf::Ref<Safari_Movement> _instance;
    tf::Ref<tf::GameObject> Safari_Target;
    float mf_Speed = 0;
    float mf_Delay = 0;
    std::vector<tf::Ref<tf::GameObject>> Wheels;
    bool Is_WheelRot = false;
};
