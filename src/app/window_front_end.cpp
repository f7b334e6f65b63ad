#include "app/window_front_end.hpp"

#include <algorithm>

#include <SDL.h>

#include "engine/backends/sdl_gl/gl_renderer.hpp"
#include "engine/backends/sdl_gl/sdl_input_source.hpp"
#include "engine/backends/sdl_gl/sdl_window.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/resources.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/scene/engine.hpp"

namespace tf::app {

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(std::string& error) {
    WindowSettings settings;
    settings.icon = (default_content_root() / "icons" / "tuskfallow-128.png").string();
    auto window = SdlWindow::open(settings, error);
    if (!window) return nullptr;
    std::unique_ptr<WindowFrontEnd> f(new WindowFrontEnd());
    f->window_ = std::move(window);
    return f;
}

WindowFrontEnd::~WindowFrontEnd() = default;

bool WindowFrontEnd::attach(Engine& engine, std::string& error) {
    auto renderer = std::make_unique<GlRenderer>(*window_, engine);
    if (!renderer->ok()) {
        error = "the OpenGL renderer cannot run on " + window_->gl_version();
        return false;
    }
    engine_ = &engine;
    renderer_ = renderer.get();
    render_scene(engine).set_renderer(std::move(renderer));

    Input& in = input(engine);
    auto source = std::make_unique<SdlInputSource>(window_->width(), window_->height());
    input_ = source.get();
    in.set_device_source(std::move(source));
    in.set_screen_size(window_->width(), window_->height());
    in.set_touch_supported(SDL_GetNumTouchDevices() > 0);
    return true;
}

void WindowFrontEnd::pump() {
    window_->pump([this](const SDL_Event& e) {
        if (input_) input_->handle(e);
    });
    if (engine_) {
        engine_->app().set_focus(window_->has_focus());
        engine_->app().set_paused(window_->minimized());
    }
}

void WindowFrontEnd::present() {
    if (!engine_) return;
    // Only while our renderer is still the one installed.
    RenderScene* rs = engine_->system<RenderScene>();
    if (!rs || &rs->renderer() != renderer_) return;
    renderer_->present(!closed_);
}

double WindowFrontEnd::frame_time() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    double dt = last_counter_ ? static_cast<double>(now - last_counter_) /
                                    static_cast<double>(SDL_GetPerformanceFrequency())
                              : 1.0 / 60.0;
    last_counter_ = now;
    return std::clamp(dt, 0.0001, 0.1);
}

void WindowFrontEnd::pace(std::optional<int> fps) {
    double hz = 0;
    if (fps)
        hz = *fps;
    else if (!window_->vsync())
        hz = window_->refresh_rate() > 0 ? window_->refresh_rate() : 60;
    if (hz != pacer_.rate()) pacer_.set_rate(hz);
    pacer_.wait();
}

bool WindowFrontEnd::quit_requested() const {
    return window_->quit_requested();
}

void WindowFrontEnd::close() {
    if (closed_) return;
    closed_ = true;
    window_->hide();
}

} // namespace tf::app
