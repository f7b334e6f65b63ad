#pragma once
// UI_Handler: the panels that end or interrupt a level. The complete panel with its coin count-up,
// the fail panel, the extra-life panel of the level timer, the pause panel; paying the level's
// coins, raising the unlocked level, the fail counter, and leaving through the loading screen.
//
//   creation              _instance
//   start                 all five panel canvases off; Obj_FailReward 150; Objective_Reward the
//                         level's reward
//   every frame           Text_TotalGainCash shows the coin balance
//   Call_LevelComplete()  complete sound, LF_Count 0, Level_Complete, the panel, the next level
//                         unlocked, LC_Properties after 0.2 s (the reward lines, ShowTotal_Reward)
//   Call_LevelFail()      fail sound, LF_Count + 1, Level_Fail, aiming camera and gun rig off, the
//                         panel, LF_Properties after 0.2 s (150 on the first fail, else 0)
//   Call_LifePanel()      the extra-life panel (the timer's first run-out)
//   OnBtn_Click(name)     "Close": the panel hides and the level fails; "Continue": the extra life
//   Call_AddExtraLife()   15 s more on the timer and InGame, unless the level already ended
//   pause buttons         Btn_ResumeClick, Btn_PauseHomeClick, Btn_PRetry: time scale 1 first
//   leave buttons         Btn_NextLevClick (the level list), Btn_HomeClick, Btn_LFHomeClick (menu),
//                         Btn_RetryClick (this scene): time scale 1, and the shown panel's coins
//
// Payment: a result panel's total is paid once, when its count-up ends or when the player leaves
// the panel before that (also before the reward lines are set up). TotalHighScore follows the
// balance on the complete panel only; the pause panel pays nothing.

#include "engine/scene/component.hpp"
#include "engine/ui/text.hpp"
#include "ui_motion/button_anims.hpp"

class UI_Handler : public tf::Component {
    TF_COMPONENT(UI_Handler, tf::Component)
public:
    static constexpr int HeadShotCoins = 100;
    static constexpr int BodyShotCoins = 50;
    static constexpr int FirstFailCoins = 150;
    /// Coins per second of the count-ups.
    static constexpr float CompleteCountRate = 2000;
    static constexpr float FailCountRate = 1000;
    /// Seconds added by an extra life.
    static constexpr float ExtraLifeSeconds = 15;

    void awake() override;
    void start() override;
    void update() override;

    void Call_LevelComplete();
    void LC_Properties();
    tf::Routine ShowTotal_Reward();
    void Call_LevelFail();
    void LF_Properties();
    tf::Routine ShowTotal_RewardLF();

    void Call_LifePanel();
    void OnBtn_Click(std::string BtnName);
    void Call_AFterVideoSucces();
    void Call_AddExtraLife();

    void Btn_ResumeClick();
    void Btn_PauseHomeClick();
    void Btn_PRetry();
    void Btn_NextLevClick();
    void Btn_HomeClick();
    void Btn_LFHomeClick();
    void Btn_RetryClick();

    /// True once the shown result panel's coins are in the balance.
    bool reward_paid() const { return paid_; }

    static tf::Ref<UI_Handler> _instance;

    tf::Ref<ButtonAnims> Canvas_LC;
    tf::Ref<ButtonAnims> Canvas_LF;
    tf::Ref<ButtonAnims> Canvas_Pause;
    tf::Ref<ButtonAnims> Canvas_ExitInGame; ///< hidden at start; nothing shows it
    tf::Ref<ButtonAnims> Canvas_Life;
    tf::Ref<tf::Text> Text_ObjectiveReward;
    tf::Ref<tf::Text> Text_HeadShotReward;
    tf::Ref<tf::Text> Text_BodyShotReward;
    tf::Ref<tf::Text> Text_TotalReward;
    tf::Ref<tf::Text> Text_ObjectiveRewardLF;
    tf::Ref<tf::Text> Text_HeadShotRewardLF;
    tf::Ref<tf::Text> Text_BodyShotRewardLF;
    tf::Ref<tf::Text> Text_TotalRewardLF;
    int Objective_Reward = 0;
    int Reward_HS = 0;
    int Reward_BS = 0;
    int Total_Reward = 0; ///< coins of the panel being shown
    int Obj_FailReward = FirstFailCoins;
    tf::Ref<tf::Text> Text_TotalGainCash;
    int mi_TotalGainCash = 0; ///< the balance last shown

private:
    enum class Result { None, Complete, Fail };

    void complete_totals();
    void fail_totals();
    /// Adds the shown panel's total to the balance, once.
    void pay();
    /// Time scale 1, the panel's coins, then `scene` through the loading screen.
    void leave(std::string scene);
    void show_balance();

    Result result_ = Result::None;
    bool totals_ready_ = false;
    bool paid_ = false;
};
