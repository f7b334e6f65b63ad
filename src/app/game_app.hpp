#pragma once
// GameApp: puts the engine together for a run and drives its frames.
//
//   GameApp(options)   logging, the application services, save data in the data folder,
//                      randomness, the game's scenes (the start-up scene is loaded first)
//   run()              a script run (its exit code), or frames until quit or --frames

#include <memory>

#include "app/options.hpp"

namespace tf {
class Engine;
}

namespace tf::app {

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    Engine& engine() { return *engine_; }
    int run();
    /// Runs one frame.
    void frame();

private:
    AppOptions options_;
    std::unique_ptr<Engine> engine_;
};

} // namespace tf::app
