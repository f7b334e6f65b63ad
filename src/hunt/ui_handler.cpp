/*
 * Ends or interrupts a level and pays its coins. A result call records the outcome and shows its
 * panel; 0.2 s later the matching properties step works out the totals, fills the lines and starts
 * a count-up that ends in pay(). Leaving a result panel also goes through pay(), so result_,
 * totals_ready_ and paid_ together make sure that the coins are worked out in time and added once.
 * The timer opens the extra-life panel, whose answer either fails the level or restarts the clock.
 * GameManager::myScript has to be set before start() runs.
 */
#include "hunt/ui_handler.hpp"

#include "aiming/aiming_camera.hpp"
#include "audio/sound_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "hunt/game_manager.hpp"
#include "hunt/timer_script.hpp"
#include "menus/menu_handler.hpp"
#include "services/achievement_unlocker.hpp"
#include "services/ads_manager.hpp"
#include "state/my_game_prefs.hpp"
#include "state/scene_requests.hpp"

tf::Ref<UI_Handler> UI_Handler::_instance;

namespace {

using State = GameManager::GameState;

// Takes a pointer to member, so the source is read only after the instance is known to exist;
// without a sound manager the call does nothing.
void play(tf::Ref<tf::AudioSource> Sound_Manager::*source) {
    if (Sound_Manager::_instance) (Sound_Manager::_instance.get()->*source)->Play();
}

void play_click() {
    play(&Sound_Manager::Sound_Button);
}

// Switches the Canvas component and leaves the panel's object active. The object needs a Canvas
// beside its ButtonAnims.
void set_canvas(const tf::Ref<ButtonAnims>& panel, bool on) {
    tf::Ref<tf::Canvas>(panel->get_component<tf::Canvas>())->set_enabled(on);
}

void show(const tf::Ref<ButtonAnims>& panel) {
    set_canvas(panel, true);
    panel->CallAllAnims();
}

void hide(const tf::Ref<ButtonAnims>& panel) {
    panel->ReverseAll();
    set_canvas(panel, false);
}

void set_number(const tf::Ref<tf::Text>& text, int value) {
    text->text = std::to_string(value);
}

// For use only while the level's GameManager exists, as the reference is taken without a check.
GameManager& manager() {
    return *GameManager::myScript;
}

// The level result hides the tutorial's hints in theme 1.
void hide_tutorial() {
    GameManager& gm = manager();
    if (gm._selectedTheme == 1 && gm.Canvas_Tuto && gm.Canvas_Tuto->active_self())
        gm.Canvas_Tuto->set_active(false);
}

void set_hud(bool on) {
    manager().Canvas_PlayArea->set_active(on);
    manager().Canvas_Map->set_active(on);
}

// Sniper rigs aim with CameraController, assault rigs with CameraControllesAssaults.
void stop_aiming() {
    tf::Camera* main = tf::Camera::main();
    if (!main) return;
    if (auto* aim = main->game_object().get_component<AimingCamera>()) aim->set_enabled(false);
}

int stored(const std::string& key) {
    return tf::prefs().get_int(key);
}

} // namespace

void UI_Handler::awake() {
    _instance = this;
}

void UI_Handler::start() {
    // Panels not assigned in the scene are skipped here.
    for (const tf::Ref<ButtonAnims>* panel :
         {&Canvas_LC, &Canvas_LF, &Canvas_Pause, &Canvas_ExitInGame, &Canvas_Life})
        if (*panel) set_canvas(*panel, false);
    Obj_FailReward = FirstFailCoins;
    const GameManager& gm = manager();
    const int level = gm.Selected_Level;
    // Levels are numbered from 1: level 3 takes entry 2. A number outside the list is reported and
    // pays no objective coins.
    if (level >= 1 && level <= static_cast<int>(gm.Level_Reward.size())) {
        Objective_Reward = gm.Level_Reward[static_cast<size_t>(level - 1)];
    } else {
        tf::report_bad_data("UI_Handler", "no reward for level " + std::to_string(level) + "; paying 0");
        Objective_Reward = 0;
    }
}

void UI_Handler::update() {
    // Reading the stored balance every frame means that a payment needs no extra call to reach the
    // screen.
    show_balance();
}

void UI_Handler::show_balance() {
    mi_TotalGainCash = stored(MyGamePrefs::TotalScore);
    if (Text_TotalGainCash) set_number(Text_TotalGainCash, mi_TotalGainCash);
}

// ---- level complete -----------------------------------------------------------------------------

void UI_Handler::Call_LevelComplete() {
    hide_tutorial();
    if (Sound_Manager* s = Sound_Manager::_instance.get()) {
        s->Stop_AllSounds();
        s->Sound_Levelcomplete->Play();
    }
    tf::PrefStore& prefs = tf::prefs();
    // Ends the run of fails, so the next fail counts as the first again and pays.
    prefs.set_int(MyGamePrefs::LF_Count, 0);
    GameManager& gm = manager();
    gm.m_CurrentGameState = State::Level_Complete;
    result_ = Result::Complete;
    // Marks the totals as not worked out yet. If the player leaves within the 0.2 s before
    // LC_Properties, pay() sees this and computes them itself.
    totals_ready_ = false;
    show(Canvas_LC);
    // The timer sits on the HUD, so hiding it also stops the countdown.
    set_hud(false);
    // The theme played, not the stored one: a damaged save was corrected when the scene started.
    const std::string& unlocked =
        gm._selectedTheme == 1 ? MyGamePrefs::Unlocked_Levels : MyGamePrefs::Unlocked_Levels1;
    // Only finishing the newest level moves the progress on: with 4 unlocked, winning level 4
    // stores 5, while replaying level 2 leaves 4.
    if (gm.Selected_Level >= prefs.get_int(unlocked)) prefs.set_int(unlocked, prefs.get_int(unlocked) + 1);
    invoke("LC_Properties", 0.2f);
}

void UI_Handler::complete_totals() {
    Reward_HS = MyGamePrefs::Count_HeadShot * HeadShotCoins;
    Reward_BS = MyGamePrefs::Count_BodyShot * BodyShotCoins;
    // Two head shots, three body shots and an objective of 500 give 200 + 150 + 500 = 850.
    Total_Reward = Reward_HS + Reward_BS + Objective_Reward;
    totals_ready_ = true;
}

void UI_Handler::LC_Properties() {
    set_number(Text_ObjectiveReward, Objective_Reward);
    // Has to come before the count-up starts, which reads Total_Reward as its goal.
    complete_totals();
    set_number(Text_HeadShotReward, Reward_HS);
    set_number(Text_BodyShotReward, Reward_BS);
    start_coroutine("ShowTotal_Reward");
    if (AdsManager* ads = AdsManager::Instance()) {
        const int level = manager().Selected_Level;
        ads->ShowRateDialog(level);
        ads->ShowShareDialog(level);
        if (AchievementUnlocker::myScript) AchievementUnlocker::myScript->CheckAch_Unlock();
        ads->SetStatusWithDelay(ReachedPage::LevelComplete, ads->levelCompleteAdDelay, 0);
    }
}

tf::Routine UI_Handler::ShowTotal_Reward() {
    co_await tf::Seconds{0.5};
    // The last step may show a little more than the total before it settles.
    for (double x = 0; x <= Total_Reward;) {
        // Steps follow frame time, so the speed does not depend on the frame rate. With frames of
        // 0.016 s each step adds 32: a total of 850 shows 832, then 864, then settles on 850. A
        // total of 0 still takes one step.
        x += tf::game_time().delta_time() * CompleteCountRate;
        set_number(Text_TotalReward, static_cast<int>(x));
        co_await tf::Seconds{0.001};
    }
    set_number(Text_TotalReward, Total_Reward);
    // Does nothing if the player has already left the panel and been paid there.
    pay();
    show_balance();
}

// ---- level fail ---------------------------------------------------------------------------------

void UI_Handler::Call_LevelFail() {
    hide_tutorial();
    if (Sound_Manager* s = Sound_Manager::_instance.get()) {
        s->Stop_AllSounds();
        s->Sound_LeveFail->Play();
    }
    // Raised before the totals are worked out, because fail_totals() recognises the first fail by
    // a count of exactly 1.
    tf::prefs().set_int(MyGamePrefs::LF_Count, stored(MyGamePrefs::LF_Count) + 1);
    GameManager& gm = manager();
    gm.m_CurrentGameState = State::Level_Fail;
    result_ = Result::Fail;
    totals_ready_ = false;
    stop_aiming();
    show(Canvas_LF);
    set_hud(false);
    const int gun = gm.Selected_Gun;
    // Guns count from 1 too; a number outside the list hides no rig.
    if (gun >= 1 && gun <= static_cast<int>(gm.Gun_Parent.size()))
        gm.Gun_Parent[static_cast<size_t>(gun - 1)]->set_active(false);
    invoke("LF_Properties", 0.2f);
}

void UI_Handler::fail_totals() {
    // Only the first fail since the last complete pays.
    if (stored(MyGamePrefs::LF_Count) != 1) Obj_FailReward = 0;
    // Shots earn nothing on a failed level, and the panel's two shot lines show 0.
    Reward_HS = 0;
    Reward_BS = 0;
    Total_Reward = Obj_FailReward;
    totals_ready_ = true;
}

void UI_Handler::LF_Properties() {
    fail_totals();
    set_number(Text_ObjectiveRewardLF, Obj_FailReward);
    set_number(Text_HeadShotRewardLF, Reward_HS);
    set_number(Text_BodyShotRewardLF, Reward_BS);
    start_coroutine("ShowTotal_RewardLF");
    if (AdsManager* ads = AdsManager::Instance())
        ads->SetStatusWithDelay(ReachedPage::LevelFail, ads->levelFailAdDelay, 0);
}

tf::Routine UI_Handler::ShowTotal_RewardLF() {
    co_await tf::Seconds{1.0};
    for (double x = 0; x <= Total_Reward;) {
        // Half the speed of the complete panel: 150 coins take about 0.15 s after the one-second
        // wait.
        x += tf::game_time().delta_time() * FailCountRate;
        set_number(Text_TotalRewardLF, static_cast<int>(x));
        co_await tf::Seconds{0.001};
    }
    set_number(Text_TotalRewardLF, Total_Reward);
    pay();
}

// ---- payment ------------------------------------------------------------------------------------

void UI_Handler::pay() {
    // Both the count-up and leave() come here, and the first one wins. paid_ is never cleared, so
    // one UI_Handler pays at most once; without a result, nothing is paid.
    if (paid_ || result_ == Result::None) return;
    if (!totals_ready_) {
        if (result_ == Result::Complete)
            complete_totals();
        else
            fail_totals();
    }
    paid_ = true;
    tf::PrefStore& prefs = tf::prefs();
    const int balance = prefs.get_int(MyGamePrefs::TotalScore) + Total_Reward;
    prefs.set_int(MyGamePrefs::TotalScore, balance);
    // The high score follows the new balance only upwards: 1000 plus 850 gives 1850, which
    // replaces a high score of 1500 but not one of 2000.
    if (result_ == Result::Complete && balance > prefs.get_int(MyGamePrefs::TotalHighScore))
        prefs.set_int(MyGamePrefs::TotalHighScore, balance);
}

// ---- extra life ---------------------------------------------------------------------------------

void UI_Handler::Call_LifePanel() {
    // The clock needs no stopping here, since run_out() has already done it.
    show(Canvas_Life);
}

// TimerScript also calls this with "Close" on the second run-out. A name other than the two below
// only plays the click.
void UI_Handler::OnBtn_Click(std::string BtnName) {
    play_click();
    if (BtnName == "Close") {
        hide(Canvas_Life);
        // The level may have been decided while the panel was open; closing it must not turn a win
        // into a fail or count a fail twice.
        if (manager().level_ended()) return;
        manager().m_CurrentGameState = State::Level_Fail;
        Call_LevelFail();
    } else if (BtnName == "Continue") {
        hide(Canvas_Life);
        Call_AddExtraLife();
    }
}

// The same outcome as "Continue", without the click sound.
void UI_Handler::Call_AFterVideoSucces() {
    hide(Canvas_Life);
    Call_AddExtraLife();
}

void UI_Handler::Call_AddExtraLife() {
    // After a result the level stays over: an extra life would let a won level fail or a lost one
    // complete.
    if (manager().level_ended()) return;
    manager().m_CurrentGameState = State::InGame;
    TimerScript& timer = *TimerScript::_instance;
    // Replaces the remaining time instead of adding to it. mb_CallLife stays set in the timer, so
    // the next run-out fails the level without another offer.
    timer.mf_TimerTime = ExtraLifeSeconds;
    timer.mb_UpdateTime = true;
}

// ---- pause panel --------------------------------------------------------------------------------

void UI_Handler::Btn_ResumeClick() {
    play_click();
    tf::game_time().set_time_scale(1);
    // Only the canvas is switched off; hide() would also run the panel's reverse animations.
    set_canvas(Canvas_Pause, false);
    set_hud(true);
    manager().m_CurrentGameState = State::InGame;
}

void UI_Handler::Btn_PauseHomeClick() {
    play_click();
    // Time runs again before the scene change, so the pause does not carry over into the menu.
    // This path leaves without pay().
    tf::game_time().set_time_scale(1);
    request_scene_via_loading("Menu");
}

void UI_Handler::Btn_PRetry() {
    play_click();
    tf::game_time().set_time_scale(1);
    request_scene_via_loading(tf::scene_manager().active_scene().name());
}

// ---- leaving a result panel ---------------------------------------------------------------------

void UI_Handler::leave(std::string scene) {
    // A bullet-camera slow motion must not follow the player out of the level.
    tf::game_time().set_time_scale(1);
    // Paid before the scene is requested, because the count-up that would otherwise pay may not
    // get to its end.
    pay();
    request_scene_via_loading(std::move(scene));
}

void UI_Handler::Btn_NextLevClick() {
    play_click();
    // Set before leaving, so the menu finds it when it loads; the two home buttons do not set it.
    Menu_Handler::Is_FromLC = true;
    leave("Menu");
}

void UI_Handler::Btn_HomeClick() {
    play_click();
    leave("Menu");
}

void UI_Handler::Btn_LFHomeClick() {
    play_click();
    leave("Menu");
}

void UI_Handler::Btn_RetryClick() {
    play_click();
    // Asking for the active scene's own name starts the same level scene again.
    leave(tf::scene_manager().active_scene().name());
}

// invoke() and start_coroutine() above name their targets by these strings, so renaming an op
// means changing its caller too.
TF_REGISTER(UI_Handler) {
    r.op("Call_LevelComplete", &UI_Handler::Call_LevelComplete);
    r.op("LC_Properties", &UI_Handler::LC_Properties);
    r.op("ShowTotal_Reward", &UI_Handler::ShowTotal_Reward);
    r.op("Call_LevelFail", &UI_Handler::Call_LevelFail);
    r.op("LF_Properties", &UI_Handler::LF_Properties);
    r.op("ShowTotal_RewardLF", &UI_Handler::ShowTotal_RewardLF);
    r.op("Call_LifePanel", &UI_Handler::Call_LifePanel);
    r.op("OnBtn_Click", &UI_Handler::OnBtn_Click);
    r.op("Call_AFterVideoSucces", &UI_Handler::Call_AFterVideoSucces);
    r.op("Call_AddExtraLife", &UI_Handler::Call_AddExtraLife);
    r.op("Btn_ResumeClick", &UI_Handler::Btn_ResumeClick);
    r.op("Btn_PauseHomeClick", &UI_Handler::Btn_PauseHomeClick);
    r.op("Btn_PRetry", &UI_Handler::Btn_PRetry);
    r.op("Btn_NextLevClick", &UI_Handler::Btn_NextLevClick);
    r.op("Btn_HomeClick", &UI_Handler::Btn_HomeClick);
    r.op("Btn_LFHomeClick", &UI_Handler::Btn_LFHomeClick);
    r.op("Btn_RetryClick", &UI_Handler::Btn_RetryClick);
    r.field("_instance", &UI_Handler::_instance);
    r.field("Canvas_LC", &UI_Handler::Canvas_LC);
    r.field("Canvas_LF", &UI_Handler::Canvas_LF);
    r.field("Canvas_Pause", &UI_Handler::Canvas_Pause);
    r.field("Canvas_ExitInGame", &UI_Handler::Canvas_ExitInGame);
    r.field("Canvas_Life", &UI_Handler::Canvas_Life);
    r.field("Text_ObjectiveReward", &UI_Handler::Text_ObjectiveReward);
    r.field("Text_HeadShotReward", &UI_Handler::Text_HeadShotReward);
    r.field("Text_BodyShotReward", &UI_Handler::Text_BodyShotReward);
    r.field("Text_TotalReward", &UI_Handler::Text_TotalReward);
    r.field("Text_ObjectiveRewardLF", &UI_Handler::Text_ObjectiveRewardLF);
    r.field("Text_HeadShotRewardLF", &UI_Handler::Text_HeadShotRewardLF);
    r.field("Text_BodyShotRewardLF", &UI_Handler::Text_BodyShotRewardLF);
    r.field("Text_TotalRewardLF", &UI_Handler::Text_TotalRewardLF);
    r.field("Objective_Reward", &UI_Handler::Objective_Reward);
    r.field("Reward_HS", &UI_Handler::Reward_HS);
    r.field("Reward_BS", &UI_Handler::Reward_BS);
    r.field("Total_Reward", &UI_Handler::Total_Reward);
    r.field("Obj_FailReward", &UI_Handler::Obj_FailReward);
    r.field("Text_TotalGainCash", &UI_Handler::Text_TotalGainCash);
    r.field("mi_TotalGainCash", &UI_Handler::mi_TotalGainCash);
}
