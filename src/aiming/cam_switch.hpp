#pragma once
// CamSwitch: alternates between two cameras, every 12 s after a first wait of 10 s.
//
//   on enable     Cam2_On after 10 s (each enable starts another chain beside the first)
//   Cam2_On()     Cam2 on, Cam1 off, Cam1_On after 12 s
//   Cam1_On()     Cam1 on, Cam2 off, Cam2_On after 12 s

#include "engine/scene/component.hpp"

class CamSwitch : public tf::Component {
    TF_COMPONENT(CamSwitch, tf::Component)
public:
    static constexpr float kFirstWait = 10;
    static constexpr float kInterval = 12;

    void awake() override;
    void on_enable() override;

    void Cam1_On();
    void Cam2_On();

    static tf::Ref<CamSwitch> myScript;

    tf::Ref<tf::GameObject> Cam1;
    tf::Ref<tf::GameObject> Cam2;
};
