#pragma once
// Camera: a view of the scene drawn into a rectangle of the screen.
//
//   lens            field_of_view (vertical, degrees, default 60), near_clip_plane (0.3),
//                   far_clip_plane (1000), aspect (from the pixel rect)
//   culling         culling_mask (bit per layer, all by default), layer_cull_distances (32 entries,
//                   0 = the far plane)
//   drawing         depth (lower draws first), clear_flags, background_color, rect (viewport 0..1)
//   finding         main(), all_cameras()
//   matrices        projection_matrix, world_to_camera_matrix, camera_to_world_matrix
//   conversions     world / viewport / screen points, rays through screen and viewport points
//
// Space: the camera sits at its object's world position and looks along the object's +z, with +y
// up and +x right (left-handed); the object's scale does not affect the view.
// Screen points are pixels with the origin at the bottom left of the screen; viewport points run
// 0..1 across the camera's rect (bottom left 0, 0); the z of a point is its distance in front of the
// camera plane, in world units. Points behind the camera convert with a negative z and mirrored x, y.
// Matrices follow OpenGL: world_to_camera_matrix flips z so that the camera looks down -z (right-
// handed view space), and projection_matrix maps that to clip space with depth -1..1.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/matrix4x4.hpp"
#include "engine/core/ray.hpp"
#include "engine/core/rect.hpp"
#include "engine/scene/component.hpp"

namespace tf {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
    TF_COMPONENT(Camera, Component)
public:
    static constexpr int layer_count = 32;

    float field_of_view = 60;
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000;
    /// Per layer: objects farther than this are not drawn; 0 uses far_clip_plane.
    std::array<float, layer_count> layer_cull_distances{};
    std::uint32_t culling_mask = 0xFFFFFFFFu;
    float depth = 0;
    CameraClearFlags clear_flags = CameraClearFlags::Skybox;
    Color background_color{0.192f, 0.302f, 0.475f, 0};
    /// The part of the screen drawn into, as fractions (default the whole screen).
    Rect rect{0, 0, 1, 1};

    /// The enabled camera on an active object tagged "MainCamera" (the first such one enabled), or
    /// else the first enabled camera on an active object, or nullptr. Order is the order in which
    /// cameras were enabled.
    static Camera* main();
    /// Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> all_cameras();

    /// rect in screen pixels (clipped to the screen).
    Rect pixel_rect() const;
    /// Width over height of the pixel rect (1 when it is empty).
    float aspect() const;
    /// Whether the camera draws objects of this layer (0..31).
    bool draws_layer(int layer) const;
    /// The distance beyond which objects of this layer are not drawn.
    float cull_distance(int layer) const;

    Matrix4x4 projection_matrix() const;
    /// World to OpenGL view space (z flipped, scale ignored).
    Matrix4x4 world_to_camera_matrix() const;
    Matrix4x4 camera_to_world_matrix() const;

    Vector3 world_to_screen_point(Vector3 world) const;
    Vector3 world_to_viewport_point(Vector3 world) const;
    Vector3 screen_to_viewport_point(Vector3 screen) const;
    Vector3 viewport_to_screen_point(Vector3 viewport) const;
    Vector3 viewport_to_world_point(Vector3 viewport) const;
    Vector3 screen_to_world_point(Vector3 screen) const;
    /// The ray from the near plane through the screen point (z ignored); unit direction.
    Ray screen_point_to_ray(Vector3 screen) const;
    /// The ray from the near plane through the viewport point (z ignored); unit direction.
    Ray viewport_point_to_ray(Vector3 viewport) const;

    /// tan(field_of_view / 2), with the field of view held to 0.01..179 degrees as in all the maths.
    float tan_half_fov() const;

    void on_enable() override;
    void on_disable() override;

private:
    /// Camera-space point (x right, y up, z forward) of a viewport point.
    Vector3 viewport_to_local(Vector3 viewport) const;
};

} // namespace tf
