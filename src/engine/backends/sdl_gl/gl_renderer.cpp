/*
 * Runs the frame: it owns the off-screen picture, opens it, has the views, canvases and GUI drawn
 * into it, and then shows it or reads it back. render() and present() both go through
 * begin_frame(), so whichever comes first clears the picture and the other adds to it. present()
 * closes the frame, publishes its counters and marks the picture as readable for read_frame() and
 * screenshot(). The objects shared by these steps live in State.
 */
#include "engine/backends/sdl_gl/gl_renderer.hpp"

#include <cstddef>

#include "engine/backends/sdl_gl/gl_renderer_state.hpp"
#include "engine/backends/sdl_gl/sdl_window.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace tf {
namespace {

/// Frames between sweeps of GPU copies whose textures and meshes are gone.
constexpr long long kCollectEvery = 120;

} // namespace

// The size reported by Input wins, and it may differ from the picture's pixel size; width and
// height serve only when the engine has no Input system.
Vector2 GlRenderer::State::screen_size() const {
    if (const Input* in = engine.system<Input>())
        return {static_cast<float>(in->screen_width()), static_cast<float>(in->screen_height())};
    return {static_cast<float>(width), static_cast<float>(height)};
}

// Creates the GL names once and afterwards only reallocates their storage when the size changes.
// New storage has undefined contents, so have_picture is cleared and read_frame() returns nullptr
// until the next present().
void GlRenderer::State::ensure_target(int w, int h) {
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

// Returns true at once if the frame is already open, so a second call does not wipe what has been
// drawn. A window without area, such as a minimised one, gives false and leaves the frame closed.
bool GlRenderer::State::begin_frame() {
    if (frame_open) return true;
    int w = window.drawable_width(), h = window.drawable_height();
    if (w < 1 || h < 1) return false;
    ensure_target(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    // glClear obeys both the scissor box and the depth mask, so state left by earlier drawing
    // could otherwise keep parts of the old colour or depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frame_open = true;
    counting = {};
    return true;
}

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
    glGenBuffers(1, &s_->instance_vbo);
    // The sky triangle is built from gl_VertexID and has no attributes, but the core profile still
    // needs a vertex array bound to draw.
    glGenVertexArrays(1, &s_->sky_vao);

    // The sun's shadow map: depth only, compared in the shader (outside it counts as lit).
    glGenTextures(1, &s_->shadow_texture);
    glBindTexture(GL_TEXTURE_2D, s_->shadow_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, State::shadow_size, State::shadow_size, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes sampler2DShadow lookups return a comparison instead of a depth. With LEQUAL, a
    // reference of 0.4 against a stored 0.5 gives 1 (lit), and 0.6 gives 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &s_->shadow_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s_->shadow_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s_->shadow_texture, 0);
    // The framebuffer has no colour attachment, so colour drawing and reading are switched off
    // before the completeness check, which could fail otherwise.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log_error("renderer: the shadow map is not usable; the world draws without shadows");
        glDeleteFramebuffers(1, &s_->shadow_fbo);
        // Zero marks shadows as unavailable, and the destructor tests it too. The depth texture is
        // kept and freed there.
        s_->shadow_fbo = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    s_->white->name = "white";
}

// Needs the GL context still current. The off-screen objects exist only if some frame was begun,
// hence the check on fbo.
GlRenderer::~GlRenderer() {
    glDeleteVertexArrays(1, &s_->ui_vao);
    glDeleteBuffers(1, &s_->ui_vbo);
    glDeleteVertexArrays(1, &s_->particle_vao);
    glDeleteBuffers(1, &s_->particle_vbo);
    glDeleteBuffers(1, &s_->instance_vbo);
    glDeleteVertexArrays(1, &s_->sky_vao);
    if (s_->shadow_fbo) glDeleteFramebuffers(1, &s_->shadow_fbo);
    glDeleteTextures(1, &s_->shadow_texture);
    if (s_->fbo) {
        glDeleteFramebuffers(1, &s_->fbo);
        glDeleteTextures(1, &s_->color_texture);
        glDeleteRenderbuffers(1, &s_->depth_buffer);
    }
}

bool GlRenderer::ok() const {
    return s_->mesh_program.valid() && s_->shadow_program.valid() && s_->sky_program.valid() &&
           s_->particle_program.valid() && s_->ui_program.valid();
}

void GlRenderer::render(const RenderScene& scene) {
    if (!s_->begin_frame()) return;
    for (const CameraView& view : scene.views())
        s_->draw_view(scene, view);
    s_->draw_canvases();
}

// Also works without a preceding render(): the frame is then black with the GUI on top. With
// to_window false the picture is finished and counted but not shown, and can still be read back.
void GlRenderer::present(bool to_window) {
    State& s = *s_;
    if (!s.begin_frame()) return; // nothing to show in a window without area
    s.draw_gui();
    if (to_window) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and target rectangles are equal, so pixels are copied one to one without scaling.
        glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        s.window.swap();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.frame_open = false;
    s.have_picture = true;
    // counting restarts with each frame, so stats() reads this copy and never sees a half-drawn
    // frame's numbers.
    s.last = s.counting;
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
    // Rows are packed without padding, matching the tightly laid out pixel data.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL reads from the bottom row up, the order textures keep.
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, t->pixel_data().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Sets every fourth byte, at 3, 7, 11 and so on, to make the result opaque whatever alpha the
    // drawing left behind.
    auto px = t->pixel_data();
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    return t;
}

// False means either that no finished picture exists or that encoding the PNG failed; only the
// first case is logged here.
bool GlRenderer::screenshot(const std::filesystem::path& path) {
    std::shared_ptr<Texture> frame = read_frame();
    if (!frame) {
        log_warn("screenshot {}: no frame has been shown yet", path.string());
        return false;
    }
    return frame->encode_png(path);
}

RenderStats GlRenderer::stats() const {
    return s_->last;
}

long long GlRenderer::frames() const {
    return s_->frames;
}

} // namespace tf
