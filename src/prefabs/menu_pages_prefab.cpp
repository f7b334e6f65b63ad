#include "prefabs/menu_pages_prefab.hpp"

#include <string>

#include "aiming/example_3d_object_character.hpp"
#include "aiming/swipe_control.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "menus/daily_bonus_script.hpp"
#include "menus/daily_bonus_ui_handler.hpp"
#include "menus/menu_handler.hpp"
#include "prefabs/ui_builders.hpp"
#include "state/desktop_settings.hpp"
#include "ui_motion/move_ui_base.hpp"

namespace prefabs {
namespace {

const tf::Vector2 kButton{360, 72};
const tf::Color kBackdrop(0.05f, 0.08f, 0.05f, 0.55f);

// A page: its canvas (off), its panel animator, a title, and a dimmed backdrop over the world
// unless it is the main menu.
ButtonAnims& make_page(tf::Transform& root, const std::string& name, const std::string& title, int order,
                       bool backdrop = true) {
    tf::GameObject& go = ui::page(name, order, false, &root);
    if (backdrop)
        ui::panel(go.transform(), "Backdrop", {0, 0}, {1280, 720}, kBackdrop).raycast_target = false;
    ui::text(go.transform(), "Title", title, {0, 270}, {900, 100}, 56);
    return *go.add_component<ButtonAnims>();
}

tf::Transform& at(ButtonAnims& page) {
    return page.transform();
}

// The carousel of one theme: a paging control and its layout over 15 cards.
tf::GameObject& make_level_content(tf::Transform& root, const std::string& name, const std::string& theme) {
    auto& content = tf::GameObject::create(name, &root);
    content.add_component<SwipeControl>();
    auto* layout = content.add_component<Example3DObjectCharacter>();
    layout->minXPos = -7;
    layout->maxXPos = 7;
    for (int level = 1; level <= Menu_Handler::LevelsPerTheme; ++level) {
        auto& card = tf::GameObject::create("Card_" + std::to_string(level), &content.transform());
        auto* image = card.add_component<tf::Image>();
        image->color = tf::Color::white();
        layout->obj.emplace_back(&card);
        layout->objImage.emplace_back(image);
        ui::text(card.transform(), "Label", theme + " " + std::to_string(level), {0, 0}, {160, 60}, 24,
                 tf::Color(0.1f, 0.1f, 0.1f, 1));
    }
    return content;
}

// The daily bonus panel: eight day buttons on a card that slides up on entry and away once the
// day is claimed. The streak check runs when the menu is built, before the menu's start step.
ButtonAnims& make_daily_bonus(tf::Transform& root) {
    tf::GameObject& page = ui::page("Canvas_DB", 9, false, &root);
    auto* anims = page.add_component<ButtonAnims>();
    page.add_component<DailyBonusScript>();
    auto* handler = page.add_component<DailyBonusUIHandler>();
    tf::Image& card =
        ui::panel(page.transform(), "Panel", {0, -1200}, {1240, 540}, tf::Color(0.1f, 0.16f, 0.1f, 1));
    auto* slide = card.game_object().add_component<MoveUIBase>();
    slide->moveToPos = true;
    slide->_pos = {0, 0, 0};
    slide->startPos = {0, -1200, 0};
    slide->time = 0.4f;
    // Listed now, as a scene lists it: the menu opens the panel before the animator's own start.
    anims->_buttons.emplace_back(slide);
    ui::text(card.transform(), "Title", "Daily bonus", {0, 200}, {800, 80}, 48);
    for (int day = 1; day <= 8; ++day) {
        const float x = -450.0f + static_cast<float>((day - 1) % 4) * 300.0f;
        const float y = day <= 4 ? 60.0f : -120.0f;
        tf::Button& b =
            ui::button(card.transform(), "Day_" + std::to_string(day),
                       "Day " + std::to_string(day) + "\n" + std::to_string(DailyBonusUIHandler::reward(day)),
                       {x, y}, {240, 150}, handler, "Claim", tf::Arg{day});
        tf::Image& glow =
            ui::panel(b.transform(), "Claimable", {0, -90}, {200, 14}, tf::Color(1, 0.85f, 0.2f, 1));
        glow.raycast_target = false;
        handler->_ButtonImg.emplace_back(&glow);
        tf::Image& mark = ui::panel(b.transform(), "Highlight", {0, 90}, {60, 14}, tf::Color(1, 1, 1, 0.8f));
        mark.raycast_target = false;
        handler->_HighLight.emplace_back(&mark);
    }
    return *anims;
}

/// The desktop settings on the settings page: two look sensitivities, invert Y, fullscreen and
/// the hunt's key bindings (a button per action; pressing it waits for the new key).
void build_desktop_settings(tf::Transform& page) {
    auto& root = tf::GameObject::create("Obj_DesktopSettings", &page);
    auto* ds = root.add_component<DesktopSettings>();
    tf::Transform& r = root.transform();
    auto slider = [&](const char* name, const char* label, float y, const char* op) {
        ui::text(r, std::string(name) + "_Label", label, {260, y}, {220, 50}, 24);
        tf::Image& track = ui::panel(r, name, {470, y}, {200, 36}, tf::Color(0, 0, 0, 0.45f));
        auto* s = track.game_object().add_component<tf::Slider>();
        s->set_min_value(DesktopSettings::kMinSensitivity);
        s->set_max_value(DesktopSettings::kMaxSensitivity);
        s->on_value_changed.add_call(ds, op);
        return s;
    };
    auto toggle = [&](const char* name, const char* label, float y, const char* op) {
        ui::text(r, std::string(name) + "_Label", label, {260, y}, {220, 50}, 24);
        tf::Image& box = ui::panel(r, name, {470, y}, {44, 44}, tf::Color(0, 0, 0, 0.45f));
        auto* t = box.game_object().add_component<tf::Toggle>();
        t->graphic =
            &ui::panel(box.transform(), "Checkmark", {0, 0}, {30, 30}, tf::Color(0.95f, 0.8f, 0.2f, 1));
        t->on_value_changed.add_call(ds, op);
        return t;
    };
    ds->Slider_Look = slider("Slider_Look", "Look", 200, "SetLookSensitivity");
    ds->Slider_Zoomed = slider("Slider_Zoomed", "Zoomed look", 140, "SetZoomedSensitivity");
    ds->Toggle_InvertY = toggle("Toggle_InvertY", "Invert Y", 80, "SetInvertY");
    ds->Toggle_Fullscreen = toggle("Toggle_Fullscreen", "Fullscreen", 20, "SetFullscreen");
    ds->Toggle_BulletCam = toggle("Toggle_BulletCam", "Bullet camera", -325, "SetBulletCamera");
    static const char* actions[] = {"Fire", "Zoom", "Reload", "Pause", "Targets"};
    for (int i = 0; i < hunt_action_count; ++i) {
        const float y = -50 - 55.0f * static_cast<float>(i);
        ui::text(r, std::string("Bind_") + actions[i] + "_Label", actions[i], {260, y}, {220, 50}, 24);
        tf::Button& b = ui::button(r, std::string("Btn_Bind_") + actions[i], "", {470, y}, {200, 48}, ds,
                                   "StartRebind", tf::Arg{i});
        ds->Text_Bind[i] = b.transform().find("Text")->game_object().get_component<tf::Text>();
    }
}
} // namespace

Menu_Handler& build_menu_pages() {
    auto& root = tf::GameObject::create("Menu_Handler");
    auto* m = root.add_component<Menu_Handler>();
    tf::Transform& r = root.transform();

    ButtonAnims& menu = make_page(r, "Canvas_Menu", "Tuskfallow", 1, false);
    ui::button(at(menu), "Btn_Play", "Play", {0, 80}, kButton, m, "Btn_PlayClick");
    ui::button(at(menu), "Btn_Settings", "Settings", {0, -10}, kButton, m, "Btn_SettingsClick");
    ui::button(at(menu), "Btn_Store", "Store", {0, -100}, kButton, m, "Btn_StoreClick");
    ui::button(at(menu), "Btn_Exit", "Exit", {0, -190}, kButton, m, "Exit_In");
    m->Canvas_Menu = &menu;

    ButtonAnims& settings = make_page(r, "Canvas_Settings", "Settings", 2);
    auto& credits = tf::GameObject::create("Obj_Credits", &at(settings));
    ui::text(credits.transform(), "Text_Credits", "Tuskfallow", {0, -150}, {600, 60}, 28);
    ui::button(at(settings), "Btn_Home", "Home", {-500, 270}, {200, 72}, m, "Btn_SetHomeClick");
    ui::button(at(settings), "Btn_Sound", "Sound", {0, 100}, kButton, m, "Btn_SoundClick");
    build_desktop_settings(at(settings));
    m->Canvas_Settings = &settings;
    m->Obj_Credits = &credits;

    ButtonAnims& store = make_page(r, "Canvas_Store", "Store", 3);
    m->Store_TotalCash = &ui::text(at(store), "Store_TotalCash", "0", {0, 150}, {400, 70}, 44);
    ui::button(at(store), "Btn_Shop", "Shop", {0, 0}, kButton, m, "Btn_ShopClick");
    ui::button(at(store), "Btn_Home", "Home", {-500, 270}, {200, 72}, m, "Btn_StoreHomeClick");
    m->Canvas_Store = &store;

    ButtonAnims& shop = make_page(r, "Canvas_Shop", "Shop", 4);
    ui::button(at(shop), "Btn_Back", "Back", {-500, 270}, {200, 72}, m, "Btn_ShopBackClick");
    m->Canvas_Shop = &shop;

    ButtonAnims& themes = make_page(r, "Canvas_ThemeSel", "Choose a hunting ground", 5);
    ui::button(at(themes), "Btn_Theme1", "Forest", {-250, 0}, kButton, m, "Btn_ThemeClick", tf::Arg{1});
    tf::Button& desert =
        ui::button(at(themes), "Btn_Theme2", "Desert", {250, 0}, kButton, m, "Btn_ThemeClick", tf::Arg{2});
    tf::Image& lock =
        ui::panel(desert.transform(), "im_Lock", {150, 0}, {48, 48}, tf::Color(0.9f, 0.75f, 0.2f, 1));
    lock.raycast_target = false;
    ui::button(at(themes), "Btn_Home", "Home", {-500, 270}, {200, 72}, m, "Btn_TSHomeClick");
    m->Canvas_ThemeSel = &themes;
    m->im_Lock = &lock;

    const char* level_pages[] = {"Canvas_Theme1Levels", "Canvas_Theme2Levels"};
    for (int t = 0; t < 2; ++t) {
        ButtonAnims& levels = make_page(r, level_pages[t], t == 0 ? "Forest" : "Desert", 6 + t);
        ui::button(at(levels), "Btn_Play", "Hunt", {0, -250}, kButton, m, "Btn_LSPlayClick");
        ui::button(at(levels), "Btn_Back", "Back", {-500, 270}, {200, 72}, m, "Btn_BackLSClick");
        ui::button(at(levels), "Btn_Home", "Home", {500, 270}, {200, 72}, m, "Btn_LSHomeClick");
        (t == 0 ? m->Canvas_Theme1Levels : m->Canvas_Theme2Levels) = &levels;
    }

    m->Canvas_DB = &make_daily_bonus(r);

    ButtonAnims& exit = make_page(r, "Canvas_Exit", "Leave the hunt?", 10);
    ui::button(at(exit), "Btn_Yes", "Yes", {-200, 0}, {300, 72}, m, "Btn_ExitClick");
    ui::button(at(exit), "Btn_No", "No", {200, 0}, {300, 72}, m, "Btn_PlayOnClick");
    m->Canvas_Exit = &exit;

    tf::GameObject& forest = make_level_content(r, "Theme1Levels", "Forest");
    tf::GameObject& sands = make_level_content(r, "Theme2Levels", "Desert");
    forest.set_active(false);
    sands.set_active(false);
    m->m_Theme1Levels = &forest;
    m->m_Theme2Levels = &sands;
    return *m;
}

} // namespace prefabs
