/*
 * Keeps the promoted-game button in step with the current offer and sends the player to that
 * game's store page. SetMoreGamesButton pulls the offer from offer_source and either hides the
 * button or fills in its text and picture, so it has to be called again when the offer changes;
 * OpenGame asks for the offer anew when pressed.
 */
#include "services/more_games_popup_handler.hpp"

#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "services/ads_manager.hpp"
#include "services/store_links.hpp"

tf::Ref<MoreGamesPopupHandler> MoreGamesPopupHandler::_instance;

void MoreGamesPopupHandler::awake() {
    _instance = this;
    SetMoreGamesButton();
}

void MoreGamesPopupHandler::start() {
    if (AdsManager* ads = AdsManager::Instance()) ads->HandleMoreGamesDownload();
}

void MoreGamesPopupHandler::on_destroy() {
    if (_instance.get() == this) _instance = nullptr;
}

void MoreGamesPopupHandler::HideButton() {
    if (MoreGameButton) MoreGameButton->set_active(false);
}

void MoreGamesPopupHandler::SetMoreGamesButton() {
    Offer offer = offer_source ? offer_source() : Offer{};
    if (offer.package.empty() || !offer.picture || !MoreGameButton) {
        HideButton();
        return;
    }
    MoreGameButton->set_active(true);
    if (auto* text = MoreGameButton->get_component_in_children<tf::Text>(true)) {
        // A bonus of 500 gives "Download & get 500 Coins"; with 0 the picture stays and the text
        // component is switched off.
        text->set_enabled(offer.bonus > 0);
        if (offer.bonus > 0) text->text = "Download & get " + std::to_string(offer.bonus) + " Coins";
    }
    if (auto* image = MoreGameButton->get_component_in_children<tf::Image>(true)) {
        auto s = std::make_shared<tf::Sprite>();
        s->name = offer.package;
        s->width = offer.picture->width();
        s->height = offer.picture->height();
        s->pivot = {0, 0};
        // Shared ownership keeps the picture alive after the local offer goes.
        s->texture = offer.picture;
        image->sprite = std::move(s);
    }
}

void MoreGamesPopupHandler::OpenGame() {
    std::string package = offer_source ? offer_source().package : std::string();
    if (package.empty()) return;
    // Raised before the store opens, so that it is already set if opening it pauses and resumes
    // the game.
    isInstallingMoreGames = true;
    tf::Engine::current().app().open_url(services::store_details_link(package));
}

TF_REGISTER(MoreGamesPopupHandler) {
    r.op("SetMoreGamesButton", &MoreGamesPopupHandler::SetMoreGamesButton);
    r.op("OpenGame", &MoreGamesPopupHandler::OpenGame);
    r.op("HideButton", &MoreGamesPopupHandler::HideButton);
    r.field("isInstallingMoreGames", &MoreGamesPopupHandler::isInstallingMoreGames);
}
