// The GL renderer's camera views: clear, meshes, particles.
#include <algorithm>
#include <cmath>

#include "engine/backends/sdl_gl/gl_renderer_state.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particle_system.hpp"

namespace tf {
namespace {

/// Light every lit surface gets besides the directional light.
constexpr float kAmbient = 0.45f;

/// The grayscale effect applied on the CPU (for the cleared background).
Color grayed(Color c, const CameraEffects& fx) {
    if (!fx.grayscale || fx.grayscale_amount <= 0) return c;
    float l = c.r * gray_weights[0] + c.g * gray_weights[1] + c.b * gray_weights[2];
    Color g{l, l, l, c.a};
    if (fx.grayscale_ramp && fx.grayscale_ramp->width() > 0) {
        float at = std::clamp(l + fx.grayscale_ramp_offset, 0.0f, 1.0f);
        Color r = fx.grayscale_ramp->get_pixel(
            static_cast<int>(std::lround(at * static_cast<float>(fx.grayscale_ramp->width() - 1))),
            fx.grayscale_ramp->height() / 2);
        g = {r.r, r.g, r.b, c.a};
    }
    float k = std::clamp(fx.grayscale_amount, 0.0f, 1.0f);
    return {c.r + (g.r - c.r) * k, c.g + (g.g - c.g) * k, c.b + (g.b - c.b) * k, c.a};
}

void set_matrix(GlProgram& p, const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(p.uniform(name), 1, GL_FALSE, m.m);
}

void set_gray(GlProgram& p, const CameraEffects& fx, GLuint ramp) {
    glUniform1f(p.uniform("u_gray"), fx.grayscale ? std::clamp(fx.grayscale_amount, 0.0f, 1.0f) : 0.0f);
    glUniform1i(p.uniform("u_gray_ramp"), ramp ? 1 : 0);
    glUniform1f(p.uniform("u_ramp_offset"), fx.grayscale_ramp_offset);
    glUniform1i(p.uniform("u_ramp"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, ramp);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace

void GlRenderer::State::draw_view(const RenderScene& scene, const CameraView& view) {
    Vector2 screen = screen_size();
    float sx = screen.x > 0 ? static_cast<float>(width) / screen.x : 1;
    float sy = screen.y > 0 ? static_cast<float>(height) / screen.y : 1;
    int x0 = static_cast<int>(std::lround(view.pixel_rect.xmin() * sx));
    int y0 = static_cast<int>(std::lround(view.pixel_rect.ymin() * sy));
    int x1 = static_cast<int>(std::lround(view.pixel_rect.xmax() * sx));
    int y1 = static_cast<int>(std::lround(view.pixel_rect.ymax() * sy));
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    GLbitfield clear = 0;
    if (view.clear_flags == CameraClearFlags::Skybox || view.clear_flags == CameraClearFlags::SolidColor) {
        Color bg = grayed(view.background_color, view.effects);
        glClearColor(bg.r, bg.g, bg.b, 1);
        clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (view.clear_flags == CameraClearFlags::Depth) {
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);

    const Matrix4x4 view_projection = view.projection * view.world_to_camera;
    GLuint ramp = view.effects.grayscale ? textures.texture(view.effects.grayscale_ramp) : 0;
    draw_meshes(scene, view, view_projection, ramp);
    draw_particles(scene, view, view_projection, ramp);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

void GlRenderer::State::draw_meshes(const RenderScene& scene, const CameraView& view, const Matrix4x4& vp,
                                    GLuint ramp) {
    if (view.draws.empty() || !mesh_program.valid()) return;
    GlProgram& p = mesh_program;
    p.use();
    glUniform1i(p.uniform("u_texture"), 0);
    set_gray(p, view.effects, ramp);

    Vector3 to_light{0, 1, 0};
    Vector3 light_color{0, 0, 0};
    for (const LightItem& l : scene.lights()) {
        if (!l.light || l.light->type != LightType::Directional) continue;
        to_light = (l.direction * -1.0f).normalized();
        light_color = Vector3{l.light->color.r, l.light->color.g, l.light->color.b} * l.light->intensity;
        break;
    }
    glUniform3f(p.uniform("u_to_light"), to_light.x, to_light.y, to_light.z);
    glUniform3f(p.uniform("u_light_color"), light_color.x, light_color.y, light_color.z);
    glUniform3f(p.uniform("u_ambient"), kAmbient, kAmbient, kAmbient);
    // What meshes without normals or uvs read.
    glVertexAttrib3f(1, 0, 1, 0);
    glVertexAttrib2f(2, 0, 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    blended.clear();
    for (std::uint32_t i : view.draws) {
        const DrawItem& d = scene.draws()[i];
        if (!d.material) continue;
        if (d.material->color.a < 0.999f) {
            Vector3 c = view.world_to_camera.multiply_point3x4(d.world_bounds.center);
            // View space looks down -z: more negative is farther.
            blended.push_back({c.z, static_cast<std::uint32_t>(blended.size()), &d});
            continue;
        }
        draw_mesh(d, vp);
    }
    if (!blended.empty()) {
        // Farthest first; equal depths in list order (a stable order without a sort buffer).
        std::sort(blended.begin(), blended.end(), [](const BlendedDraw& a, const BlendedDraw& b) {
            return a.z != b.z ? a.z < b.z : a.order < b.order;
        });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const BlendedDraw& b : blended)
            draw_mesh(*b.draw, vp);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

void GlRenderer::State::draw_mesh(const DrawItem& d, const Matrix4x4& vp) {
    const GlMesh* gm = meshes.mesh(d.mesh);
    if (!gm) return;
    const Material& mat = *d.material;
    GLuint tex = mat.texture ? textures.texture(mat.texture) : 0;
    if (!tex) tex = textures.texture(white);
    GlProgram& p = mesh_program;
    const Matrix4x4& model = d.local_to_world;
    set_matrix(p, "u_mvp", vp * model);
    Matrix4x4 nm = model.inverse().transpose();
    const float n3[9] = {nm.at(0, 0), nm.at(1, 0), nm.at(2, 0), nm.at(0, 1), nm.at(1, 1),
                         nm.at(2, 1), nm.at(0, 2), nm.at(1, 2), nm.at(2, 2)};
    glUniformMatrix3fv(p.uniform("u_normal_matrix"), 1, GL_FALSE, n3);
    glUniform4f(p.uniform("u_color"), mat.color.r, mat.color.g, mat.color.b, mat.color.a);
    glUniform1i(p.uniform("u_lit"), mat.shader == ShaderKind::Lit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, tex);
    // A mirroring transform turns the corners' order around.
    float det3 = model.at(0, 0) * (model.at(1, 1) * model.at(2, 2) - model.at(1, 2) * model.at(2, 1)) -
                 model.at(0, 1) * (model.at(1, 0) * model.at(2, 2) - model.at(1, 2) * model.at(2, 0)) +
                 model.at(0, 2) * (model.at(1, 0) * model.at(2, 1) - model.at(1, 1) * model.at(2, 0));
    glFrontFace(det3 < 0 ? GL_CW : GL_CCW);
    glBindVertexArray(gm->vao);
    glDrawElements(GL_TRIANGLES, gm->index_count, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::State::draw_particles(const RenderScene& scene, const CameraView& view, const Matrix4x4& vp,
                                       GLuint ramp) {
    if (view.particles.empty() || !particle_program.valid()) return;
    particle_vertices.clear();
    const Matrix4x4& v = view.world_to_camera;
    Vector3 right{v.at(0, 0), v.at(0, 1), v.at(0, 2)};
    Vector3 up{v.at(1, 0), v.at(1, 1), v.at(1, 2)};
    for (std::uint32_t i : view.particles) {
        const ParticleSystem* ps = scene.particle_systems()[i];
        if (!ps || ps->particles().empty()) continue;
        const Matrix4x4 m = ps->to_world();
        for (const Particle& pt : ps->particles()) {
            Vector3 c = m.multiply_point3x4(pt.position);
            float h = pt.size * 0.5f;
            Vector3 rx = right * h, uy = up * h;
            const Color& k = pt.color;
            auto corner = [&](float a, float b) {
                Vector3 q = c + rx * a + uy * b;
                particle_vertices.push_back({q.x, q.y, q.z, a, b, k.r, k.g, k.b, k.a});
            };
            corner(-1, -1), corner(1, -1), corner(1, 1);
            corner(-1, -1), corner(1, 1), corner(-1, 1);
        }
    }
    if (particle_vertices.empty()) return;
    GlProgram& p = particle_program;
    p.use();
    set_matrix(p, "u_view_projection", vp);
    set_gray(p, view.effects, ramp);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(particle_vao);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particle_vertices.size() * sizeof(ParticleVertex)),
                 particle_vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particle_vertices.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace tf
