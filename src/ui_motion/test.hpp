#pragma once
// Test: holds its newest instance in myScript (set in awake); it has no behaviour of its own.

#include "engine/scene/component.hpp"

class Test : public tf::Component {
    TF_COMPONENT(Test, tf::Component)
public:
    void awake() override;

    static tf::Ref<Test> myScript;
};
