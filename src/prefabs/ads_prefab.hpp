#pragma once
// The start-up scene's persistent ads object.
//
//   build_ads_object()   "AdsManager": the ads manager with the deployment's addresses (AdIDs::
//                        settings) and the local copies under content/config/; it survives scene
//                        loads and runs the start-up to nextSceneName ("Menu"). When one is alive
//                        already (the start-up scene loaded again) it runs that one's start-up
//                        instead of making a second

#include "engine/scene/game_object.hpp"

class AdsManager;

namespace prefabs {

AdsManager& build_ads_object();

} // namespace prefabs
