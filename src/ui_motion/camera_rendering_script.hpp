#pragma once
// CameraRenderingScript: at start, the camera on its object stops drawing layers 10 and 11
// beyond 20 units; every other layer keeps the far plane (cull distance 0).

#include "engine/scene/component.hpp"

class CameraRenderingScript : public tf::Component {
    TF_COMPONENT(CameraRenderingScript, tf::Component)
public:
    void start() override;
};
