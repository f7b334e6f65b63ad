#pragma once
// Test support: the OpenGL renderer drawing into an invisible window (SDL's offscreen driver unless
// the environment names another, Mesa's software rasteriser), with the SDL picture codec so that
// screenshots are written and read back as in a windowed run. A machine without offscreen GL skips
// the test.
//
//   OffscreenGlTest(width, height)   the engine fixture with `window` and `gl` set up per test
//   frame()                          one frame drawn and shown; the picture read back

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backends/sdl_gl/gl_renderer.hpp"
#include "engine/backends/sdl_gl/sdl_image_codec.hpp"
#include "engine/backends/sdl_gl/sdl_window.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/texture.hpp"
#include "support/engine_fixture.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tf::test {

inline EngineBackends with_picture_codec() {
    EngineBackends b = headless_backends();
    b.image_codec = std::make_unique<SdlImageCodec>();
    return b;
}

class OffscreenGlTest : public EngineTest {
protected:
    OffscreenGlTest(int width, int height)
        : EngineTest(with_picture_codec()), width_(width), height_(height) {}

    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver keeps allocations to the end of the process; they are not ours to find.
        __lsan_disable();
#endif
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        std::string why;
        WindowSettings ws;
        ws.width = width_, ws.height = height_, ws.visible = false, ws.vsync = false;
        window = SdlWindow::open(ws, why);
        if (!window) GTEST_SKIP() << "no offscreen GL: " << why;
        auto r = std::make_unique<GlRenderer>(*window, *engine);
        ASSERT_TRUE(r->ok());
        gl = r.get();
        render_scene(*engine).set_renderer(std::move(r));
        input(*engine).set_screen_size(width_, height_);
    }

    void TearDown() override {
        if (gl) render_scene(*engine).set_renderer(nullptr); // GL objects go while the context lives
        window.reset();
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }

    /// One frame drawn and shown; the picture.
    std::shared_ptr<Texture> frame() {
        step(1);
        gl->present();
        return gl->read_frame();
    }

    std::unique_ptr<SdlWindow> window;
    GlRenderer* gl = nullptr;

private:
    int width_, height_;
};

} // namespace tf::test
