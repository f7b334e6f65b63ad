/*
 * Turns a camera's lens values, viewport rectangle and transform into matrices, and converts
 * points between world, viewport and screen space. Viewport points run from 0 to 1 across
 * pixel_rect() and carry the depth along the view direction in z. Screen conversions pass through
 * the viewport form, and both directions share tan_half_fov() and aspect(), so they must change
 * together. An enabled camera is registered with the engine's RenderScene, which main() and
 * all_cameras() ask.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/mathf.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/screen.hpp"

namespace tf {

TF_REGISTER(Camera) {
    r.field("field_of_view", &Camera::field_of_view);
    r.field("near_clip_plane", &Camera::near_clip_plane);
    r.field("far_clip_plane", &Camera::far_clip_plane);
    r.field("depth", &Camera::depth);
    r.field("background_color", &Camera::background_color);
    r.getter("culling_mask", [](const Camera& c) { return static_cast<int>(c.culling_mask); });
    r.getter("aspect", [](const Camera& c) { return c.aspect(); });
}

namespace {

// Lens values are sanitized for the maths so that a bad scene value gives an odd picture, not a
// broken matrix.
float safe_fov(float fov) {
    return std::isfinite(fov) ? std::clamp(fov, 0.01f, 179.0f) : 60.0f;
}
float safe_near(float n) {
    return std::isfinite(n) && n > 1e-5f ? n : 1e-5f;
}
float safe_far(float n, float f) {
    // A far plane at or before the near one is moved just behind it: near 0.3 with far 0.1 gives
    // 0.301.
    return std::isfinite(f) && f > n ? f : n + 1e-3f;
}
/// Camera-space depth used as a divisor: keeps the sign, never zero.
float safe_depth(float z) {
    if (std::fabs(z) < 1e-7f) return z < 0 ? -1e-7f : 1e-7f;
    return z;
}

} // namespace

Camera* Camera::main() {
    // Without a current engine or a RenderScene the result is null, so callers have to test it.
    Engine* e = Engine::current_or_null();
    if (!e) return nullptr;
    RenderScene* rs = e->system<RenderScene>();
    return rs ? rs->main_camera() : nullptr;
}

std::vector<Camera*> Camera::all_cameras() {
    Engine* e = Engine::current_or_null();
    if (!e) return {};
    RenderScene* rs = e->system<RenderScene>();
    return rs ? rs->cameras() : std::vector<Camera*>{};
}

void Camera::on_enable() {
    render_scene(game_object().engine()).add(*this);
}

void Camera::on_disable() {
    // Looks the system up instead of assuming it, since without a RenderScene there is no list to
    // leave.
    if (RenderScene* rs = game_object().engine().system<RenderScene>()) rs->remove(*this);
}

Rect Camera::pixel_rect() const {
    Screen& s = screen(game_object().engine());
    float w = float(s.width()), h = float(s.height());
    // Clamps edges, not position and size, so the part off screen is cut away: x from -0.25 to 0.5
    // on 800 pixels gives 0..400.
    float x0 = std::clamp(rect.xmin(), 0.0f, 1.0f), x1 = std::clamp(rect.xmax(), 0.0f, 1.0f);
    float y0 = std::clamp(rect.ymin(), 0.0f, 1.0f), y1 = std::clamp(rect.ymax(), 0.0f, 1.0f);
    return Rect::min_max_rect(x0 * w, y0 * h, x1 * w, y1 * h);
}

float Camera::aspect() const {
    Rect p = pixel_rect();
    return p.width > 0 && p.height > 0 ? p.width / p.height : 1.0f;
}

bool Camera::draws_layer(int layer) const {
    // The range test comes first because shifting by a negative or too large count is undefined.
    return layer >= 0 && layer < layer_count && (culling_mask >> layer) & 1u;
}

float Camera::cull_distance(int layer) const {
    float far = far_clip_plane;
    if (layer < 0 || layer >= layer_count) return far;
    float d = layer_cull_distances[size_t(layer)];
    // A layer's distance can only shorten the range, and zero or less means it sets none. With far
    // 100, a distance of 30 gives 30, while 0 and 500 both give 100.
    return d > 0 ? std::min(d, far) : far;
}

float Camera::tan_half_fov() const {
    return std::tan(safe_fov(field_of_view) * 0.5f * mathf::deg2rad);
}

Matrix4x4 Camera::projection_matrix() const {
    float n = safe_near(near_clip_plane);
    return Matrix4x4::perspective(safe_fov(field_of_view), aspect(), n, safe_far(n, far_clip_plane));
}

Matrix4x4 Camera::world_to_camera_matrix() const {
    const Transform& t = transform();
    // Unit scale replaces the object's own, so a scaled object does not distort the view. The z
    // flip below makes the view direction -z: a point 5 units ahead gets z -5.
    Matrix4x4 camera_to_world = Matrix4x4::trs(t.position(), t.rotation(), Vector3::one());
    return Matrix4x4::scale({1, 1, -1}) * camera_to_world.inverse();
}

Matrix4x4 Camera::camera_to_world_matrix() const {
    return world_to_camera_matrix().inverse();
}

Vector3 Camera::world_to_viewport_point(Vector3 world) const {
    const Transform& t = transform();
    // No z flip here, unlike in world_to_camera_matrix(), so local.z is positive in front of the
    // camera.
    Vector3 local = Quaternion::inverse(t.rotation()) * (world - t.position());
    float ty = tan_half_fov(), tx = ty * aspect();
    float z = safe_depth(local.z);
    // At depth z the view is z * tx wide to each side, so local.x of that size gives 0.5 + 0.5 =
    // 1, the right edge. The returned z is the unadjusted depth, negative behind the camera.
    return {0.5f + 0.5f * local.x / (z * tx), 0.5f + 0.5f * local.y / (z * ty), local.z};
}

Vector3 Camera::world_to_screen_point(Vector3 world) const {
    return viewport_to_screen_point(world_to_viewport_point(world));
}

Vector3 Camera::viewport_to_screen_point(Vector3 viewport) const {
    Rect p = pixel_rect();
    return {p.x + viewport.x * p.width, p.y + viewport.y * p.height, viewport.z};
}

Vector3 Camera::screen_to_viewport_point(Vector3 screen_point) const {
    Rect p = pixel_rect();
    // An empty rectangle divides by 1 instead of 0, which keeps the result finite.
    float w = p.width > 0 ? p.width : 1.0f, h = p.height > 0 ? p.height : 1.0f;
    return {(screen_point.x - p.x) / w, (screen_point.y - p.y) / h, screen_point.z};
}

Vector3 Camera::viewport_to_local(Vector3 v) const {
    // Undoes world_to_viewport_point() by multiplying with the depth, so at z 0 every viewport
    // point falls on the camera's position.
    float ty = tan_half_fov(), tx = ty * aspect();
    return {(v.x - 0.5f) * 2 * tx * v.z, (v.y - 0.5f) * 2 * ty * v.z, v.z};
}

Vector3 Camera::viewport_to_world_point(Vector3 viewport) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * viewport_to_local(viewport);
}

Vector3 Camera::screen_to_world_point(Vector3 screen_point) const {
    return viewport_to_world_point(screen_to_viewport_point(screen_point));
}

Ray Camera::viewport_point_to_ray(Vector3 viewport) const {
    const Transform& t = transform();
    // The incoming z is ignored. At depth 1 the vector can be scaled by the near distance to start
    // the ray on the near plane; normalizing it first would put starts toward the edges short of
    // that plane.
    Vector3 at_one = viewport_to_local({viewport.x, viewport.y, 1});
    Quaternion q = t.rotation();
    return {t.position() + q * (at_one * safe_near(near_clip_plane)), (q * at_one).normalized()};
}

Ray Camera::screen_point_to_ray(Vector3 screen_point) const {
    return viewport_point_to_ray(screen_to_viewport_point(screen_point));
}

} // namespace tf
