#pragma once
// SafariLevel_Manager: names the level's jeep (Jeep_safari), to which the level set-up parents the
// gun holder in riding levels. _instance is set at start; the set-up, which runs before that,
// finds the component on the level object instead.

#include "engine/scene/component.hpp"

class SafariLevel_Manager : public tf::Component {
    TF_COMPONENT(SafariLevel_Manager, tf::Component)
public:
    void start() override;

    static tf::Ref<SafariLevel_Manager> _instance;
    tf::Ref<tf::GameObject> Jeep_safari;
};
