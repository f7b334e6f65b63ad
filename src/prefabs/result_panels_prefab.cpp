#include "prefabs/result_panels_prefab.hpp"

#include <string>

#include "engine/render/picture.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "hunt/fail_scratch_picture.hpp"
#include "hunt/ui_handler.hpp"
#include "prefabs/ui_builders.hpp"

namespace prefabs {
namespace {

// A panel canvas above the HUD with a dark backdrop and a title; UI_Handler hides it at start.
ButtonAnims& result_panel(const std::string& name, const std::string& title, int sort_order) {
    tf::GameObject& canvas = ui::page(name, sort_order, true);
    auto* anims = canvas.add_component<ButtonAnims>();
    ui::panel(canvas.transform(), "Backdrop", {0, 0}, {1280, 720}, tf::Color(0, 0, 0, 0.6f));
    ui::text(canvas.transform(), "Title", title, {0, 260}, {900, 80}, 54);
    return *anims;
}

tf::Text& line(ButtonAnims& panel, const std::string& name, const std::string& label, float y) {
    ui::text(panel.transform(), name + "_Label", label, {-160, y}, {360, 50}, 30);
    return ui::text(panel.transform(), name, "0", {200, y}, {240, 50}, 30);
}

} // namespace

UI_Handler& build_result_panels() {
    auto& root = tf::GameObject::create("UI_Handler");
    auto* ui = root.add_component<UI_Handler>();

    ButtonAnims& lc = result_panel("Canvas_LC", "Level Complete", 10);
    ui->Canvas_LC = &lc;
    ui->Text_ObjectiveReward = &line(lc, "Text_ObjectiveReward", "Objective", 140);
    ui->Text_HeadShotReward = &line(lc, "Text_HeadShotReward", "Head shots", 80);
    ui->Text_BodyShotReward = &line(lc, "Text_BodyShotReward", "Body shots", 20);
    ui->Text_TotalReward = &line(lc, "Text_TotalReward", "Total", -50);
    ui::button(lc.transform(), "Btn_Next", "Next", {300, -220}, {220, 80}, ui, "Btn_NextLevClick");
    ui::button(lc.transform(), "Btn_Home", "Home", {-300, -220}, {220, 80}, ui, "Btn_HomeClick");
    ui::button(lc.transform(), "Btn_Retry", "Retry", {0, -220}, {220, 80}, ui, "Btn_RetryClick");

    ButtonAnims& lf = result_panel("Canvas_LF", "Level Failed", 11);
    ui->Canvas_LF = &lf;
    // The attack's scratch across the panel, behind its texts (a red band until the picture exists).
    tf::Image& scratch =
        ui::panel(lf.transform(), "Fail_Scratch", {0, 120}, {1280, 480}, tf::Color(0.6f, 0, 0, 0.3f));
    scratch.raycast_target = false;
    scratch.transform().set_sibling_index(1);
    if (tf::SpriteRef s = fail_scratch_picture(tf::Engine::current()))
        scratch.sprite = s, scratch.color = tf::Color::white();
    ui->Text_ObjectiveRewardLF = &line(lf, "Text_ObjectiveRewardLF", "Consolation", 140);
    ui->Text_HeadShotRewardLF = &line(lf, "Text_HeadShotRewardLF", "Head shots", 80);
    ui->Text_BodyShotRewardLF = &line(lf, "Text_BodyShotRewardLF", "Body shots", 20);
    ui->Text_TotalRewardLF = &line(lf, "Text_TotalRewardLF", "Total", -50);
    ui::button(lf.transform(), "Btn_Home", "Home", {-200, -220}, {220, 80}, ui, "Btn_LFHomeClick");
    ui::button(lf.transform(), "Btn_Retry", "Retry", {200, -220}, {220, 80}, ui, "Btn_RetryClick");

    ButtonAnims& pause = result_panel("Canvas_Pause", "Paused", 12);
    ui->Canvas_Pause = &pause;
    ui::button(pause.transform(), "Btn_Resume", "Resume", {0, 40}, {260, 80}, ui, "Btn_ResumeClick");
    ui::button(pause.transform(), "Btn_Home", "Home", {-200, -100}, {220, 80}, ui, "Btn_PauseHomeClick");
    ui::button(pause.transform(), "Btn_Retry", "Retry", {200, -100}, {220, 80}, ui, "Btn_PRetry");

    ButtonAnims& life = result_panel("Canvas_Life", "Out of time: one more chance?", 13);
    ui->Canvas_Life = &life;
    ui::button(life.transform(), "Btn_Continue", "Continue", {0, 0}, {300, 90}, ui, "OnBtn_Click",
               tf::Arg{std::string("Continue")});
    ui::button(life.transform(), "Btn_Close", "No thanks", {0, -140}, {260, 70}, ui, "OnBtn_Click",
               tf::Arg{std::string("Close")});

    ButtonAnims& exit = result_panel("Canvas_ExitInGame", "Leave the hunt?", 14);
    ui->Canvas_ExitInGame = &exit;

    tf::GameObject& cash = ui::page("Canvas_Cash", 15, true);
    ui->Text_TotalGainCash =
        &ui::text(cash.transform(), "Text_TotalGainCash", "0", {520, 320}, {220, 50}, 30);
    return *ui;
}

} // namespace prefabs
