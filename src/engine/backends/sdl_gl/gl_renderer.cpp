#include "engine/backends/sdl_gl/gl_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/backends/sdl_gl/gl_cache.hpp"
#include "engine/backends/sdl_gl/gl_program.hpp"
#include "engine/backends/sdl_gl/sdl_window.hpp"
#include "engine/backends/sdl_gl/text_rasterizer.hpp"
#include "engine/backends/sdl_gl/ui_geometry.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/immediate_gui.hpp"
#include "engine/ui/text.hpp"

namespace tf {
namespace {

/// Light every lit surface gets besides the directional light.
constexpr float kAmbient = 0.45f;
/// Frames between sweeps of GPU copies whose textures and meshes are gone.
constexpr long long kCollectEvery = 120;
/// Immediate GUI text size when the skin leaves it at 0.
constexpr int kGuiFontSize = 14;

struct ParticleVertex {
    float x, y, z;
    float cx, cy;
    float r, g, b, a;
};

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

std::uint32_t name_hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : s)
        h = (h ^ ch) * 16777619u;
    return h;
}

/// A muted shade from the sprite's name, darker at the bottom: stands in for a picture not loaded.
std::shared_ptr<Texture> make_placeholder(const std::string& name) {
    std::uint32_t h = name_hash(name);
    float hue = static_cast<float>(h % 360) / 60.0f;
    float s = 0.35f + 0.2f * static_cast<float>((h >> 9) % 100) / 100.0f;
    auto rgb = [&](float v) {
        float c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1)), m = v - c;
        float r = 0, g = 0, b = 0;
        switch (static_cast<int>(hue)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
        }
        return Color{r + m, g + m, b + m, 1};
    };
    constexpr int kHeight = 32;
    auto t = std::make_shared<Texture>(2, kHeight);
    t->name = "placeholder " + name;
    t->wrap = TextureWrapMode::Clamp;
    for (int y = 0; y < kHeight; ++y) {
        Color c = rgb(0.30f + 0.22f * static_cast<float>(y) / (kHeight - 1));
        t->set_pixel(0, y, c);
        t->set_pixel(1, y, c);
    }
    return t;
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

struct GlRenderer::State {
    State(SdlWindow& w, Engine& e)
        : window(w), engine(e), mesh_program("mesh", gl_shaders::mesh_vertex, gl_shaders::mesh_fragment),
          particle_program("particle", gl_shaders::particle_vertex, gl_shaders::particle_fragment),
          ui_program("ui", gl_shaders::ui_vertex, gl_shaders::ui_fragment) {}

    SdlWindow& window;
    Engine& engine;
    GlProgram mesh_program;
    GlProgram particle_program;
    GlProgram ui_program;
    GlTextureCache textures;
    GlMeshCache meshes;
    TextRasterizer text;

    GLuint fbo = 0, color_texture = 0, depth_buffer = 0;
    int width = 0, height = 0;
    GLuint ui_vao = 0, ui_vbo = 0;
    GLuint particle_vao = 0, particle_vbo = 0;
    std::shared_ptr<Texture> white = std::make_shared<Texture>(1, 1, Color::white());
    std::map<std::string, std::shared_ptr<Texture>> placeholders;

    bool frame_open = false;
    bool have_picture = false;
    long long frames = 0;

    std::vector<UiVertex> batch;
    GLuint batch_texture = 0;
    std::vector<ParticleVertex> particle_vertices;

    // ---- frame ---------------------------------------------------------------------------------

    Vector2 screen_size() const {
        if (const Input* in = engine.system<Input>())
            return {static_cast<float>(in->screen_width()), static_cast<float>(in->screen_height())};
        return {static_cast<float>(width), static_cast<float>(height)};
    }

    void ensure_target(int w, int h) {
        if (fbo && w == width && h == height) return;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenTextures(1, &color_texture);
            glGenRenderbuffers(1, &depth_buffer);
        }
        width = w, height = h;
        glBindTexture(GL_TEXTURE_2D, color_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_buffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            log_error("renderer: the off-screen picture of {} x {} is not usable", w, h);
        have_picture = false;
    }

    /// Starts a picture the window's size, black. False while the window has no area (minimised).
    bool begin_frame() {
        if (frame_open) return true;
        int w = window.drawable_width(), h = window.drawable_height();
        if (w < 1 || h < 1) return false;
        ensure_target(w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        frame_open = true;
        return true;
    }

    // ---- cameras -------------------------------------------------------------------------------

    void draw_view(const RenderScene& scene, const CameraView& view) {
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
        if (view.clear_flags == CameraClearFlags::Skybox ||
            view.clear_flags == CameraClearFlags::SolidColor) {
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

    void draw_meshes(const RenderScene& scene, const CameraView& view, const Matrix4x4& vp, GLuint ramp) {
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

        std::vector<std::pair<float, const DrawItem*>> blended;
        for (std::uint32_t i : view.draws) {
            const DrawItem& d = scene.draws()[i];
            if (!d.material) continue;
            if (d.material->color.a < 0.999f) {
                Vector3 c = view.world_to_camera.multiply_point3x4(d.world_bounds.center);
                blended.push_back({c.z, &d}); // view space looks down -z: more negative is farther
                continue;
            }
            draw_mesh(d, vp);
        }
        if (!blended.empty()) {
            std::stable_sort(blended.begin(), blended.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            for (const auto& [z, d] : blended)
                draw_mesh(*d, vp);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glBindVertexArray(0);
    }

    void draw_mesh(const DrawItem& d, const Matrix4x4& vp) {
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

    void draw_particles(const RenderScene& scene, const CameraView& view, const Matrix4x4& vp, GLuint ramp) {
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

    // ---- screen-space drawing ------------------------------------------------------------------

    void begin_ui() {
        Vector2 screen = screen_size();
        ui_program.use();
        glUniform2f(ui_program.uniform("u_screen"), std::max(screen.x, 1.0f), std::max(screen.y, 1.0f));
        glUniform1i(ui_program.uniform("u_texture"), 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(ui_vao);
        batch.clear();
        batch_texture = 0;
    }

    void flush() {
        if (batch.empty()) return;
        glBindTexture(GL_TEXTURE_2D, batch_texture);
        glBindBuffer(GL_ARRAY_BUFFER, ui_vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.size() * sizeof(UiVertex)), batch.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
        batch.clear();
    }

    void end_ui() {
        flush();
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }

    /// Switches the batch to `tex`, drawing what was queued for another texture.
    void use_texture(GLuint tex) {
        if (tex != batch_texture) {
            flush();
            batch_texture = tex;
        }
    }

    GLuint texture_or_white(const std::shared_ptr<const Texture>& t) {
        GLuint id = t ? textures.texture(t) : 0;
        return id ? id : textures.texture(white);
    }

    const std::shared_ptr<Texture>& placeholder(const Sprite& sprite) {
        auto it = placeholders.find(sprite.name);
        if (it == placeholders.end())
            it = placeholders.emplace(sprite.name, make_placeholder(sprite.name)).first;
        return it->second;
    }

    void draw_image(const Image& img, Rect rect, float alpha, float scale) {
        Color c = img.color;
        c.a *= alpha;
        GLuint tex;
        if (!img.sprite)
            tex = texture_or_white(nullptr);
        else if (img.sprite->texture)
            tex = texture_or_white(img.sprite->texture);
        else
            tex = texture_or_white(placeholder(*img.sprite));
        use_texture(tex);
        append_image(batch, image_shape(img), rect, c, scale);
    }

    /// Draws a text block in `rect` (screen pixels, bottom-left origin).
    void draw_text(std::string_view str, std::string_view family, int pixel_size, TextAnchor align, Rect rect,
                   Color color, const Color* outline, Vector2 outline_offset) {
        if (str.empty() || color.a <= 0) return;
        TextRequest req{str, family, pixel_size, rect.width >= 1 ? static_cast<int>(rect.width) : 0, align};
        std::shared_ptr<Texture> tex = text.render(req);
        if (!tex) return;
        Vector2 size{static_cast<float>(tex->width()), static_cast<float>(tex->height())};
        Vector2 at = text_origin(rect, size, align);
        use_texture(textures.texture(tex));
        const Rect uv{0, 0, 1, 1};
        if (outline && outline->a > 0) {
            for (float dx : {-1.0f, 1.0f})
                for (float dy : {-1.0f, 1.0f})
                    append_quad(batch,
                                {at.x + dx * outline_offset.x, at.y + dy * outline_offset.y, size.x, size.y},
                                uv, *outline);
        }
        append_quad(batch, {at, size}, uv, color);
    }

    void draw_ui_text(const Text& t, Rect rect, float alpha, float scale) {
        Color c = t.color;
        c.a *= alpha;
        int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.font_size) * scale)));
        if (t.best_fit) {
            TextRequest req{t.text, t.font, px, rect.width >= 1 ? static_cast<int>(rect.width) : 0,
                            t.alignment};
            px = text.best_fit_size(
                req, static_cast<int>(std::lround(static_cast<float>(t.best_fit_min_size) * scale)),
                static_cast<int>(std::lround(static_cast<float>(t.best_fit_max_size) * scale)), rect.width,
                rect.height);
        }
        Color oc = t.outline_color;
        oc.a *= alpha;
        Vector2 offset{std::fabs(t.outline_distance.x) * scale, std::fabs(t.outline_distance.y) * scale};
        draw_text(t.text, t.font, px, t.alignment, rect, c, t.outline ? &oc : nullptr, offset);
    }

    void draw_canvases() {
        const EventSystem* es = engine.system<EventSystem>();
        if (!es || !ui_program.valid()) return;
        const std::vector<UiDrawItem>& items = es->draw_list();
        if (items.empty()) return;
        begin_ui();
        for (const UiDrawItem& item : items) {
            const Graphic* g = item.graphic;
            if (!g) continue;
            const Canvas* canvas = g->canvas();
            float scale = canvas ? canvas->scale_factor() : 1;
            if (const auto* img = dynamic_cast<const Image*>(g))
                draw_image(*img, item.screen_rect, item.alpha, scale);
            else if (const auto* t = dynamic_cast<const Text*>(g))
                draw_ui_text(*t, item.screen_rect, item.alpha, scale);
        }
        end_ui();
    }

    void frame_rect(Rect r, Color c) {
        append_quad(batch, {r.x, r.y, r.width, 1}, {0, 0, 1, 1}, c);
        append_quad(batch, {r.x, r.ymax() - 1, r.width, 1}, {0, 0, 1, 1}, c);
        append_quad(batch, {r.x, r.y + 1, 1, r.height - 2}, {0, 0, 1, 1}, c);
        append_quad(batch, {r.xmax() - 1, r.y + 1, 1, r.height - 2}, {0, 0, 1, 1}, c);
    }

    void draw_gui() {
        const GuiSystem* gs = engine.system<GuiSystem>();
        if (!gs || gs->commands.empty() || !ui_program.valid()) return;
        float screen_h = screen_size().y;
        begin_ui();
        GLuint white_id = textures.texture(white);
        auto tint = [](Color a, Color b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; };
        for (const gui::DrawCommand& cmd : gs->commands) {
            // Immediate GUI rectangles count from the top left.
            Rect r{cmd.rect.x, screen_h - cmd.rect.y - cmd.rect.height, cmd.rect.width, cmd.rect.height};
            int px = cmd.font_size > 0 ? cmd.font_size : kGuiFontSize;
            Color text_color = cmd.color;
            switch (cmd.kind) {
            case gui::DrawKind::Box:
                use_texture(white_id);
                append_quad(batch, r, {0, 0, 1, 1}, tint({0, 0, 0, 0.55f}, cmd.color));
                frame_rect(r, tint({1, 1, 1, 0.3f}, cmd.color));
                draw_text(cmd.text, "", px, TextAnchor::UpperCenter,
                          {r.x + 4, r.y, r.width - 8, r.height - 4}, text_color, nullptr, {});
                break;
            case gui::DrawKind::Button:
                use_texture(white_id);
                append_quad(batch, r, {0, 0, 1, 1}, tint({0.22f, 0.22f, 0.22f, 0.85f}, cmd.color));
                frame_rect(r, tint({1, 1, 1, 0.45f}, cmd.color));
                draw_text(cmd.text, "", px, TextAnchor::MiddleCenter, r, text_color, nullptr, {});
                break;
            case gui::DrawKind::Label:
                draw_text(cmd.text, "", px, TextAnchor::UpperLeft, r, text_color, nullptr, {});
                break;
            }
        }
        end_ui();
    }
};

GlRenderer::GlRenderer(SdlWindow& window, Engine& engine) : s_(std::make_unique<State>(window, engine)) {
    glGenVertexArrays(1, &s_->ui_vao);
    glGenBuffers(1, &s_->ui_vbo);
    glBindVertexArray(s_->ui_vao);
    glBindBuffer(GL_ARRAY_BUFFER, s_->ui_vbo);
    const auto ui_stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, ui_stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ui_stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ui_stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, r)));

    glGenVertexArrays(1, &s_->particle_vao);
    glGenBuffers(1, &s_->particle_vbo);
    glBindVertexArray(s_->particle_vao);
    glBindBuffer(GL_ARRAY_BUFFER, s_->particle_vbo);
    const auto p_stride = static_cast<GLsizei>(sizeof(ParticleVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, p_stride,
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, p_stride,
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, cx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, p_stride,
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, r)));
    glBindVertexArray(0);
    s_->white->name = "white";
}

GlRenderer::~GlRenderer() {
    glDeleteVertexArrays(1, &s_->ui_vao);
    glDeleteBuffers(1, &s_->ui_vbo);
    glDeleteVertexArrays(1, &s_->particle_vao);
    glDeleteBuffers(1, &s_->particle_vbo);
    if (s_->fbo) {
        glDeleteFramebuffers(1, &s_->fbo);
        glDeleteTextures(1, &s_->color_texture);
        glDeleteRenderbuffers(1, &s_->depth_buffer);
    }
}

bool GlRenderer::ok() const {
    return s_->mesh_program.valid() && s_->particle_program.valid() && s_->ui_program.valid();
}

void GlRenderer::render(const RenderScene& scene) {
    if (!s_->begin_frame()) return;
    for (const CameraView& view : scene.views())
        s_->draw_view(scene, view);
    s_->draw_canvases();
}

void GlRenderer::present(bool to_window) {
    State& s = *s_;
    if (!s.begin_frame()) return; // nothing to show in a window without area
    s.draw_gui();
    if (to_window) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        s.window.swap();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.frame_open = false;
    s.have_picture = true;
    if (++s.frames % kCollectEvery == 0) {
        s.textures.collect();
        s.meshes.collect();
    }
}

std::shared_ptr<Texture> GlRenderer::read_frame() {
    State& s = *s_;
    if (!s.have_picture || !s.fbo) return nullptr;
    auto t = std::make_shared<Texture>(s.width, s.height);
    t->name = "frame";
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL reads from the bottom row up, the order textures keep.
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, t->pixel_data().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    auto px = t->pixel_data();
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    return t;
}

bool GlRenderer::screenshot(const std::filesystem::path& path) {
    std::shared_ptr<Texture> frame = read_frame();
    if (!frame) {
        log_warn("screenshot {}: no frame has been shown yet", path.string());
        return false;
    }
    return frame->encode_png(path);
}

long long GlRenderer::frames() const {
    return s_->frames;
}

} // namespace tf
