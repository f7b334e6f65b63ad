/*
 * Runs the menu as a set of canvases that are switched on and off, with no stack of visited pages.
 * A button reverses the current page's animations and queues two calls by name, one that hides the
 * old page and one that shows the next. The prefs hold what must outlast the scene, such as
 * unlocked levels and the selected theme and level, while static flags tell start which page the
 * previous screen wants. Awake has to fill in the unlock defaults before start reads them.
 * Is_Theme1In decides which level page the back and home buttons leave.
 */
#include "menus/menu_handler.hpp"

#include <algorithm>

#include "aiming/swipe_control.hpp"
#include "audio/sound_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "services/ads_manager.hpp"
#include "state/global_variables.hpp"
#include "state/my_game_prefs.hpp"
#include "state/scene_requests.hpp"

tf::Ref<Menu_Handler> Menu_Handler::_instance;
// These flags are static so that another screen can set them before the menu scene loads; an
// instance field would be gone with its object.
bool Menu_Handler::Is_FromLC = false;
bool Menu_Handler::Is_FromGS = false;
bool Menu_Handler::Is_FromGunBack = false;

namespace {

// Switches only the Canvas component, so the page's game object stays active. Each page passed in
// must have a Canvas on the same object.
void set_canvas(const tf::Ref<ButtonAnims>& page, bool on) {
    page->get_component<tf::Canvas>()->set_enabled(on);
}

void set_active(const tf::Ref<tf::GameObject>& go, bool on) {
    go->set_active(on);
}

int stored(const std::string& key) {
    return tf::prefs().get_int(key);
}

} // namespace

// ---- creation and start -------------------------------------------------------------------------

void Menu_Handler::awake() {
    _instance = this;
    tf::PrefStore& prefs = tf::prefs();
    // Btn_LSPlayClick accepts levels up to the stored number, so the 1 makes the first level
    // playable. The has_key test keeps existing progress from being reset.
    if (!prefs.has_key(MyGamePrefs::Unlocked_Levels)) prefs.set_int(MyGamePrefs::Unlocked_Levels, 1);
    // Theme 2 opens with its first level once the last level of theme 1 is playable.
    if (prefs.get_int(MyGamePrefs::Unlocked_Levels) == LevelsPerTheme &&
        !prefs.has_key(MyGamePrefs::Unlocked_Levels1))
        prefs.set_int(MyGamePrefs::Unlocked_Levels1, 1);
}

void Menu_Handler::start() {
    if (Canvas_Sound) Canvas_Sound->set_enabled(false);
    // The level and gun-back flags are tested first, so they win if Is_FromGS is set as well.
    if (Is_FromLC || Is_FromGunBack)
        open_from_level_or_gun_back();
    else if (Is_FromGS) {
        // Is_FromGS is left set in this branch, because Btn_ShopBackClick reads it later to decide
        // whether to return to the gun screen.
        set_active(Obj_Credits, false);
        hide(Canvas_Menu);
        hide(Canvas_Settings);
        hide(Canvas_Store);
        hide(Canvas_ThemeSel);
        // The shop canvas is on at once; Shop_In follows after 0.5 s to run the entry animations
        // and set the page number to 4.
        set_canvas(Canvas_Shop, true);
        hide(Canvas_DB);
        hide(Canvas_Exit);
        set_active(m_Theme1Levels, false);
        set_active(m_Theme2Levels, false);
        invoke("Shop_In", InDelay);
    } else
        open_plain();
    if (AdsManager* ads = AdsManager::Instance())
        ads->SetStatus(ReachedPage::Menu, stored(MyGamePrefs::Selected_Level));
}

// Picks the page from the stored progress. With theme 1 selected and 7 levels unlocked, the theme
// 1 levels open. With theme 1 at 15 and theme 2 at 1 or at 15 and above, the theme selection
// opens, whichever theme was played. With theme 1 at 15 and theme 2 at 4, the theme 2 levels open
// directly.
void Menu_Handler::open_from_level_or_gun_back() {
    const int theme1 = stored(MyGamePrefs::Unlocked_Levels);
    const int theme2 = stored(MyGamePrefs::Unlocked_Levels1);
    if (stored(MyGamePrefs::Selected_Theme) == 1 && theme1 < LevelsPerTheme) {
        im_Lock->set_enabled(true);
        // Btn_ThemeClick is bypassed on this path, so the flag is set here for Btn_BackLSClick and
        // Btn_LSHomeClick.
        Is_Theme1In = true;
        set_active(Obj_Credits, false);
        hide_seven();
        // Theme1Levels_In only enables the canvas and animates it, so the object holding the
        // levels has to be activated separately, ahead of the delayed call.
        set_active(m_Theme1Levels, true);
        invoke("Theme1Levels_In", InDelay);
        set_active(m_Theme2Levels, false);
    } else if (theme1 >= LevelsPerTheme) {
        if (theme2 == 1 || theme2 >= LevelsPerTheme) {
            im_Lock->set_enabled(false);
            set_active(Obj_Credits, false);
            hide_seven();
            set_active(m_Theme1Levels, false);
            invoke("ThemeSel_In", InDelay);
            set_active(m_Theme2Levels, false);
        } else {
            // Btn_LSPlayClick uses Selected_Theme to choose the unlock count to test and the level
            // key to write. Without this line a stored 1 would make it treat the theme 2 carousel
            // as theme 1.
            tf::prefs().set_int(MyGamePrefs::Selected_Theme, 2);
            Is_Theme2In = true;
            set_active(Obj_Credits, false);
            hide_seven();
            set_active(m_Theme1Levels, false);
            set_active(m_Theme2Levels, true);
            invoke("Theme2Levels_In", InDelay);
        }
    } else {
        // Theme 1 unfinished with another theme selected (reachable through the per-level
        // buttons): no level page fits, so the menu opens as on a plain entry.
        open_plain();
    }
    // Both flags are used once. As statics they would otherwise send the next menu start down this
    // path again.
    Is_FromGunBack = false;
    Is_FromLC = false;
}

void Menu_Handler::open_plain() {
    // The bonus panel is switched on directly and not through show, so it has no page number;
    // Menu_In below sets the number to 1 with the panel open.
    if (GlobalVariables::isDailyBonusAvaliable) {
        set_canvas(Canvas_DB, true);
        Canvas_DB->CallAllAnims();
    } else
        set_canvas(Canvas_DB, false);
    hide(Canvas_Settings);
    hide(Canvas_Store);
    hide(Canvas_ThemeSel);
    hide(Canvas_Shop);
    hide(Canvas_Exit);
    Menu_In();
    set_active(Obj_Credits, false);
    set_active(m_Theme1Levels, false);
    set_active(m_Theme2Levels, false);
    TotalCash = stored(MyGamePrefs::TotalScore);
}

// ---- pages --------------------------------------------------------------------------------------

void Menu_Handler::show(const tf::Ref<ButtonAnims>& page, int count) {
    mi_PageCount = count;
    set_canvas(page, true);
    page->CallAllAnims();
}

void Menu_Handler::hide(const tf::Ref<ButtonAnims>& page) {
    set_canvas(page, false);
}

// Leaves Canvas_Theme1Levels and Canvas_Theme2Levels alone; the callers handle the level objects
// themselves with set_active.
void Menu_Handler::hide_seven() {
    hide(Canvas_Menu);
    hide(Canvas_Settings);
    hide(Canvas_Store);
    hide(Canvas_ThemeSel);
    hide(Canvas_Shop);
    hide(Canvas_DB);
    hide(Canvas_Exit);
}

void Menu_Handler::Menu_In() {
    // Sounds are stopped before the menu music starts; the other way round the music would be
    // silenced too. The test lets the menu run without a sound manager.
    if (Sound_Manager::_instance) {
        Sound_Manager::_instance->Stop_AllSounds();
        Sound_Manager::_instance->Sound_Menu->Play();
    }
    show(Canvas_Menu, 1);
}

void Menu_Handler::Menu_Out() {
    hide(Canvas_Menu);
}

void Menu_Handler::Settings_In() {
    show(Canvas_Settings, 2);
    if (Canvas_Sound) Canvas_Sound->set_enabled(true);
    // The credits block appears one second after the settings page, apart from the page's own
    // animations.
    invoke("Disable_Credits", 1.0f);
}

void Menu_Handler::Disable_Credits() {
    // Named after what the scene's credits block did once; it shows the block.
    set_active(Obj_Credits, true);
}

void Menu_Handler::Setting_Out() {
    hide(Canvas_Settings);
    if (Canvas_Sound) Canvas_Sound->set_enabled(false);
    set_active(Obj_Credits, false);
}

void Menu_Handler::Store_In() {
    // The balance is read again on each entry, so the page shows the stored amount and not the one
    // cached by open_plain.
    TotalCash = stored(MyGamePrefs::TotalScore);
    Store_TotalCash->text = std::to_string(TotalCash);
    show(Canvas_Store, 3);
}

void Menu_Handler::Store_Out() {
    hide(Canvas_Store);
}

void Menu_Handler::Shop_In() {
    show(Canvas_Shop, 4);
}

void Menu_Handler::Shop_Out() {
    hide(Canvas_Shop);
}

void Menu_Handler::ThemeSel_In() {
    // Uses the same limit as the test in Btn_ThemeClick, so picture and button agree: at 14 the
    // lock shows, at 15 it is gone. Change both together.
    im_Lock->set_enabled(stored(MyGamePrefs::Unlocked_Levels) < LevelsPerTheme);
    stop_all_sounds();
    if (Sound_Manager::_instance) Sound_Manager::_instance->Sound_Menu->Play();
    show(Canvas_ThemeSel, 5);
}

void Menu_Handler::ThemeSel_Out() {
    hide(Canvas_ThemeSel);
}

void Menu_Handler::Theme1Levels_In() {
    if (Sound_Manager::_instance) Sound_Manager::_instance->Sound_LevelSel->Play();
    show(Canvas_Theme1Levels, 6);
    // Opens the carousel on the newest unlocked level, so a stored 4 lands on page 3, which is
    // level 4.
    set_carousel_page(stored(MyGamePrefs::Unlocked_Levels));
}

void Menu_Handler::Theme1Levels_Out() {
    // Undoes the activation made in Btn_ThemeClick or at start, as well as hiding the canvas.
    set_active(m_Theme1Levels, false);
    hide(Canvas_Theme1Levels);
}

void Menu_Handler::Theme2Levels_In() {
    if (Sound_Manager::_instance) Sound_Manager::_instance->Sound_LevelSel->Play();
    show(Canvas_Theme2Levels, 7);
    // Theme 2 progress has its own key, Unlocked_Levels1.
    set_carousel_page(stored(MyGamePrefs::Unlocked_Levels1));
}

void Menu_Handler::Theme2Levels_Out() {
    set_active(m_Theme2Levels, false);
    hide(Canvas_Theme2Levels);
}

void Menu_Handler::Exit_In() {
    show(Canvas_Exit, 0);
}

void Menu_Handler::Exit_Out() {
    hide(Canvas_Exit);
}

// Unlock counts start at 1 and carousel pages at 0, hence the subtraction. A stored 16 gives 15
// and is clamped to 14; a stored 0 gives -1 and is clamped to 0.
void Menu_Handler::set_carousel_page(int unlocked) {
    // A finished theme stores 16: the carousel still ends on its last card.
    SwipeControl::mee->currentValue = std::clamp(unlocked - 1, 0, LevelsPerTheme - 1);
}

// ---- buttons ------------------------------------------------------------------------------------

void Menu_Handler::play_click() {
    if (Sound_Manager::_instance) Sound_Manager::_instance->Sound_Button->Play();
}

void Menu_Handler::stop_all_sounds() {
    if (Sound_Manager::_instance) Sound_Manager::_instance->Stop_AllSounds();
}

// The old page is hidden 0.2 s before the next one appears. `out` must be the method that hides
// `leaving`, since nothing here checks that they belong together.
void Menu_Handler::transition(const tf::Ref<ButtonAnims>& leaving, const char* out, const char* in) {
    leaving->ReverseAll();
    invoke(out, OutDelay);
    invoke(in, InDelay);
}

void Menu_Handler::Btn_PlayClick() {
    play_click();
    transition(Canvas_Menu, "Menu_Out", "ThemeSel_In");
}

void Menu_Handler::Btn_SettingsClick() {
    play_click();
    transition(Canvas_Menu, "Menu_Out", "Settings_In");
}

void Menu_Handler::Btn_StoreClick() {
    play_click();
    transition(Canvas_Menu, "Menu_Out", "Store_In");
}

void Menu_Handler::Btn_SetHomeClick() {
    play_click();
    transition(Canvas_Settings, "Setting_Out", "Menu_In");
}

void Menu_Handler::Btn_StoreHomeClick() {
    play_click();
    transition(Canvas_Store, "Store_Out", "Menu_In");
}

void Menu_Handler::Btn_ShopClick() {
    play_click();
    transition(Canvas_Store, "Store_Out", "Shop_In");
}

void Menu_Handler::Btn_ShopBackClick() {
    play_click();
    // The flag is cleared before the scene changes, because a static left set would make the next
    // menu start open the shop again. The return skips the ordinary way back to the store.
    if (Is_FromGS) {
        // The shop was a detour from the gun screen: straight back there.
        Is_FromGS = false;
        tf::scene_manager().load_scene("Gun_Selection");
        return;
    }
    transition(Canvas_Shop, "Shop_Out", "Store_In");
}

void Menu_Handler::Btn_TSHomeClick() {
    play_click();
    tf::game_time().set_time_scale(1);
    transition(Canvas_ThemeSel, "ThemeSel_Out", "Menu_In");
    tf::game_time().set_time_scale(1);
}

// Takes 1 or 2; with other numbers no page changes. A locked theme 2 returns before the prefs and
// flags are written, so the earlier selection stands.
void Menu_Handler::Btn_ThemeClick(int num) {
    play_click();
    stop_all_sounds();
    tf::Ref<tf::GameObject> content;
    const char* in = nullptr;
    if (num == 2) {
        if (stored(MyGamePrefs::Unlocked_Levels) < LevelsPerTheme) {
            tf::log_info("---- UnLock First Theme Levels");
            return;
        }
        Is_Theme1In = false;
        Is_Theme2In = true;
        tf::prefs().set_int(MyGamePrefs::Selected_Theme, 2);
        content = m_Theme2Levels;
        in = "Theme2Levels_In";
    } else if (num == 1) {
        Is_Theme1In = true;
        Is_Theme2In = false;
        tf::prefs().set_int(MyGamePrefs::Selected_Theme, 1);
        content = m_Theme1Levels;
        in = "Theme1Levels_In";
    } else {
        return;
    }
    // The same steps as transition, with the level object activated in between so that it is ready
    // when the delayed level page opens.
    Canvas_ThemeSel->ReverseAll();
    set_active(content, true);
    invoke("ThemeSel_Out", OutDelay);
    invoke(in, InDelay);
}

void Menu_Handler::Btn_LSPlayClick() {
    play_click();
    // The page is clamped before use, so the level lies within 1 to 15. Page 4 means level 5: it
    // passes with 5 stored, and with 4 stored the click ends here without a change of scene.
    const int page = std::clamp(SwipeControl::mee->currentValue, 0, LevelsPerTheme - 1);
    const int level = page + 1;
    tf::PrefStore& prefs = tf::prefs();
    if (prefs.get_int(MyGamePrefs::Selected_Theme) == 1) {
        if (prefs.get_int(MyGamePrefs::Unlocked_Levels) < level) {
            tf::log_info("----This is LockedLevel");
            return;
        }
        prefs.set_int(MyGamePrefs::Selected_Level, level);
    } else {
        const int unlocked = prefs.get_int(MyGamePrefs::Unlocked_Levels1);
        if (unlocked < level) {
            tf::log_info("Prefs : {}----This is LockedLevel : {}", unlocked, level);
            return;
        }
        prefs.set_int(MyGamePrefs::Selected_Level2, level);
    }
    request_scene_via_loading("Gun_Selection");
}

void Menu_Handler::Btn_BackLSClick() {
    play_click();
    // Is_Theme1In false means theme 2, so the flag must match the open level page.
    if (Is_Theme1In)
        transition(Canvas_Theme1Levels, "Theme1Levels_Out", "ThemeSel_In");
    else
        transition(Canvas_Theme2Levels, "Theme2Levels_Out", "ThemeSel_In");
}

void Menu_Handler::Btn_LSHomeClick() {
    tf::log_info("---- Level Selection Home");
    play_click();
    if (Is_Theme1In)
        transition(Canvas_Theme1Levels, "Theme1Levels_Out", "Menu_In");
    else
        transition(Canvas_Theme2Levels, "Theme2Levels_Out", "Menu_In");
}

void Menu_Handler::Btn_ExitClick() {
    play_click();
    tf::Engine::current().app().quit();
}

void Menu_Handler::Btn_PlayOnClick() {
    play_click();
    // Set at once, so the page number already reads as the menu during the 0.5 s before Menu_In
    // sets it again.
    mi_PageCount = 1;
    transition(Canvas_Exit, "Exit_Out", "Menu_In");
}

void Menu_Handler::Btn_SoundClick() {
    play_click();
}

// The names given to invoke and transition are plain strings that match the ops registered here,
// so renaming a page method means changing both places.
TF_REGISTER(Menu_Handler) {
    r.op("Menu_In", &Menu_Handler::Menu_In);
    r.op("Menu_Out", &Menu_Handler::Menu_Out);
    r.op("Settings_In", &Menu_Handler::Settings_In);
    r.op("Setting_Out", &Menu_Handler::Setting_Out);
    r.op("Disable_Credits", &Menu_Handler::Disable_Credits);
    r.op("Store_In", &Menu_Handler::Store_In);
    r.op("Store_Out", &Menu_Handler::Store_Out);
    r.op("Shop_In", &Menu_Handler::Shop_In);
    r.op("Shop_Out", &Menu_Handler::Shop_Out);
    r.op("ThemeSel_In", &Menu_Handler::ThemeSel_In);
    r.op("ThemeSel_Out", &Menu_Handler::ThemeSel_Out);
    r.op("Theme1Levels_In", &Menu_Handler::Theme1Levels_In);
    r.op("Theme1Levels_Out", &Menu_Handler::Theme1Levels_Out);
    r.op("Theme2Levels_In", &Menu_Handler::Theme2Levels_In);
    r.op("Theme2Levels_Out", &Menu_Handler::Theme2Levels_Out);
    r.op("Exit_In", &Menu_Handler::Exit_In);
    r.op("Exit_Out", &Menu_Handler::Exit_Out);
    r.op("Btn_PlayClick", &Menu_Handler::Btn_PlayClick);
    r.op("Btn_SettingsClick", &Menu_Handler::Btn_SettingsClick);
    r.op("Btn_StoreClick", &Menu_Handler::Btn_StoreClick);
    r.op("Btn_SetHomeClick", &Menu_Handler::Btn_SetHomeClick);
    r.op("Btn_StoreHomeClick", &Menu_Handler::Btn_StoreHomeClick);
    r.op("Btn_ShopClick", &Menu_Handler::Btn_ShopClick);
    r.op("Btn_ShopBackClick", &Menu_Handler::Btn_ShopBackClick);
    r.op("Btn_TSHomeClick", &Menu_Handler::Btn_TSHomeClick);
    r.op("Btn_ThemeClick", &Menu_Handler::Btn_ThemeClick);
    r.op("Btn_LSPlayClick", &Menu_Handler::Btn_LSPlayClick);
    r.op("Btn_BackLSClick", &Menu_Handler::Btn_BackLSClick);
    r.op("Btn_LSHomeClick", &Menu_Handler::Btn_LSHomeClick);
    r.op("Btn_ExitClick", &Menu_Handler::Btn_ExitClick);
    r.op("Btn_PlayOnClick", &Menu_Handler::Btn_PlayOnClick);
    r.op("Btn_SoundClick", &Menu_Handler::Btn_SoundClick);
    r.field("_instance", &Menu_Handler::_instance);
    r.field("Is_FromLC", &Menu_Handler::Is_FromLC);
    r.field("Is_FromGS", &Menu_Handler::Is_FromGS);
    r.field("Is_FromGunBack", &Menu_Handler::Is_FromGunBack);
    r.field("Canvas_Menu", &Menu_Handler::Canvas_Menu);
    r.field("Canvas_Settings", &Menu_Handler::Canvas_Settings);
    r.field("Canvas_Store", &Menu_Handler::Canvas_Store);
    r.field("Canvas_ThemeSel", &Menu_Handler::Canvas_ThemeSel);
    r.field("Canvas_Theme1Levels", &Menu_Handler::Canvas_Theme1Levels);
    r.field("Canvas_Theme2Levels", &Menu_Handler::Canvas_Theme2Levels);
    r.field("Canvas_Shop", &Menu_Handler::Canvas_Shop);
    r.field("Canvas_DB", &Menu_Handler::Canvas_DB);
    r.field("Canvas_Exit", &Menu_Handler::Canvas_Exit);
    r.field("Levels_sel", &Menu_Handler::Levels_sel);
    r.field("Store_TotalCash", &Menu_Handler::Store_TotalCash);
    r.field("TotalCash", &Menu_Handler::TotalCash);
    r.field("Obj_Credits", &Menu_Handler::Obj_Credits);
    r.field("m_Theme1Levels", &Menu_Handler::m_Theme1Levels);
    r.field("m_Theme2Levels", &Menu_Handler::m_Theme2Levels);
    r.field("mi_PageCount", &Menu_Handler::mi_PageCount);
    r.field("im_Lock", &Menu_Handler::im_Lock);
    r.field("Is_Theme1In", &Menu_Handler::Is_Theme1In);
    r.field("Is_Theme2In", &Menu_Handler::Is_Theme2In);
    r.field("Canvas_Sound", &Menu_Handler::Canvas_Sound);
}
