// The GL renderer's camera views: clear, meshes, particles.
#include <algorithm>
#include <cmath>

#include "engine/backends/sdl_gl/gl_renderer_state.hpp"
#include "engine/render/environment.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particle_system.hpp"

namespace tf {
namespace {

/// Light every lit surface gets besides the directional light.
constexpr float kAmbient = 0.45f;

/// The grayscale effect applied on the CPU (for the cleared background).
Color grayed(Color c, const CameraEffects& fx) {
    // With the effect off or its amount at 0 or below, the colour comes back unchanged.
    if (!fx.grayscale || fx.grayscale_amount <= 0) return c;
    float l = c.r * gray_weights[0] + c.g * gray_weights[1] + c.b * gray_weights[2];
    Color g{l, l, l, c.a};
    if (fx.grayscale_ramp && fx.grayscale_ramp->width() > 0) {
        // The shifted brightness picks a column in the ramp's middle row: 0.5 in a ramp 256 wide
        // gives 127.5, rounded to column 128. Clamping keeps a large offset inside the picture.
        float at = std::clamp(l + fx.grayscale_ramp_offset, 0.0f, 1.0f);
        Color r = fx.grayscale_ramp->get_pixel(
            static_cast<int>(std::lround(at * static_cast<float>(fx.grayscale_ramp->width() - 1))),
            fx.grayscale_ramp->height() / 2);
        g = {r.r, r.g, r.b, c.a};
    }
    // Blends from the colour towards its gray: at amount 0.25, a red of 1 with a gray of 0.6
    // becomes 0.9. Alpha is never touched.
    float k = std::clamp(fx.grayscale_amount, 0.0f, 1.0f);
    return {c.r + (g.r - c.r) * k, c.g + (g.g - c.g) * k, c.b + (g.b - c.b) * k, c.a};
}

// GL_FALSE hands over the floats as stored, and GL reads them column by column. Like all glUniform
// calls this writes to the program in use, so p.use() must come first.
void set_matrix(GlProgram& p, const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(p.uniform(name), 1, GL_FALSE, m.m);
}

// An amount of 0 stands for the effect being off, and a ramp of 0 for having none. The ramp sits
// on texture unit 1.
void set_gray(GlProgram& p, const CameraEffects& fx, GLuint ramp) {
    glUniform1f(p.uniform("u_gray"), fx.grayscale ? std::clamp(fx.grayscale_amount, 0.0f, 1.0f) : 0.0f);
    glUniform1i(p.uniform("u_gray_ramp"), ramp ? 1 : 0);
    glUniform1f(p.uniform("u_ramp_offset"), fx.grayscale_ramp_offset);
    glUniform1i(p.uniform("u_ramp"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, ramp);
    // Back to unit 0, because the drawing code binds its textures without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
}

void set_rgb(GlProgram& p, const char* name, Color c) {
    glUniform3f(p.uniform(name), c.r, c.g, c.b);
}

/// The first directional light (the sun), or nullptr.
const LightItem* sun_of(const RenderScene& scene) {
    // The first one in the scene's list wins. Sky, shadow map and mesh lighting all ask here, so
    // they agree on the same sun.
    for (const LightItem& l : scene.lights())
        if (l.light && l.light->type == LightType::Directional) return &l;
    return nullptr;
}

// Determinant of the upper-left 3x3 part. A negative value means the transform mirrors: scaling by
// (-1, 1, 1) gives -1.
float det3(const Matrix4x4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

/// Where the instance matrices start: attributes 6..9, one column each, one matrix per instance.
void bind_instance_columns(GLuint vbo, std::uint32_t first) {
    // These settings are stored in the bound vertex array, so the mesh's must be bound before the
    // call. The batch's start goes into the pointer: with 64-byte matrices, first = 10 puts column
    // 2 at 10 * 64 + 32 = 672.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(6 + c);
        glVertexAttribPointer(
            6 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
            reinterpret_cast<const void*>(first * sizeof(Matrix4x4) + c * 4 * sizeof(float)));
        // A divisor of 1 moves on once per instance instead of once per vertex.
        glVertexAttribDivisor(6 + c, 1);
    }
}

// The mesh's vertex array is also used by draw_mesh(). Left enabled, these attributes would still
// be read from the instance buffer in its ordinary draws.
void unbind_instance_columns() {
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribDivisor(6 + c, 0);
        glDisableVertexAttribArray(6 + c);
    }
}

} // namespace

// pass_calls is the counter of one pass; the frame's totals are raised along with it, so callers
// must not add to them again.
void GlRenderer::State::count(int& pass_calls, long long triangles) {
    ++pass_calls;
    ++counting.draw_calls;
    counting.triangles += triangles;
}

// Draws one camera's part of the picture. The shadow map comes first because meshes read it, then
// the clear, the sky, the meshes and last the particles, which are tested against the meshes'
// depth.
void GlRenderer::State::draw_view(const RenderScene& scene, const CameraView& view) {
    Vector2 screen = screen_size();
    // Picture pixels per screen unit, or 1 if the screen has no size, which avoids a division by
    // zero.
    float sx = screen.x > 0 ? static_cast<float>(width) / screen.x : 1;
    float sy = screen.y > 0 ? static_cast<float>(height) / screen.y : 1;
    // Edges are rounded, not widths, so neighbouring views meet: with a shared edge at 400.5, one
    // ends and the other starts at 401.
    int x0 = static_cast<int>(std::lround(view.pixel_rect.xmin() * sx));
    int y0 = static_cast<int>(std::lround(view.pixel_rect.ymin() * sy));
    int x1 = static_cast<int>(std::lround(view.pixel_rect.xmax() * sx));
    int y1 = static_cast<int>(std::lround(view.pixel_rect.ymax() * sy));
    if (x1 <= x0 || y1 <= y0) return;

    const Environment* env = scene.environment();
    const bool sky = view.clear_flags == CameraClearFlags::Skybox && env && sky_program.valid();
    // The shadow map belongs to the world views (those that clear to the sky).
    shadows_on = sky && env->sun_shadows && draw_shadow_map(scene, view);

    // Drawing the shadow map leaves its own framebuffer and viewport bound, so both are set after
    // it.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    // glClear ignores the viewport; only the scissor box keeps it from wiping the other cameras'
    // views.
    glEnable(GL_SCISSOR_TEST);
    // glClear leaves the depth buffer alone while depth writes are off.
    glDepthMask(GL_TRUE);
    GLbitfield clear = 0;
    // A skybox view clears its colour as well, so the background shows when there is no
    // environment or the sky program is not valid. With flags outside these branches, nothing is
    // cleared and the view draws over what is there.
    if (view.clear_flags == CameraClearFlags::Skybox || view.clear_flags == CameraClearFlags::SolidColor) {
        Color bg = grayed(view.background_color, view.effects);
        glClearColor(bg.r, bg.g, bg.b, 1);
        clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (view.clear_flags == CameraClearFlags::Depth) {
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);

    // Applied right to left: world to camera first, then the projection.
    const Matrix4x4 view_projection = view.projection * view.world_to_camera;
    GLuint ramp = view.effects.grayscale ? textures.texture(view.effects.grayscale_ramp) : 0;
    if (sky) draw_sky(scene, view, view_projection, ramp);
    draw_meshes(scene, view, view_projection, ramp);
    draw_particles(scene, view, view_projection, ramp);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

void GlRenderer::State::draw_sky(const RenderScene& scene, const CameraView& view, const Matrix4x4& vp,
                                 GLuint ramp) {
    const Environment& env = *scene.environment();
    GlProgram& p = sky_program;
    p.use();
    set_gray(p, view.effects, ramp);
    // Directions only: the sky is infinitely far, so the camera's position plays no part.
    Matrix4x4 rot = view.world_to_camera;
    // Clears the translation column and keeps the rotation.
    rot.at(0, 3) = rot.at(1, 3) = rot.at(2, 3) = 0;
    set_matrix(p, "u_inverse_view_projection", (view.projection * rot).inverse());
    set_rgb(p, "u_zenith", env.sky_zenith);
    set_rgb(p, "u_horizon", env.sky_horizon);
    // With fog on, the part below the horizon takes the fog's colour, the one that distant
    // surfaces fade to.
    set_rgb(p, "u_ground", env.fog_end > env.fog_start ? env.fog_color : env.sky_horizon);
    set_rgb(p, "u_cloud_color", env.cloud_color);
    glUniform1f(p.uniform("u_clouds"), std::clamp(env.cloud_cover, 0.0f, 1.0f));
    // Direction and colour used when the scene has no directional light.
    Vector3 to_sun{0.3f, 0.8f, 0.5f};
    Color sun{1, 0.95f, 0.85f, 1};
    // A light's direction is the way its light travels, so it is negated to point at the sun.
    if (const LightItem* l = sun_of(scene)) to_sun = l->direction * -1.0f, sun = l->light->color;
    to_sun = to_sun.normalized();
    glUniform3f(p.uniform("u_to_sun"), to_sun.x, to_sun.y, to_sun.z);
    set_rgb(p, "u_sun_color", sun);
    // The size is an angle in degrees held to 0 to 30 and passed as its cosine: 0 gives 1 and 30
    // gives about 0.866. A larger sun therefore means a smaller number.
    glUniform1f(p.uniform("u_sun_cos"),
                std::cos(std::clamp(env.sun_size, 0.0f, 30.0f) * 3.14159265f / 180.0f));
    (void)vp;
    // The sky neither tests nor writes depth, so the buffer keeps its cleared value and any mesh
    // drawn later can cover it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(sky_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    count(counting.world_draw_calls, 1);
    glBindVertexArray(0);
    // draw_meshes() does not turn depth writes on before its opaque draws, so they have to be on
    // again here.
    glDepthMask(GL_TRUE);
}

// Expects a scene with an environment, which draw_view() has checked. When it returns false it has
// changed neither GL state nor shadow_matrix; when it returns true the shadow framebuffer and its
// viewport are still bound.
bool GlRenderer::State::draw_shadow_map(const RenderScene& scene, const CameraView& view) {
    const LightItem* sun = sun_of(scene);
    if (!sun || !view.camera || !shadow_program.valid() || !shadow_fbo) return false;
    const Environment& env = *scene.environment();
    // Kept at 1 or more, because the box's size is divided by below.
    const float reach = std::max(env.shadow_distance, 1.0f);
    // An orthographic box along the sun around the part of the view nearest the camera.
    const Matrix4x4 cam = view.world_to_camera.inverse();
    const Vector3 eye = cam.get_position();
    const Vector3 forward = cam.multiply_vector({0, 0, -1}).normalized(); // view space looks down -z
    // The centre lies ahead of the eye. With a reach of 100 it is 40 ahead and the box extends 60
    // each way, so with the sun square to the view it covers 20 behind to 100 ahead.
    const Vector3 centre = eye + forward * (reach * 0.4f);
    // Along the sun the box is much deeper, 200 each way for a reach of 100, so that casters well
    // above the visible area still fit in.
    const float half = reach * 0.6f, depth = reach * 2.0f;
    Vector3 f = sun->direction.normalized();
    // With the sun almost straight up or down, its cross product with up would be close to zero
    // and give no usable axis, so forward takes its place.
    Vector3 r = Vector3::cross(std::fabs(f.y) > 0.99f ? Vector3::forward() : Vector3::up(), f).normalized();
    // Needs no normalizing: f and r are unit vectors at right angles.
    Vector3 u = Vector3::cross(f, r);
    // Snapped to whole texels so that shadows do not crawl as the camera turns.
    const float texel = 2 * half / static_cast<float>(shadow_size);
    // With a reach of 100 a texel is 120 / 2048, about 0.059 units, and the centre moves only in
    // multiples of that. The offset along the sun is not snapped, as it does not shift texels
    // sideways.
    float cr = std::floor(Vector3::dot(centre, r) / texel) * texel;
    float cu = std::floor(Vector3::dot(centre, u) / texel) * texel;
    float cf = Vector3::dot(centre, f);
    Matrix4x4 light = Matrix4x4::identity();
    const Vector3 axes[3] = {r, u, f};
    const float offs[3] = {cr, cu, cf};
    const float scale[3] = {1 / half, 1 / half, 1 / depth};
    // Each row measures a point along one axis from the centre and divides by the box's size
    // there, so a point half to the right of the centre gets x = 1.
    for (int row = 0; row < 3; ++row) {
        light.at(row, 0) = axes[row].x * scale[row];
        light.at(row, 1) = axes[row].y * scale[row];
        light.at(row, 2) = axes[row].z * scale[row];
        light.at(row, 3) = -offs[row] * scale[row];
    }
    // Moves -1..1 to 0..1 for the texture lookup: -1 * 0.5 + 0.5 = 0. The depth pass itself is
    // drawn with the plain light matrix.
    Matrix4x4 bias = Matrix4x4::identity();
    for (int k = 0; k < 3; ++k)
        bias.at(k, k) = 0.5f, bias.at(k, 3) = 0.5f;
    shadow_matrix = bias * light;

    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glViewport(0, 0, shadow_size, shadow_size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides of a surface cast, so the winding that draw_mesh() sets has no effect in this
    // pass.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the sun, so that a lit surface does not shadow
    // itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    GlProgram& p = shadow_program;
    p.use();
    set_matrix(p, "u_view_projection", light);
    for (std::uint32_t i : view.draws) {
        const DrawItem& d = scene.draws()[i];
        // Translucent and unlit materials cast nothing. The 0.999 limit matches the one that sorts
        // translucent draws in draw_meshes().
        if (!d.material || d.material->color.a < 0.999f || d.material->shader != ShaderKind::Lit) continue;
        // Only what falls inside the box casts.
        Vector3 c = light.multiply_point3x4(d.world_bounds.center);
        // Radius of the sphere around the bounds, in box units: 6 units in a box of half size 60
        // gives 0.1, so the draw is skipped once its centre is beyond 1.1. Depth along the sun is
        // not tested.
        float rad = d.world_bounds.extents.magnitude() / half;
        if (std::fabs(c.x) > 1 + rad || std::fabs(c.y) > 1 + rad) continue;
        // draw_mesh() looks the mesh up again; it is checked here so that only real draws are
        // counted.
        const GlMesh* gm = meshes.mesh(d.mesh);
        if (!gm) continue;
        draw_mesh(p, scene, d, *d.material);
        count(counting.shadow_draw_calls, gm->index_count / 3);
    }
    // draw_batch() reads its poses from instance_vbo, so they must be uploaded before the loop.
    upload_instances(view);
    for (const ViewBatch& vb : view.batches) {
        const InstanceBatch& b = scene.batches()[vb.batch];
        if (!b.material || b.material->color.a < 0.999f || b.material->shader != ShaderKind::Lit) continue;
        const GlMesh* gm = meshes.mesh(b.mesh);
        if (!gm) continue;
        draw_batch(p, scene, vb, *b.material);
        // Triangles of one copy times the copies: 12 for a mesh and 50 instances count as 600. The
        // cast makes the product 64 bits wide.
        count(counting.shadow_draw_calls, static_cast<long long>(gm->index_count / 3) * vb.count);
    }
    // Left on, it would shift the depth of the colour pass as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    return true;
}

// Sets what all meshes of the view share, then draws opaque meshes, instance batches, water and
// translucent meshes, in that order. The helpers rely on the program and uniforms set here.
void GlRenderer::State::draw_meshes(const RenderScene& scene, const CameraView& view, const Matrix4x4& vp,
                                    GLuint ramp) {
    const Environment* env = scene.environment();
    // Water alone is reason enough to go on, so a view with no meshes still shows it.
    const bool water = env && env->water && view.clear_flags == CameraClearFlags::Skybox;
    if ((view.draws.empty() && view.batches.empty() && !water) || !mesh_program.valid()) return;
    GlProgram& p = mesh_program;
    p.use();
    glUniform1i(p.uniform("u_texture"), 0);
    set_gray(p, view.effects, ramp);
    set_matrix(p, "u_view_projection", vp);

    // Without a sun the colour is zero, so the direction only has to be a valid one.
    Vector3 to_light{0, 1, 0};
    Vector3 light_color{0, 0, 0};
    if (const LightItem* l = sun_of(scene)) {
        to_light = (l->direction * -1.0f).normalized();
        light_color = Vector3{l->light->color.r, l->light->color.g, l->light->color.b} * l->light->intensity;
    }
    glUniform3f(p.uniform("u_to_light"), to_light.x, to_light.y, to_light.z);
    glUniform3f(p.uniform("u_light_color"), light_color.x, light_color.y, light_color.z);
    glUniform3f(p.uniform("u_ambient"), kAmbient, kAmbient, kAmbient);

    // Point and spot lights: the ones nearest the camera.
    const Vector3 eye = view.world_to_camera.inverse().get_position();
    // The list holds pointers into the scene's lights, so it is refilled for each view and must
    // not be used after that list changes.
    local_lights.clear();
    for (const LightItem& l : scene.lights())
        if (l.light && l.light->type != LightType::Directional && l.light->range > 0)
            local_lights.push_back(&l);
    // Squared distances give the same order without a square root.
    std::sort(local_lights.begin(), local_lights.end(), [&](const LightItem* a, const LightItem* b) {
        return (a->position - eye).sqr_magnitude() < (b->position - eye).sqr_magnitude();
    });
    // Lights past the limit are dropped, and after the sort those are the farthest.
    const int nl = std::min(static_cast<int>(local_lights.size()), max_gpu_lights);
    // Eleven floats per light, grouped by kind because each uniform array is uploaded in one
    // piece. With two lights: positions at 0, directions at 6, colours at 12 and shapes at 18.
    light_data.assign(static_cast<size_t>(nl) * 11, 0.0f);
    for (int i = 0; i < nl; ++i) {
        const LightItem& l = *local_lights[size_t(i)];
        float* pos = &light_data[size_t(i) * 3];
        float* dir = &light_data[size_t(nl * 3 + i * 3)];
        float* rgb = &light_data[size_t(nl * 6 + i * 3)];
        float* shape = &light_data[size_t(nl * 9 + i * 2)];
        pos[0] = l.position.x, pos[1] = l.position.y, pos[2] = l.position.z;
        Vector3 d = l.direction.normalized();
        dir[0] = d.x, dir[1] = d.y, dir[2] = d.z;
        rgb[0] = l.light->color.r * l.light->intensity;
        rgb[1] = l.light->color.g * l.light->intensity;
        rgb[2] = l.light->color.b * l.light->intensity;
        shape[0] = l.light->range;
        // Cosine of half the cone's angle: 60 degrees gives cos 30, about 0.866. Other lights get
        // -2, which is below every cosine, so no direction can count as outside the cone.
        shape[1] = l.light->type == LightType::Spot
                       ? std::cos(std::clamp(l.light->spot_angle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f)
                       : -2.0f;
    }
    glUniform1i(p.uniform("u_light_count"), nl);
    // With no lights light_data is empty, and taking the address of its first element would be
    // invalid.
    if (nl > 0) {
        glUniform3fv(p.uniform("u_light_pos"), nl, &light_data[0]);
        glUniform3fv(p.uniform("u_light_dir"), nl, &light_data[size_t(nl * 3)]);
        glUniform3fv(p.uniform("u_light_rgb"), nl, &light_data[size_t(nl * 6)]);
        glUniform2fv(p.uniform("u_light_shape"), nl, &light_data[size_t(nl * 9)]);
    }
    glUniform3f(p.uniform("u_eye"), eye.x, eye.y, eye.z);
    const bool fog = env && env->fog_end > env->fog_start && view.clear_flags == CameraClearFlags::Skybox;
    if (fog) set_rgb(p, "u_fog_color", grayed(env->fog_color, {}));
    // Two zeros stand for no fog, since the end is then not beyond the start.
    glUniform2f(p.uniform("u_fog"), fog ? env->fog_start : 0.0f, fog ? env->fog_end : 0.0f);
    glUniform1i(p.uniform("u_shadows"), shadows_on ? 1 : 0);
    glUniform1i(p.uniform("u_shadow_map"), 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadow_texture);
    // draw_mesh() and draw_batch() bind their textures to the active unit, which has to be 0.
    glActiveTexture(GL_TEXTURE0);
    if (shadows_on) set_matrix(p, "u_shadow_matrix", shadow_matrix);
    // What meshes without normals, uvs or colours read.
    glVertexAttrib3f(1, 0, 1, 0);
    glVertexAttrib2f(2, 0, 0);
    glVertexAttrib4f(3, 1, 1, 1, 1);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    blended.clear();
    for (std::uint32_t i : view.draws) {
        const DrawItem& d = scene.draws()[i];
        if (!d.material) continue;
        // Put off until the opaque meshes are in place. Only the material's alpha decides this;
        // transparent parts of its texture do not.
        if (d.material->color.a < 0.999f) {
            Vector3 c = view.world_to_camera.multiply_point3x4(d.world_bounds.center);
            // View space looks down -z: more negative is farther.
            blended.push_back({c.z, static_cast<std::uint32_t>(blended.size()), &d});
            continue;
        }
        if (const GlMesh* gm = meshes.mesh(d.mesh)) {
            draw_mesh(p, scene, d, *d.material);
            count(counting.world_draw_calls, gm->index_count / 3);
        }
    }
    if (!view.batches.empty()) {
        upload_instances(view);
        for (const ViewBatch& vb : view.batches) {
            const InstanceBatch& b = scene.batches()[vb.batch];
            if (!b.material) continue;
            if (const GlMesh* gm = meshes.mesh(b.mesh)) {
                draw_batch(p, scene, vb, *b.material);
                count(counting.world_draw_calls, static_cast<long long>(gm->index_count / 3) * vb.count);
                counting.instances += static_cast<int>(vb.count);
            }
        }
    }
    // Blends with what is below it, so the opaque meshes must be there already.
    if (water) draw_water(scene, view);
    if (!blended.empty()) {
        // Farthest first; equal depths in list order (a stable order without a sort buffer).
        std::sort(blended.begin(), blended.end(), [](const BlendedDraw& a, const BlendedDraw& b) {
            // A depth of -50 sorts before -10. The order number settles ties because std::sort may
            // swap equal elements, which could make overlapping draws flicker.
            return a.z != b.z ? a.z < b.z : a.order < b.order;
        });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent meshes are still hidden by opaque ones, but write no depth and so cannot cut
        // out each other.
        glDepthMask(GL_FALSE);
        for (const BlendedDraw& b : blended)
            if (const GlMesh* gm = meshes.mesh(b.draw->mesh)) {
                draw_mesh(p, scene, *b.draw, *b.draw->material);
                count(counting.world_draw_calls, gm->index_count / 3);
            }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // draw_particles() does not set culling itself, so it must be off before the particles are
    // drawn.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// Runs inside draw_meshes() and uses its program, lights, fog and culling; it sets only what
// belongs to the single water plane.
void GlRenderer::State::draw_water(const RenderScene& scene, const CameraView& view) {
    const Environment& env = *scene.environment();
    const GlMesh* gm = meshes.mesh(water_mesh);
    if (!gm) return;
    // A square around the camera out to where the fog closes (or the far plane).
    const Vector3 eye = view.world_to_camera.inverse().get_position();
    // Twice the distance, as the camera is in the middle: fog ending at 300 gives a square of 600.
    // Without fog the far plane counts, or 1000 if the view has no camera.
    float size =
        2 * (env.fog_end > env.fog_start ? env.fog_end : (view.camera ? view.camera->far_clip_plane : 1000));
    GlProgram& p = mesh_program;
    // Follows the camera in x and z, so its edge is never reached, while the height stays at the
    // water level.
    Matrix4x4 model =
        Matrix4x4::trs({eye.x, env.water_level, eye.z}, Quaternion::identity(), {size, 1, size});
    set_matrix(p, "u_model", model);
    // The identity will do: stretching a flat plane in x and z does not tilt its upward normal.
    const float n3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    glUniformMatrix3fv(p.uniform("u_normal_matrix"), 1, GL_FALSE, n3);
    glUniform1i(p.uniform("u_mode"), 0);
    glUniform4f(p.uniform("u_color"), env.water_color.r, env.water_color.g, env.water_color.b,
                env.water_color.a);
    glUniform1i(p.uniform("u_lit"), 1);
    glBindTexture(GL_TEXTURE_2D, textures.texture(white));
    // The last mesh may have been a mirrored one, which leaves the winding at clockwise.
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(gm->vao);
    glDrawElements(GL_TRIANGLES, gm->index_count, GL_UNSIGNED_INT, nullptr);
    count(counting.world_draw_calls, gm->index_count / 3);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Also used by the shadow pass with its own program, so p must already be in use. Nothing is
// counted here; the caller does that.
void GlRenderer::State::draw_mesh(GlProgram& p, const RenderScene& scene, const DrawItem& d,
                                  const Material& mat) {
    const GlMesh* gm = meshes.mesh(d.mesh);
    if (!gm) return;
    GLuint tex = mat.texture ? textures.texture(mat.texture) : 0;
    // Always binds something, otherwise the draw would show the texture of the one before.
    if (!tex) tex = textures.texture(white);
    // A draw with more bones than the shader's array holds falls back to the rigid path and is
    // placed by local_to_world.
    const bool skin = d.skinned && gm->has_bones && d.skin_count > 0 && d.skin_count <= max_gpu_bones;
    if (skin) {
        glUniform1i(p.uniform("u_mode"), 2);
        // Uploads skin_count matrices in one go, so a draw's bones must lie next to each other in
        // the scene's list from skin_first on.
        glUniformMatrix4fv(p.uniform("u_bones"), static_cast<GLsizei>(d.skin_count), GL_FALSE,
                           scene.skin_matrices()[d.skin_first].m);
        glFrontFace(GL_CCW);
    } else {
        const Matrix4x4& model = d.local_to_world;
        glUniform1i(p.uniform("u_mode"), 0);
        set_matrix(p, "u_model", model);
        // The inverse transpose keeps normals at right angles to a surface under uneven scale: a
        // scale of (2, 1, 1) halves a normal's x where the model matrix would double it.
        Matrix4x4 nm = model.inverse().transpose();
        // Written column by column, the order in which glUniformMatrix3fv reads.
        const float n3[9] = {nm.at(0, 0), nm.at(1, 0), nm.at(2, 0), nm.at(0, 1), nm.at(1, 1),
                             nm.at(2, 1), nm.at(0, 2), nm.at(1, 2), nm.at(2, 2)};
        glUniformMatrix3fv(p.uniform("u_normal_matrix"), 1, GL_FALSE, n3);
        // A mirroring transform turns the corners' order around.
        glFrontFace(det3(model) < 0 ? GL_CW : GL_CCW);
    }
    glUniform4f(p.uniform("u_color"), mat.color.r, mat.color.g, mat.color.b, mat.color.a);
    glUniform1i(p.uniform("u_lit"), mat.shader == ShaderKind::Lit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(gm->vao);
    glDrawElements(GL_TRIANGLES, gm->index_count, GL_UNSIGNED_INT, nullptr);
}

// One upload holds the poses of all the view's batches; each batch finds its own through
// ViewBatch::first. With no instances the buffer keeps its old contents.
void GlRenderer::State::upload_instances(const CameraView& view) {
    if (view.instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(view.instances.size() * sizeof(Matrix4x4)),
                 view.instances.data(), GL_STREAM_DRAW);
}

// Draws every copy in one call. Poses come from the instance attributes, so u_model and the normal
// matrix are not set here.
void GlRenderer::State::draw_batch(GlProgram& p, const RenderScene& scene, const ViewBatch& vb,
                                   const Material& mat) {
    const InstanceBatch& b = scene.batches()[vb.batch];
    const GlMesh* gm = meshes.mesh(b.mesh);
    if (!gm) return;
    GLuint tex = mat.texture ? textures.texture(mat.texture) : 0;
    if (!tex) tex = textures.texture(white);
    glUniform1i(p.uniform("u_mode"), 1);
    glUniform4f(p.uniform("u_color"), mat.color.r, mat.color.g, mat.color.b, mat.color.a);
    glUniform1i(p.uniform("u_lit"), mat.shader == ShaderKind::Lit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, tex);
    // One winding for the whole batch, since it cannot change between the instances of a call.
    glFrontFace(GL_CCW);
    glBindVertexArray(gm->vao);
    bind_instance_columns(instance_vbo, vb.first);
    glDrawElementsInstanced(GL_TRIANGLES, gm->index_count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(vb.count));
    unbind_instance_columns();
}

void GlRenderer::State::draw_particles(const RenderScene& scene, const CameraView& view, const Matrix4x4& vp,
                                       GLuint ramp) {
    if (view.particles.empty() || !particle_program.valid()) return;
    particle_vertices.clear();
    const Matrix4x4& v = view.world_to_camera;
    // The rows of the view matrix's rotation are the camera's axes in world space. Quads built on
    // right and up therefore face the camera.
    Vector3 right{v.at(0, 0), v.at(0, 1), v.at(0, 2)};
    Vector3 up{v.at(1, 0), v.at(1, 1), v.at(1, 2)};
    // Blended systems first, then the glowing ones, each kind in one call.
    size_t blended_end = 0;
    // Two runs over the same systems put all blended vertices before all additive ones in a single
    // buffer, and blended_end marks the border.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint32_t i : view.particles) {
            const ParticleSystem* ps = scene.particle_systems()[i];
            if (!ps || ps->particles().empty() || ps->additive != (pass == 1)) continue;
            const Matrix4x4 m = ps->to_world();
            for (const Particle& pt : ps->particles()) {
                Vector3 c = m.multiply_point3x4(pt.position);
                // Half the size, as corners lie one step either way from the centre: a particle of
                // size 2 reaches 1 unit to each side.
                float h = pt.size * 0.5f;
                Vector3 rx = right * h, uy = up * h;
                Color k = pt.color;
                // Alpha falls with the life that is left: 0.5 of 2 seconds gives a quarter. The
                // test on start_lifetime avoids a division by zero.
                if (ps->fade_out && pt.start_lifetime > 0)
                    k.a *= std::clamp(pt.remaining_lifetime / pt.start_lifetime, 0.0f, 1.0f);
                // a and b also go into the vertex, giving each corner its place within the quad
                // from -1 to 1.
                auto corner = [&](float a, float b) {
                    Vector3 q = c + rx * a + uy * b;
                    particle_vertices.push_back({q.x, q.y, q.z, a, b, k.r, k.g, k.b, k.a});
                };
                // Two triangles sharing the diagonal from lower left to upper right, six vertices
                // in all, as no index buffer is used.
                corner(-1, -1), corner(1, -1), corner(1, 1);
                corner(-1, -1), corner(1, 1), corner(-1, 1);
            }
        }
        if (pass == 0) blended_end = particle_vertices.size();
    }
    if (particle_vertices.empty()) return;
    GlProgram& p = particle_program;
    p.use();
    set_matrix(p, "u_view_projection", vp);
    set_gray(p, view.effects, ramp);
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by nearer meshes but write no depth, so they do not cut holes in each
    // other.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBindVertexArray(particle_vao);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particle_vertices.size() * sizeof(ParticleVertex)),
                 particle_vertices.data(), GL_STREAM_DRAW);
    if (blended_end > 0) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(blended_end));
        count(counting.world_draw_calls, static_cast<long long>(blended_end / 3));
    }
    if (particle_vertices.size() > blended_end) {
        // Adds light without dimming what is behind: 0.4 plus a colour of 0.6 at alpha 0.5 gives
        // 0.7. The second pair of factors leaves the picture's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        const size_t glowing = particle_vertices.size() - blended_end;
        // Starts at the first additive vertex, in the same buffer as the blended ones.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(blended_end), static_cast<GLsizei>(glowing));
        count(counting.world_draw_calls, static_cast<long long>(glowing / 3));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace tf
