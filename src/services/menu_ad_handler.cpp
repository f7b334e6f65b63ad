/*
 * Shows a full-screen picture during the start-up and holds the start-up until the player leaves
 * it. Enable puts the texture on the panel and reveals it; Close, reached directly or through
 * ClickOnAd, hides it and starts the ads manager's delayed loading step, so closing is what lets
 * the start-up go on.
 */
#include "services/menu_ad_handler.hpp"

#include "engine/core/format.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "services/ads_manager.hpp"

tf::Ref<MenuAdHandler> MenuAdHandler::_instance;

MenuAdHandler* MenuAdHandler::Instance() {
    if (!_instance) _instance = tf::GameObject::find_object_of_type<MenuAdHandler>();
    return _instance.get();
}

void MenuAdHandler::awake() {
    _instance = this;
    Disable();
}

void MenuAdHandler::on_destroy() {
    if (_instance.get() == this) _instance = nullptr;
}

void MenuAdHandler::Enable(std::shared_ptr<tf::Texture> tex) {
    if (!tex) return;
    if (menuAdBg) {
        auto s = std::make_shared<tf::Sprite>();
        s->name = tex->name;
        s->width = tex->width();
        s->height = tex->height();
        s->pivot = {0, 0};
        // Moved last, because the name and size above are still read from tex.
        s->texture = std::move(tex);
        menuAdBg->sprite = std::move(s);
    }
    if (menuAdParent) menuAdParent->set_active(true);
}

void MenuAdHandler::Disable() {
    if (menuAdParent) menuAdParent->set_active(false);
}

void MenuAdHandler::Close() {
    Disable();
    if (AdsManager* ads = AdsManager::Instance())
        ads->start_coroutine(ads->LoadNextLevel(ads->nextSceneLoadingDelay));
}

void MenuAdHandler::ClickOnAd() {
    AdsManager* ads = AdsManager::Instance();
    // Without a manager or a link nothing is opened, but the ad still closes.
    const std::string url = ads ? ads->menuAdMarketUrl : std::string();
    if (!url.empty()) tf::Engine::current().app().open_url(url);
    Close();
}

TF_REGISTER(MenuAdHandler) {
    r.op("Disable", &MenuAdHandler::Disable);
    r.op("Close", &MenuAdHandler::Close);
    r.op("ClickOnAd", &MenuAdHandler::ClickOnAd);
}
