#pragma once
// WindowFrontEnd: the desktop window, its renderer and its input, wired to one engine.
//
//   open(error)        the window (SDL2, OpenGL 3.3 core) with the game's icon; nullptr with the
//                      reason when there is no display or no usable GL
//   attach(engine)     installs the OpenGL renderer (RenderScene) and the window's input source
//                      (Input), sets the screen size and whether touches exist
//   pump()             before a frame: window and input events; focus and minimising reach the
//                      Application as focus and pause; F11 flips the fullscreen setting, F12 saves
//                      the last frame as screenshots/tuskfallow-DATE-TIME.png in the data folder
//                      and logs where; the window follows the fullscreen setting (desktop
//                      fullscreen) and a locked cursor (relative mouse mode while focused)
//   present()          after a frame: the immediate GUI on top, the picture to the window
//   frame_time()       real seconds since the previous call (the first call: 1/60), held to
//                      0.0001 .. 0.1 so that a stall slows the game instead of making it jump
//   pace(fps)          after a frame: holds the loop to `fps` when given, else to the display's
//                      refresh rate (60 Hz when it does not say) when the driver has no vsync
//   quit_requested()   the window was closed
//
// The engine owns the renderer and the input source; destroy the engine before the front end
// (the renderer's GL objects need the window's context).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/frame_pacer.hpp"

namespace tf {
class Engine;
class GlRenderer;
class SdlInputSource;
class SdlWindow;
} // namespace tf

namespace tf::app {

class WindowFrontEnd {
public:
    static std::unique_ptr<WindowFrontEnd> open(std::string& error);
    ~WindowFrontEnd();

    /// False (with `error`) when the renderer cannot run on this GL driver.
    bool attach(Engine& engine, std::string& error);
    void pump();
    void present();
    double frame_time();
    void pace(std::optional<int> fps);

    bool quit_requested() const;
    /// Stops drawing and hides the window (a script carries on after the window was closed).
    void close();
    SdlWindow& window() { return *window_; }

private:
    WindowFrontEnd() = default;
    void apply_window_settings();
    void save_screenshot();

    std::unique_ptr<SdlWindow> window_;
    Engine* engine_ = nullptr;
    GlRenderer* renderer_ = nullptr;  ///< owned by the engine's RenderScene
    SdlInputSource* input_ = nullptr; ///< owned by the engine's Input
    std::uint64_t last_counter_ = 0;
    FramePacer pacer_{0};
    bool closed_ = false;
    bool fullscreen_ = false;
    bool fullscreen_failed_ = false;
};

} // namespace tf::app
