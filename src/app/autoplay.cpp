#include "app/autoplay.hpp"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "aiming/swipe_control.hpp"
#include "aiming/zoom_slider.hpp"
#include "app/controls.hpp"
#include "creatures/dinos_controller.hpp"
#include "creatures/enemy_details.hpp"
#include "creatures/ptera_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/slider.hpp"
#include "hunt/game_manager.hpp"
#include "hunt/generic_shooter.hpp"
#include "hunt/help_handler.hpp"
#include "hunt/level_info.hpp"
#include "hunt/ui_handler.hpp"
#include "menus/daily_bonus_ui_handler.hpp"
#include "menus/gun_sel_handler.hpp"
#include "menus/menu_handler.hpp"
#include "state/my_game_prefs.hpp"
#include "ui_motion/button_anims.hpp"

namespace tf::app {
namespace {

constexpr const char* kThemeScenes[] = {"", "1_Forest_Theme", "2_Desert_Theme"};
constexpr const char* kThemeNames[] = {"", "forest", "desert"};
// Menu pages (Menu_Handler): the main menu, the shop, the theme selection, the two level pages.
constexpr int kMenuPage = 1, kShopPage = 4, kThemePage = 5, kTheme1Page = 6, kTheme2Page = 7;
/// The gun that rewarded videos unlock (index from 0); coins do not buy it.
constexpr int kVideoGun = 2;
/// Game seconds a menu or gun-screen step may take before the bot gives up on the level.
constexpr double kNavigateSeconds = 60;
/// Game seconds a hunt may take beyond its time limit and extra life.
constexpr double kHuntMarginSeconds = 60;

std::string scene_name() {
    return scene_manager().active_scene().name();
}

bool panel_shown(const Ref<ButtonAnims>& panel) {
    if (!panel) return false;
    auto* canvas = panel->get_component<Canvas>();
    return canvas && canvas->enabled() && panel->game_object().active_in_hierarchy();
}

/// A creature still worth a shot: active and not dead by whichever controller drives it.
bool alive(GameObject& go) {
    if (!go.active_in_hierarchy()) return false;
    if (auto* d = go.get_component<Dinos_Controller>()) return !d->is_dead();
    if (auto* p = go.get_component<Ptera_Controller>()) return !p->is_dead();
    if (auto* e = go.get_component<EnemyDetails>()) return !e->Is_Dead;
    return true;
}

bool gun_owned(int index) {
    return prefs().get_string(MyGamePrefs::UnlckGuns_Sniper[static_cast<size_t>(index)]) == "true";
}

} // namespace

std::vector<LevelRef> campaign_levels() {
    std::vector<LevelRef> all;
    for (int theme = 1; theme <= 2; ++theme)
        for (int level = 1; level <= Menu_Handler::LevelsPerTheme; ++level)
            all.push_back({theme, level});
    return all;
}

/// One run of the bot: frame stepping with its own game clock, and the steps a player takes.
struct Autoplay::Impl {
    double dt;
    std::function<void()>& frame_fn;
    double now = 0;       ///< game seconds the bot has run
    std::string why;      ///< what stopped the current level, when it did not end on a panel
    double next_shot = 0; ///< the bot's clock at which it may press the fire button again
    int loads = 0;        ///< scenes loaded since the bot started

    void frame() {
        frame_fn();
        now += dt;
    }
    void wait(double seconds) {
        for (double end = now + seconds; now < end;)
            frame();
    }
    /// Runs frames until `cond` holds; false at the limit.
    template <class F> bool until(F cond, double seconds) {
        for (double end = now + seconds; !cond(); frame())
            if (now >= end) return false;
        return true;
    }
    /// Clicks the control bound to `op` as soon as it can be pressed; false at the limit.
    bool click(const std::string& op, double seconds = 5) {
        std::optional<std::string> last;
        bool ok = until([&] { return !(last = press_control(op, true, true)); }, seconds);
        if (!ok) {
            why = *last;
            log_debug("autoplay: {} at {:.2f} s", why, now);
            return false;
        }
        frame();
        frame();
        return true;
    }
    bool in_scene(const std::string& name, double seconds) {
        if (until([&] { return scene_name() == name; }, seconds)) return true;
        why = "the scene " + name + " did not load (still in " + scene_name() + ")";
        return false;
    }

    // ---- the menu ----------------------------------------------------------------------------------

    /// Leaves a result panel of a level for the menu: the level list when the next level is of the
    /// same theme, else home.
    bool leave_level(const LevelRef& next) {
        UI_Handler* ui = UI_Handler::_instance.get();
        GameManager* gm = GameManager::myScript.get();
        if (!ui || !gm) return true;
        if (panel_shown(ui->Canvas_LC))
            return click(gm->_selectedTheme == next.theme ? "UI_Handler.Btn_NextLevClick"
                                                          : "UI_Handler.Btn_HomeClick");
        if (panel_shown(ui->Canvas_LF)) return click("UI_Handler.Btn_LFHomeClick");
        return true;
    }

    /// From the menu scene, whatever page is open, to the gun screen with `level` chosen.
    bool to_gun_screen(const LevelRef& level) {
        if (!in_scene("Menu", 30)) return false;
        if (!until([] { return Menu_Handler::_instance.get() != nullptr; }, 5)) {
            why = "the menu has no Menu_Handler";
            return false;
        }
        const double end = now + kNavigateSeconds;
        while (scene_name() == "Menu") {
            if (now >= end) {
                why = "the menu did not lead to the level";
                return false;
            }
            Menu_Handler& menu = *Menu_Handler::_instance;
            // The bonus panel stays on its canvas after the claim; its animator is off then.
            if (panel_shown(menu.Canvas_DB) && menu.Canvas_DB->enabled()) {
                claim_daily_bonus();
                continue;
            }
            const int page = menu.mi_PageCount;
            log_debug("autoplay: menu page {} at {:.2f} s", page, now);
            if (page == kMenuPage) {
                turn_page("Menu_Handler.Btn_PlayClick");
            } else if (page == kShopPage) {
                turn_page("Menu_Handler.Btn_ShopBackClick");
            } else if (page == kThemePage) {
                turn_page("Menu_Handler.Btn_ThemeClick(" + std::to_string(level.theme) + ")");
                if (Menu_Handler::_instance && Menu_Handler::_instance->mi_PageCount == kThemePage) {
                    why = std::string(kThemeNames[level.theme]) + " is locked";
                    return false;
                }
            } else if (page == kTheme1Page || page == kTheme2Page) {
                if (page - kTheme1Page + 1 != level.theme) {
                    turn_page("Menu_Handler.Btn_BackLSClick");
                    continue;
                }
                return choose_level(level);
            } else {
                // Settings, store and the exit question all have a way home.
                for (const char* op : {"Menu_Handler.Btn_SetHomeClick", "Menu_Handler.Btn_StoreHomeClick",
                                       "Menu_Handler.Btn_PlayOnClick"})
                    if (!press_control(op, true, true)) break;
                wait(1);
            }
        }
        return true;
    }

    /// Clicks a page's button and waits out the page transition (out at 0.3 s, in at 0.5 s).
    void turn_page(const std::string& op) {
        if (!click(op, 3)) return;
        wait(Menu_Handler::InDelay + 0.3);
    }

    void claim_daily_bonus() {
        auto* bonus = GameObject::find_object_of_type<DailyBonusUIHandler>();
        const int day = bonus ? std::clamp(bonus->mi_dayCount, 1, 8) : 1;
        if (click("DailyBonusUIHandler.Claim(" + std::to_string(day) + ")", 3)) {
            wait(0.5);
        } else {
            log_info("autoplay: the daily bonus could not be claimed: {}", why);
            wait(0.5);
        }
    }

    /// On the theme's level page: the carousel to the level's card, then Play.
    bool choose_level(const LevelRef& level) {
        // The carousel sets itself up 0.2 s after it starts; the page is set through its own
        // control after that and the card glides there.
        wait(0.4);
        SwipeControl* carousel = SwipeControl::mee.get();
        if (!carousel) {
            why = "the level page has no carousel";
            return false;
        }
        carousel->currentValue = level.level - 1;
        wait(0.5);
        if (!click("Menu_Handler.Btn_LSPlayClick")) return false;
        frame();
        if (scene_name() == "Menu" && !scene_manager().switch_pending() &&
            !until([] { return scene_name() != "Menu"; }, 1)) {
            why = std::string(kThemeNames[level.theme]) + " " + std::to_string(level.level) + " is locked";
            return false;
        }
        return true;
    }

    // ---- the gun screen ----------------------------------------------------------------------------

    /// The best gun owned or affordable: bought when needed, then selected.
    bool choose_gun(const LevelRef& level) {
        if (!in_scene("Gun_Selection", 30)) return false;
        if (!until([] { return GunSel_Handler::_instance.get() != nullptr; }, 5)) {
            why = "the gun screen has no GunSel_Handler";
            return false;
        }
        frame();
        frame();
        GunSel_Handler& guns = *GunSel_Handler::_instance;
        const int balance = prefs().get_int(MyGamePrefs::TotalScore);
        const int count =
            static_cast<int>(std::min(guns.GunCost.size(), MyGamePrefs::UnlckGuns_Sniper.size()));
        int best = 0;
        for (int i = count - 1; i >= 0; --i)
            if (gun_owned(i) || (i != kVideoGun && guns.GunCost[static_cast<size_t>(i)] <= balance)) {
                best = i;
                break;
            }
        for (int guard = 0; guns.mi_Gunindex != best && guard < 2 * count; ++guard)
            if (!click(guns.mi_Gunindex < best ? "GunSel_Handler.Btn_NextGun" : "GunSel_Handler.Btn_PrevGun"))
                return false;
        if (!gun_owned(best)) {
            if (!click("GunSel_Handler.Btn_SelectGun")) return false;
            log_info("autoplay: bought gun {} for {}", best + 1, guns.GunCost[static_cast<size_t>(best)]);
        }
        if (!click("GunSel_Handler.Btn_SelectGun")) return false;
        return in_scene(kThemeScenes[level.theme], 30);
    }

    // ---- the hunt ----------------------------------------------------------------------------------

    enum class Result { Won, Lost, Stuck };

    Result hunt() {
        if (!until([] { return GameManager::myScript.get() != nullptr; }, 5)) {
            why = "the level has no GameManager";
            return Result::Stuck;
        }
        frame();
        if (!click("GameManager.Btn_HuntClick", 10)) return Result::Stuck;
        GameManager& gm = *GameManager::myScript;
        const int index = gm.Selected_Level - 1;
        const double limit = (index >= 0 && index < static_cast<int>(gm.Level_Time.size())
                                  ? gm.Level_Time[static_cast<size_t>(index)]
                                  : 300) +
                             UI_Handler::ExtraLifeSeconds + kHuntMarginSeconds;
        next_shot = now + 1; // the ready clip plays first
        const double end = now + limit;
        while (now < end) {
            GameManager* g = GameManager::myScript.get();
            UI_Handler* ui = UI_Handler::_instance.get();
            if (!g || !ui) break;
            if (g->m_CurrentGameState == GameManager::GameState::Level_Complete) {
                until([&] { return panel_shown(ui->Canvas_LC); }, 8);
                return Result::Won;
            }
            if (g->m_CurrentGameState == GameManager::GameState::Level_Fail) {
                until([&] { return panel_shown(ui->Canvas_LF); }, 8);
                return Result::Lost;
            }
            if (panel_shown(ui->Canvas_Life)) {
                click("UI_Handler.OnBtn_Click(Continue)", 2);
                continue;
            }
            if (g->tutorial_level() && tutorial_step()) continue;
            if (now >= next_shot) shoot();
            frame();
        }
        why = "the hunt did not end";
        return Result::Stuck;
    }

    /// One step of the tutorial while it waits for the player: the swipe (a drag across the
    /// screen), the target sheet, the zoom slider to its top. False once it waits for the shot.
    bool tutorial_step() {
        Help_Handler* help = Help_Handler::_instance.get();
        if (!help || !help->game_object().active_in_hierarchy()) return false;
        if (!Help_Handler::Is_SwipeDone) {
            // Down, 40 pixels to the right over four frames, up.
            Pointer p;
            const Vector2 from{640, 420};
            if (!p.down(from)) return false;
            frame();
            for (int i = 1; i <= 4; ++i) {
                p.move(from + Vector2{10.0f * static_cast<float>(i), 0});
                frame();
            }
            p.up(from + Vector2{40, 0});
            frame();
            return true;
        }
        if (!Help_Handler::Is_MapDone) {
            click("PlayAreaManager.Btn_TargetClick", 0.5);
            return true;
        }
        if (!Help_Handler::Is_FireDone) {
            ZoomSlider* zoom = ZoomSlider::myScript.get();
            if (zoom && zoom->MySlider) zoom->MySlider->set_value(zoom->MySlider->max_value());
            frame();
            return true;
        }
        return false;
    }

    /// Aims at the nearest living creature's head (else its body) and presses and releases the
    /// fire button when the centre ray meets it.
    void shoot() {
        genericShooter* gun = genericShooter::myScript.get();
        Camera* cam = Camera::main();
        Level_Info* info = Level_Info::_instance.get();
        if (!gun || !gun->is_active_and_enabled() || gun->isreloading || !cam || !info) return;
        std::vector<GameObject*> living;
        for (const Ref<GameObject>& t : info->Targets)
            if (GameObject* go = t.get(); go && alive(*go)) living.push_back(go);
        const Vector3 eye = cam->transform().position();
        std::sort(living.begin(), living.end(), [&](GameObject* a, GameObject* b) {
            return (a->transform().position() - eye).sqr_magnitude() <
                   (b->transform().position() - eye).sqr_magnitude();
        });
        for (GameObject* go : living)
            for (const char* part : {"head", "body", ""}) {
                Collider* c = aim_collider(*go, part);
                if (!c || aim_main_camera_at(*c)) continue;
                if (press_control("PlayAreaManager.Btn_FireClick(true)", true, false)) return;
                frame();
                press_control("PlayAreaManager.Btn_FireClick(true)", false, true);
                next_shot = now + std::max(0.25, static_cast<double>(gun->DelayForShoot) + 0.05);
                return;
            }
        next_shot = now + 0.2;
    }

    /// Leaves a lost level's panel through its retry button and waits for the level again.
    bool retry(const LevelRef& level) {
        UI_Handler* ui = UI_Handler::_instance.get();
        if (!ui || !panel_shown(ui->Canvas_LF)) return false;
        const int before = loads;
        if (!click("UI_Handler.Btn_RetryClick")) return false;
        if (!until([&] { return loads > before && scene_name() == kThemeScenes[level.theme]; }, 30)) {
            why = "the retry did not load the level again";
            return false;
        }
        return true;
    }
};

Autoplay::Autoplay(double dt, std::function<void()> frame, std::ostream& out)
    : dt_(dt), frame_(std::move(frame)), out_(out) {}

int Autoplay::run(const std::vector<LevelRef>& levels) {
    Impl bot{dt_, frame_, 0, {}, 0, 0};
    const int listener = scene_manager().on_scene_loaded([&bot](Scene&) { ++bot.loads; });
    int won = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelRef& level = levels[i];
        const std::string name = std::string(kThemeNames[level.theme]) + " " + std::to_string(level.level);
        bot.why.clear();
        int coins_before = 0;
        Impl::Result result = Impl::Result::Stuck;
        if (bot.leave_level(level) && bot.to_gun_screen(level) && bot.choose_gun(level)) {
            coins_before = prefs().get_int(MyGamePrefs::TotalScore);
            result = bot.hunt();
            if (result == Impl::Result::Lost) {
                out_ << "autoplay: " << name << " lost, retrying" << std::endl;
                if (bot.retry(level)) result = bot.hunt();
            }
        }
        if (result == Impl::Result::Won) {
            // The complete panel counts the coins up and pays them when it ends.
            const int before = coins_before;
            bot.wait(3);
            ++won;
            out_ << "autoplay: " << name << " won, " << prefs().get_int(MyGamePrefs::TotalScore) - before
                 << " coins" << std::endl;
        } else if (result == Impl::Result::Lost) {
            out_ << "autoplay: " << name << " lost" << std::endl;
        } else {
            out_ << "autoplay: " << name << " not played: " << bot.why << std::endl;
        }
    }
    scene_manager().remove_scene_listener(listener);
    seconds_played_ = bot.now;
    out_ << "autoplay: " << won << " of " << levels.size() << " levels won" << std::endl;
    return won == static_cast<int>(levels.size()) ? 0 : 1;
}

} // namespace tf::app
