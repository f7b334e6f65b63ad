/*
 * Ties one SDL window to one engine and runs the window's side of each frame. The window comes
 * first; attach then moves a renderer and an input source into the engine and keeps raw pointers
 * to both, which the frame methods use. In a frame, pump takes in events and brings the window in
 * line with the settings before the game runs, and present and pace follow it. Fullscreen and
 * pointer capture work by comparison: the wanted state is checked against the last one applied,
 * and SDL is asked to switch only when they differ.
 */
#include "app/window_front_end.hpp"

#include <algorithm>
#include <ctime>

#include <SDL.h>

#include "engine/backends/sdl_gl/gl_renderer.hpp"
#include "engine/backends/sdl_gl/sdl_clipboard.hpp"
#include "engine/backends/sdl_gl/sdl_input_source.hpp"
#include "engine/backends/sdl_gl/sdl_window.hpp"
#include "engine/core/log.hpp"
#include "engine/input/cursor.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/clipboard.hpp"
#include "engine/platform/resources.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/scene/engine.hpp"
#include "state/desktop_settings.hpp"

namespace tf::app {

// The window is opened before anything else is touched, so a failure returns with error filled by
// the window code and the current clipboard still in place.
std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(std::string& error) {
    WindowSettings settings;
    settings.icon = (default_content_root() / "icons" / "tuskfallow-128.png").string();
    auto window = SdlWindow::open(settings, error);
    if (!window) return nullptr;
    std::unique_ptr<WindowFrontEnd> f(new WindowFrontEnd());
    f->window_ = std::move(window);
    // Shares go to the desktop's clipboard while there is a window.
    set_clipboard(std::make_unique<SdlClipboard>());
    return f;
}

WindowFrontEnd::~WindowFrontEnd() {
    set_clipboard(nullptr); // before SDL goes with the window
}

// The renderer is tested while this method still owns it. On failure it is destroyed here, and
// neither the engine nor this object has been changed.
bool WindowFrontEnd::attach(Engine& engine, std::string& error) {
    auto renderer = std::make_unique<GlRenderer>(*window_, engine);
    if (!renderer->ok()) {
        error = "the OpenGL renderer cannot run on " + window_->gl_version();
        return false;
    }
    engine_ = &engine;
    // The raw pointer has to be taken before the move on the next line, which leaves the local one
    // null. The input source below follows the same order.
    renderer_ = renderer.get();
    render_scene(engine).set_renderer(std::move(renderer));

    Input& in = input(engine);
    auto source = std::make_unique<SdlInputSource>(window_->width(), window_->height());
    input_ = source.get();
    in.set_screen_size(window_->width(), window_->height());
    in.set_touch_supported(SDL_GetNumTouchDevices() > 0);
    source->open_gamepads();
    in.set_device_source(std::move(source));
    return true;
}

// The event callback only notes F11 and F12; the work waits until the queue is drained. Key
// repeats are skipped, so a held F11 flips the setting once, and two presses within one pump also
// count as one. Before attach, events are still drained but nothing further happens.
void WindowFrontEnd::pump() {
    bool toggle_fullscreen = false;
    bool shoot = false;
    window_->pump([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            toggle_fullscreen = toggle_fullscreen || e.key.keysym.sym == SDLK_F11;
            shoot = shoot || e.key.keysym.sym == SDLK_F12;
        }
        if (input_) input_->handle(e);
    });
    if (!engine_) return;
    engine_->app().set_focus(window_->has_focus());
    engine_->app().set_paused(window_->minimized());
    // The setting flips before apply_window_settings reads it, so the window switches in the same
    // pump.
    if (toggle_fullscreen) DesktopSettings::set_fullscreen(!DesktopSettings::fullscreen());
    apply_window_settings();
    if (shoot) save_screenshot();
}

void WindowFrontEnd::apply_window_settings() {
    const bool full = DesktopSettings::fullscreen();
    // fullscreen_ records what the window really did and changes only on success. A refused switch
    // is therefore tried again at the next pump, while fullscreen_failed_ keeps the warning to
    // one.
    if (full != fullscreen_) {
        if (window_->set_fullscreen(full))
            fullscreen_ = full;
        else if (!fullscreen_failed_) {
            fullscreen_failed_ = true;
            log_warn("window: cannot switch to fullscreen ({})", SDL_GetError());
        }
    }
    // A locked cursor holds the pointer in relative mode, and only while the window has the focus.
    const bool capture =
        tf::cursor::lock_state() == CursorLockMode::Locked && window_->has_focus() && !closed_;
    if (input_ && capture != input_->captured()) {
        SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
        input_->set_captured(capture);
    }
    // Relative mode hides the pointer by itself, so the game's own visibility choice is applied
    // only outside capture.
    if (!capture) SDL_ShowCursor(tf::cursor::visible() ? SDL_ENABLE : SDL_DISABLE);
}

void WindowFrontEnd::save_screenshot() {
    const std::filesystem::path dir = engine_->app().persistent_data_path() / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "tuskfallow-%Y%m%d-%H%M%S", &local);
    std::filesystem::path file = dir / (std::string(name) + ".png");
    // Names are exact to the second, so a second shot within that second gets the suffix -2, the
    // next -3, and the count goes no higher than -99.
    for (int n = 2; std::filesystem::exists(file, ec) && n < 100; ++n)
        file = dir / (std::string(name) + "-" + std::to_string(n) + ".png");
    if (!ec && render_scene(*engine_).screenshot(file))
        log_warn("screenshot saved to {}", file.string());
    else
        log_warn("screenshot: cannot write into {}", dir.string());
}

void WindowFrontEnd::present() {
    if (!engine_) return;
    // Only while our renderer is still the one installed.
    RenderScene* rs = engine_->system<RenderScene>();
    if (!rs || &rs->renderer() != renderer_) return;
    renderer_->present(!closed_);
}

// A zero last_counter_ marks the first call. The raw counter is stored, not the clamped result, so
// time cut off is never made up: after a 0.25 s stall this returns 0.1 and the next call measures
// from now.
double WindowFrontEnd::frame_time() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    double dt = last_counter_ ? static_cast<double>(now - last_counter_) /
                                    static_cast<double>(SDL_GetPerformanceFrequency())
                              : 1.0 / 60.0;
    last_counter_ = now;
    return std::clamp(dt, 0.0001, 0.1);
}

// An explicit fps wins over vsync. Without one, hz stays 0 under vsync; with no vsync and a
// reported refresh rate of 0 it becomes 60. The pacer is given a rate only when it differs from
// the current one.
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

// Repeated calls do nothing. closed_ is set first and also enters the capture test in
// apply_window_settings, so a later pump cannot take the pointer again. The window is hidden, not
// destroyed, because the renderer still needs its context.
void WindowFrontEnd::close() {
    if (closed_) return;
    closed_ = true;
    if (input_ && input_->captured()) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        input_->set_captured(false);
    }
    window_->hide();
}

} // namespace tf::app
