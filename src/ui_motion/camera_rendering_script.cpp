/*
 * Shortens the drawing distance of two camera layers, once at start.
 */
#include "ui_motion/camera_rendering_script.hpp"

#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"

void CameraRenderingScript::start() {
    // The empty braces set every entry to 0, which the layers not assigned below depend on.
    std::array<float, tf::Camera::layer_count> distances{};
    distances[10] = 20;
    distances[11] = 20;
    // Throws MissingObject when the object has no camera.
    tf::Ref<tf::Camera>(get_component<tf::Camera>())->layer_cull_distances = distances;
}

TF_REGISTER(CameraRenderingScript) {}
