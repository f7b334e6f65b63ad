#pragma once
// Menu_Handler: the menu scene's page machine, the level locks of the two themes and the hand-over
// to the gun screen.
//
//   creation       _instance := this; Unlocked_Levels := 1 when absent; Unlocked_Levels1 := 1 when
//                  absent and theme 1 is complete (15)
//   start          opens the page the caller asked for through the run-wide flags: Is_FromLC /
//                  Is_FromGunBack -> the theme-1 level page, the theme selection or the theme-2
//                  level page; Is_FromGS -> the shop; otherwise the main menu (with the daily bonus
//                  panel when one is due)
//   pages          <Page>_In (mi_PageCount, canvas on, entry animations) and <Page>_Out (canvas
//                  off), run as delayed calls by name
//   buttons        every click plays Sound_Button, then animates the page left out, hides it after
//                  0.3 s and shows the next at 0.5 s (nothing cancels a transition)
//   Btn_LSPlayClick  the level under the carousel, when unlocked, goes through the loading screen
//                  to the gun screen
//
// The sound settings' own canvas (Canvas_Sound, persistent, when the scene has one) is shown with
// the settings page and hidden with it.
//
// Page numbers: Exit 0, Menu 1, Settings 2, Store 3, Shop 4, ThemeSel 5, Theme1Levels 6,
// Theme2Levels 7. The carousel page stays within 0..14 and the level within 1..15, also when a
// finished theme stores 16.

#include <string>

#include "engine/scene/component.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui_motion/button_anims.hpp"

class Menu_Handler : public tf::Component {
    TF_COMPONENT(Menu_Handler, tf::Component)
public:
    static constexpr int LevelsPerTheme = 15;
    static constexpr float OutDelay = 0.3f;
    static constexpr float InDelay = 0.5f;

    void awake() override;
    void start() override;

    // Pages
    void Menu_In();
    void Menu_Out();
    void Settings_In();
    void Setting_Out();
    void Disable_Credits();
    void Store_In();
    void Store_Out();
    void Shop_In();
    void Shop_Out();
    void ThemeSel_In();
    void ThemeSel_Out();
    void Theme1Levels_In();
    void Theme1Levels_Out();
    void Theme2Levels_In();
    void Theme2Levels_Out();
    void Exit_In();
    void Exit_Out();

    // Buttons
    void Btn_PlayClick();
    void Btn_SettingsClick();
    void Btn_StoreClick();
    void Btn_SetHomeClick();
    void Btn_StoreHomeClick();
    void Btn_ShopClick();
    void Btn_ShopBackClick();
    void Btn_TSHomeClick();
    void Btn_ThemeClick(int num);
    void Btn_LSPlayClick();
    void Btn_BackLSClick();
    void Btn_LSHomeClick();
    void Btn_ExitClick();
    void Btn_PlayOnClick();
    void Btn_SoundClick();

    static tf::Ref<Menu_Handler> _instance;
    static bool Is_FromLC;
    static bool Is_FromGS;
    static bool Is_FromGunBack;

    tf::Ref<ButtonAnims> Canvas_Menu;
    tf::Ref<ButtonAnims> Canvas_Settings;
    tf::Ref<ButtonAnims> Canvas_Store;
    tf::Ref<ButtonAnims> Canvas_ThemeSel;
    tf::Ref<ButtonAnims> Canvas_Theme1Levels;
    tf::Ref<ButtonAnims> Canvas_Theme2Levels;
    tf::Ref<ButtonAnims> Canvas_Shop;
    tf::Ref<ButtonAnims> Canvas_DB;
    tf::Ref<ButtonAnims> Canvas_Exit;
    int Levels_sel = 0;
    tf::Ref<tf::Text> Store_TotalCash;
    int TotalCash = 0;
    tf::Ref<tf::GameObject> Obj_Credits;
    tf::Ref<tf::GameObject> m_Theme1Levels;
    tf::Ref<tf::GameObject> m_Theme2Levels;
    int mi_PageCount = 0;
    tf::Ref<tf::Image> im_Lock;
    bool Is_Theme1In = false;
    bool Is_Theme2In = false;
    tf::Ref<tf::Canvas> Canvas_Sound;

private:
    void show(const tf::Ref<ButtonAnims>& page, int count);
    static void hide(const tf::Ref<ButtonAnims>& page);
    /// Hides the canvases of every page but the level pages.
    void hide_seven();
    /// Reverses `leaving`, then `out` after 0.3 s and `in` after 0.5 s.
    void transition(const tf::Ref<ButtonAnims>& leaving, const char* out, const char* in);
    void open_from_level_or_gun_back();
    void open_plain();
    static void play_click();
    static void stop_all_sounds();
    static void set_carousel_page(int unlocked);
};
