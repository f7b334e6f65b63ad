#pragma once
// GameApp: puts the engine together for a run and drives its frames.
//
//   GameApp(options)   logging, the window (unless --headless; without a display it runs headless),
//                      the engine with the backends of that kind of run (app/backends.hpp), the
//                      application services, save data in the data folder, randomness, the game's
//                      scenes (the start-up scene is loaded first)
//   run()              a script run (its exit code), or frames until quit, the window closes or
//                      --frames
//
// Frame time: headless runs and scripts step by --dt, so a script does the same in a window as
// without one (only drawn); an interactive window steps by the real time of each frame, capped by
// vsync or --fps. A windowed start that fell back to headless without --frames runs in real time.

#include <memory>

#include "app/options.hpp"

namespace tf {
class Engine;
}

namespace tf::app {

class WindowFrontEnd;

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    Engine& engine() { return *engine_; }
    int run();
    /// Runs one frame of --dt seconds.
    void frame() { frame(options_.dt); }
    /// Runs one frame of `dt` seconds (events first, then the engine, then the picture).
    void frame(double dt);
    /// Whether the run has a window.
    bool windowed() const { return front_end_ != nullptr; }

private:
    AppOptions options_;
    bool asked_headless_ = false; ///< --headless was given (not a fallback for a missing window)
    // Declared before the engine so that it outlives it: the renderer's GL objects go first.
    std::unique_ptr<WindowFrontEnd> front_end_;
    std::unique_ptr<Engine> engine_;
};

} // namespace tf::app
