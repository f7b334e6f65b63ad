#pragma once
// Moving to a scene through the loading screen, as every screen does it.
//
//   request_scene_via_loading(name)   LoadingManager::SceneName := name, then load "Loading"; the
//                                     switch follows the frame, so the order of the two is free

#include <string>

/// Asks for `name` through the loading screen.
void request_scene_via_loading(std::string name);
