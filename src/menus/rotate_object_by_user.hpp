#pragma once
// RotateObjectByUser: the gun screen's turntable. Dragging turns a pivot about the downward axis by
// the horizontal pointer movement x 3 degrees; the model eases toward the pivot (slerp by frame
// time x 3) every frame once it has been dragged, also after the release.
//
//   _instance               the enabled turntable (set on enable when none, cleared on disable)
//   _temp                   the pivot, made at start with the model's rotation
//   _parentToRotateByUser   the model: the first child of this object
//   startRot                the model's rotation at start
//   canRotate               set by the first drag

#include "engine/core/quaternion.hpp"
#include "engine/scene/component.hpp"

class RotateObjectByUser : public tf::Component {
    TF_COMPONENT(RotateObjectByUser, tf::Component)
public:
    void on_enable() override;
    void on_disable() override;
    void start() override;
    void update() override;

    static tf::Ref<RotateObjectByUser> _instance;
    tf::Ref<tf::GameObject> _temp;
    tf::Ref<tf::GameObject> _parentToRotateByUser;
    tf::Quaternion startRot;
    bool canRotate = false;
};
