/*
 * Returns the live ads manager if there is one, otherwise creates its object and fills in the
 * settings before handing it back.
 */
#include "prefabs/ads_prefab.hpp"

#include "services/ads_manager.hpp"
#include "state/scene_names.hpp"

namespace prefabs {

AdsManager& build_ads_object() {
    if (AdsManager* alive = AdsManager::Instance()) {
        // Uses the delay the live manager already holds; none of the settings below are applied
        // again.
        alive->start_coroutine(alive->LoadNextLevel(alive->nextSceneLoadingDelay));
        return *alive;
    }
    auto& go = tf::GameObject::create("AdsManager");
    auto* ads = go.add_component<AdsManager>();
    ads->localXmlFileName = "config/game_config";
    ads->localBaseXmlFileName = "config/base_config";
    ads->nextSceneName = std::string(scenes::kMenu);
    ads->nextSceneLoadingDelay = 0.5f;
    ads->isPortraitGame = false;
    ads->ploverVideoAdID = "1486550";
    ads->AppId = "desktop-app";
    return *ads;
}

} // namespace prefabs
