/*
 * Creates the objects that carry the ad and plug-in handlers. Those that outlive scene changes are
 * guarded by an Instance() check, so a second call does not duplicate them while they live; the
 * menu ad has no guard and is built on each call.
 */
#include "prefabs/services_prefab.hpp"

#include "engine/scene/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "prefabs/ui_builders.hpp"
#include "services/kestrel_handler.hpp"
#include "services/menu_ad_handler.hpp"
#include "services/more_games_popup_handler.hpp"
#include "services/plover_video_handler.hpp"
#include "services/webview_handler.hpp"
#include "services/zorvex_lib_handler.hpp"

namespace prefabs {
namespace {

tf::GameObject& persistent(const char* name) {
    auto& go = tf::GameObject::create(name);
    tf::Engine::current().dont_destroy_on_load(go);
    return go;
}

// The landscape menu ad: a 600 x 372 picture shown at 1.5 times over a dimmed screen; a tap on the
// picture opens its store page, the corner button closes it, and both lead on to the menu.
void build_menu_ad() {
    auto& page = ui::page("MenuAd", 60, true);
    auto* handler = page.add_component<MenuAdHandler>();
    tf::Image& backdrop =
        ui::panel(page.transform(), "MenuAdPanel", {0, 0}, {1280, 720}, tf::Color(0, 0, 0, 0.8f));
    tf::Image& picture = ui::panel(backdrop.transform(), "MenuAdBg", {0, 0}, {900, 558}, tf::Color::white());
    // The picture is a plain panel, so it gets a Button of its own to become tappable.
    picture.game_object().add_component<tf::Button>()->on_click.add_call(handler, "ClickOnAd");
    ui::button(backdrop.transform(), "Close", "X", {480, 300}, {72, 72}, handler, "Close");
    handler->menuAdBg = &picture;
    handler->menuAdParent = &backdrop.game_object();
    // Comes last, after both fields point at their objects, and leaves the ad hidden.
    handler->Disable();
}

void build_more_games() {
    auto& page = ui::page("MoreGames", 40, true);
    tf::Engine::current().dont_destroy_on_load(page);
    auto* handler = page.add_component<MoreGamesPopupHandler>();
    // 200 x 124 keeps the shape of the 600 x 372 menu picture at a third of its size.
    tf::Button& b =
        ui::button(page.transform(), "MoreGameButton", "", {520, -250}, {200, 124}, handler, "OpenGame");
    handler->MoreGameButton = &b.game_object();
    handler->SetMoreGamesButton();
}

} // namespace

void build_service_objects() {
    // One check stands for the pair, since both handlers are added together to the same persistent
    // object.
    if (!ZorvexLibHandler::Instance()) {
        auto& bridge = persistent("NativeBridge");
        bridge.add_component<ZorvexLibHandler>();
        bridge.add_component<WebviewHandler>();
    }
    if (!KestrelHandler::Instance()) persistent("KestrelHandler").add_component<KestrelHandler>();
    if (!PloverVideoHandler::Instance()) persistent("PloverVideoHandler").add_component<PloverVideoHandler>();
    if (!MoreGamesPopupHandler::Instance()) build_more_games();
    build_menu_ad();
}

} // namespace prefabs
