#pragma once
// DestroyGameObject: destroys a list of objects each time it is enabled.
//
//   DelObj   the objects; entries already gone are passed over

#include <vector>

#include "engine/scene/component.hpp"

class DestroyGameObject : public tf::Component {
    TF_COMPONENT(DestroyGameObject, tf::Component)
public:
    void on_enable() override;

    std::vector<tf::Ref<tf::GameObject>> DelObj;
};
