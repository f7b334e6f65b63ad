/*
 * Builds the level's overlay canvases and stores pointers to their parts in one UI_Handler, which
 * the buttons call back by operation name. The handler is made first because each button needs it
 * as a target. Titles and labels start empty and are tied to language keys through hunt::bind,
 * while amounts start at "0" and stay reachable through the stored pointers.
 */
#include "prefabs/result_panels_prefab.hpp"

#include <string>
#include <string_view>

#include "engine/render/picture.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "hunt/hunt_texts.hpp"
#include "hunt/ui_handler.hpp"
#include "prefabs/ui_builders.hpp"

namespace prefabs {
namespace {

// A panel canvas above the HUD with a dark backdrop and a title (the language key `title`);
// UI_Handler hides it at start.
ButtonAnims& result_panel(const std::string& name, std::string_view title, int sort_order) {
    tf::GameObject& canvas = ui::page(name, sort_order, true);
    auto* anims = canvas.add_component<ButtonAnims>();
    // Added first, so it lies behind the title and whatever the caller adds afterwards.
    ui::panel(canvas.transform(), "Backdrop", {0, 0}, {1280, 720}, tf::Color(0, 0, 0, 0.6f));
    hunt::bind(ui::text(canvas.transform(), "Title", "", {0, 260}, {900, 80}, 54), title);
    return *anims;
}

// Adds one reward row at height y: a language-bound label on the left and a value text on the
// right. Only the value is returned, since that is what the caller stores in the handler; the
// label object has the same name with "_Label" added.
tf::Text& line(ButtonAnims& panel, const std::string& name, std::string_view label, float y) {
    hunt::bind(ui::text(panel.transform(), name + "_Label", "", {-160, y}, {360, 50}, 30), label);
    return ui::text(panel.transform(), name, "0", {200, y}, {240, 50}, 30);
}

// A button whose label is the language key `label`.
tf::Button& button(tf::Transform& parent, const std::string& name, std::string_view label, tf::Vector2 pos,
                   tf::Vector2 size, UI_Handler* ui, const std::string& op, const tf::Arg& arg = {}) {
    return hunt::bind(ui::button(parent, name, "", pos, size, ui, op, arg), label);
}

} // namespace

UI_Handler& build_result_panels() {
    auto& root = tf::GameObject::create("UI_Handler");
    auto* ui = root.add_component<UI_Handler>();

    // Sort orders run from 10 to 14 across the five panels, so each has a fixed place if two are
    // open together.
    ButtonAnims& lc = result_panel("Canvas_LC", "HuntLevelComplete", 10);
    ui->Canvas_LC = &lc;
    ui->Text_ObjectiveReward = &line(lc, "Text_ObjectiveReward", "HuntObjectiveReward", 140);
    ui->Text_HeadShotReward = &line(lc, "Text_HeadShotReward", "HuntHeadShots", 80);
    ui->Text_BodyShotReward = &line(lc, "Text_BodyShotReward", "HuntBodyShots", 20);
    ui->Text_TotalReward = &line(lc, "Text_TotalReward", "HuntTotal", -50);
    button(lc.transform(), "Btn_Next", "HuntNext", {300, -220}, {220, 80}, ui, "Btn_NextLevClick");
    button(lc.transform(), "Btn_Home", "HuntHome", {-300, -220}, {220, 80}, ui, "Btn_HomeClick");
    button(lc.transform(), "Btn_Retry", "HuntRetry", {0, -220}, {220, 80}, ui, "Btn_RetryClick");

    ButtonAnims& lf = result_panel("Canvas_LF", "HuntLevelFailed", 11);
    ui->Canvas_LF = &lf;
    // The attack's scratch across the panel, behind its texts (a red band without the picture).
    tf::Image& scratch =
        ui::panel(lf.transform(), "Fail_Scratch", {0, 120}, {1280, 480}, tf::Color(0.6f, 0, 0, 0.3f));
    scratch.raycast_target = false;
    // Backdrop has index 0 and Title 1 at this point; moving the scratch to 1 pushes Title to 2.
    // The reward rows and buttons are created afterwards and so also follow it.
    scratch.transform().set_sibling_index(1);
    ui::picture(scratch, "ui/FailScratch");
    ui->Text_ObjectiveRewardLF = &line(lf, "Text_ObjectiveRewardLF", "HuntConsolation", 140);
    ui->Text_HeadShotRewardLF = &line(lf, "Text_HeadShotRewardLF", "HuntHeadShots", 80);
    ui->Text_BodyShotRewardLF = &line(lf, "Text_BodyShotRewardLF", "HuntBodyShots", 20);
    ui->Text_TotalRewardLF = &line(lf, "Text_TotalRewardLF", "HuntTotal", -50);
    // Home has an operation of its own on this panel, while retry shares Btn_RetryClick with the
    // level-complete panel.
    button(lf.transform(), "Btn_Home", "HuntHome", {-200, -220}, {220, 80}, ui, "Btn_LFHomeClick");
    button(lf.transform(), "Btn_Retry", "HuntRetry", {200, -220}, {220, 80}, ui, "Btn_RetryClick");

    ButtonAnims& pause = result_panel("Canvas_Pause", "HuntPaused", 12);
    ui->Canvas_Pause = &pause;
    button(pause.transform(), "Btn_Resume", "HuntResume", {0, 40}, {260, 80}, ui, "Btn_ResumeClick");
    button(pause.transform(), "Btn_Home", "HuntHome", {-200, -100}, {220, 80}, ui, "Btn_PauseHomeClick");
    button(pause.transform(), "Btn_Retry", "HuntRetry", {200, -100}, {220, 80}, ui, "Btn_PRetry");

    ButtonAnims& life = result_panel("Canvas_Life", "HuntOutOfTime", 13);
    ui->Canvas_Life = &life;
    // Both buttons of this panel call OnBtn_Click; the string argument is what tells them apart.
    button(life.transform(), "Btn_Continue", "HuntContinue", {0, 0}, {300, 90}, ui, "OnBtn_Click",
           tf::Arg{std::string("Continue")});
    button(life.transform(), "Btn_Close", "HuntNoThanks", {0, -140}, {260, 70}, ui, "OnBtn_Click",
           tf::Arg{std::string("Close")});

    ButtonAnims& exit = result_panel("Canvas_ExitInGame", "HuntLeave", 14);
    ui->Canvas_ExitInGame = &exit;

    // The balance has its own canvas at order 15, one above the highest panel, so it is not tied
    // to a single panel being shown.
    tf::GameObject& cash = ui::page("Canvas_Cash", 15, true);
    ui->Text_TotalGainCash =
        &ui::text(cash.transform(), "Text_TotalGainCash", "0", {330, 320}, {220, 50}, 30);
    return *ui;
}

} // namespace prefabs
