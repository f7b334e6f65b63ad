#pragma once
// The loading scene "Loading": a canvas with the background (splash on the run's first load), the
// "Loading " text, the filled progress bar with its percentage, a hint line (the hints take turns
// over the run), and the LoadingManager; every text in the language in force.
//
//   build_loading_scene   the scene's builder, registered by register_game_scenes

namespace tf {
class Scene;
}

namespace scenes {

/// Builds the objects of "Loading" into the scene being loaded.
void build_loading_scene(tf::Scene& scene);

} // namespace scenes
