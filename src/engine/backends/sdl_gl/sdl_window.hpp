#pragma once
// SdlWindow: the desktop window with its OpenGL 3.3 core context.
//
//   open(settings, error)   SDL video, a resizable window (1280 x 720, "Tuskfallow" by default), a GL
//                           3.3 core context made current, vsync on when the driver allows it;
//                           nullptr and a one-line reason when any of it fails (no display, a display
//                           that cannot be opened, no GL 3.3)
//   pump(sink)              takes every pending SDL event: window events update the size, the quit
//                           flag, focus and minimised state; then every event goes to the sink
//   drawable size           pixels of the default framebuffer (what the renderer draws into)
//   swap()                  presents the back buffer
//   set_fullscreen(on)      desktop fullscreen, or back to the window
//   high DPI                the window asks for the display's full pixel density: the drawable
//                           may be larger than the window size (mouse positions stay in window
//                           coordinates; the UI is laid out in those and drawn to the drawable)
//   vsync / refresh_rate    whether swaps wait for the display, and its rate (what a frame cap uses)
//
// One window per process: it owns the SDL video subsystem while it lives.

#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace tf {

struct WindowSettings {
    std::string title = "Tuskfallow";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    /// Shown at once; off for tests that only need the context.
    bool visible = true;
    /// PNG shown by the window manager and task bar; empty: none. A missing or broken file is
    /// logged and the window opens without it.
    std::string icon;
};

/// Receives each SDL event the window pumps.
using SdlEventSink = std::function<void(const SDL_Event&)>;

class SdlWindow {
public:
    /// The window, or nullptr with `error` set to why it could not open.
    static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Handles every pending event, handing each to `sink` (may be empty) after the window's own use.
    void pump(const SdlEventSink& sink);
    void swap();
    /// Hides the window (a script run carries on after the window was closed).
    void hide();
    /// Desktop fullscreen (the display's own mode, no mode switch) or back to the window; false
    /// with SDL's error when the window system refuses.
    bool set_fullscreen(bool on);

    /// The window was closed (or the system asked the program to quit).
    bool quit_requested() const { return quit_; }
    bool has_focus() const { return focused_; }
    bool minimized() const { return minimized_; }

    /// Window size in screen coordinates (what mouse positions use).
    int width() const { return width_; }
    int height() const { return height_; }
    /// Default framebuffer size in pixels.
    int drawable_width() const;
    int drawable_height() const;

    /// Whether the driver accepted a swap interval of 1 (swaps wait for the display).
    bool vsync() const { return vsync_; }
    /// Refresh rate of the display the window is on, in Hz; 0 when the display does not say.
    int refresh_rate() const;
    /// Whether the window carries the icon of its settings.
    bool has_icon() const { return has_icon_; }

    /// "3.3 (Core Profile) Mesa 22.3.6" and the like.
    std::string gl_version() const;
    /// "llvmpipe (LLVM 15.0.6, 256 bits)" and the like.
    std::string gl_renderer() const;
    SDL_Window* handle() const { return window_; }

private:
    SdlWindow() = default;
    /// The version and renderer of a context made without the 3.3 core request.
    std::string offered_gl();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool quit_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool vsync_ = false;
    bool has_icon_ = false;
};

} // namespace tf
