// The level result and pause panels: rewards and their payment, the fail counter, unlocking, the
// extra life offered by the level timer, pausing, and the buttons that leave the level.
#include "engine/platform/pref_store.hpp"
#include "engine/ui/canvas.hpp"
#include "hunt/hunt_fixture.hpp"
#include "hunt/play_area_manager.hpp"
#include "menus/menu_handler.hpp"
#include "state/loading_manager.hpp"
#include "state/my_game_prefs.hpp"
#include "support/call_by_name.hpp"

using tf::prefs;
using State = GameManager::GameState;

// Presses the complete panel's home button in the update of a given frame.
class ClickOnFrame : public tf::Component {
    TF_COMPONENT(ClickOnFrame, tf::Component)
public:
    // Counts updates, and the decrement comes before the test: a value of 1 clicks in the first
    // update after adding. Once past zero it runs on into negative numbers, so the click comes
    // once; a start of 0 goes straight to -1 and does not click.
    int countdown = 0;
    void update() override {
        if (--countdown == 0) UI_Handler::_instance->Btn_HomeClick();
    }
};
TF_REGISTER(ClickOnFrame) {}

namespace {

class PanelsTest : public tf::test::HuntTest {
protected:
    // The panels flag has to be set before build(), which reads it. Is_FromLC and SceneName are
    // static and outlive a scene, so a value left by an earlier test is cleared here.
    void SetUp() override {
        with_panels = true;
        Menu_Handler::Is_FromLC = false;
        LoadingManager::SceneName.clear();
        build();
    }
    // A panel is shown or hidden through its Canvas component's enabled flag, so active_self()
    // would not answer the question here, unlike for the HUD and the map.
    bool shown(const tf::Ref<ButtonAnims>& panel) const {
        return panel->get_component<tf::Canvas>()->enabled();
    }
    int balance() const { return prefs().get_int(MyGamePrefs::TotalScore); }
    int high_score() const { return prefs().get_int(MyGamePrefs::TotalHighScore); }
    /// Runs frames until the shown panel has paid (at most `seconds`).
    void run_until_paid(double seconds = 5) {
        // The condition is tested before each step, so a panel that has already paid costs no
        // frame. Running out of time is not reported; callers notice it through the balance they
        // check next.
        for (double t = 0; t < seconds && !ui->reward_paid(); t += dt)
            step();
    }
};

TEST_F(PanelsTest, AllFivePanelsStartHidden) {
    for (const auto* p :
         {&ui->Canvas_LC, &ui->Canvas_LF, &ui->Canvas_Pause, &ui->Canvas_ExitInGame, &ui->Canvas_Life})
        EXPECT_FALSE(shown(*p));
    EXPECT_EQ(ui->Obj_FailReward, 150);
    EXPECT_EQ(ui->Objective_Reward, 500); // the fixture's level 3 reward
}

TEST_F(PanelsTest, TwoHeadShotsThreeBodyShotsAndLevelReward1000Pay1350) {
    // A balance that is not zero proves the payment is added to the old coins, not written over
    // them: 40 + 1350 = 1390 below.
    prefs().set_int(MyGamePrefs::TotalScore, 40);
    ui->Objective_Reward = 1000;
    // The shot counts are set by hand, so no creature has to die. At 100 a head shot and 50 a body
    // shot, the total is 1000 + 2 * 100 + 3 * 50 = 1350.
    MyGamePrefs::Count_HeadShot = 2;
    MyGamePrefs::Count_BodyShot = 3;
    ui->Call_LevelComplete();
    EXPECT_EQ(manager->m_CurrentGameState, State::Level_Complete);
    EXPECT_TRUE(shown(ui->Canvas_LC));
    EXPECT_FALSE(hud->active_self());
    EXPECT_FALSE(manager->Canvas_Map->active_self());
    run_for(0.25);
    EXPECT_EQ(ui->Text_ObjectiveReward->text, "1000");
    EXPECT_EQ(ui->Text_HeadShotReward->text, "200");
    EXPECT_EQ(ui->Text_BodyShotReward->text, "150");
    EXPECT_EQ(ui->Total_Reward, 1350);
    // 0.2 s to the reward lines, 0.5 s of waiting, then 2000 coins a second: 800 at 1.1 s (give
    // or take two frames).
    run_for(1.1 - 0.25);
    const int halfway = std::stoi(ui->Text_TotalReward->text);
    // (1.1 - 0.2 - 0.5) s * 2000 = 800. The tolerance is two frames of counting, about 67 coins at
    // 60 frames a second.
    EXPECT_NEAR(halfway, 800, 2 * 2000 * dt);
    EXPECT_EQ(balance(), 40) << "paid only when the count-up ends";
    run_until_paid();
    EXPECT_EQ(ui->Text_TotalReward->text, "1350");
    EXPECT_EQ(balance(), 1390);
    EXPECT_EQ(high_score(), 1390);
    step();
    EXPECT_EQ(ui->Text_TotalGainCash->text, "1390");
    EXPECT_EQ(prefs().get_int(MyGamePrefs::LF_Count), 0);
}

TEST_F(PanelsTest, TheLastKillOpensTheCompletePanelThreeSecondsLater) {
    kill_all();
    EXPECT_EQ(manager->m_CurrentGameState, State::Level_Complete);
    // The state changes with the last kill but the panel waits; 2.9 s and then 3.1 s in total
    // bracket the 3 s delay.
    run_for(2.9);
    EXPECT_FALSE(shown(ui->Canvas_LC));
    run_for(0.2);
    EXPECT_TRUE(shown(ui->Canvas_LC));
    run_until_paid();
    EXPECT_EQ(balance(), 500 + 2 * 100);
}

TEST_F(PanelsTest, FailRewardsAre150Then0Then150AfterAComplete) {
    // Balance and high score start equal so that their later difference comes from the rounds
    // alone. The balance goes 1000, 1150, 1150, 1150, 1650, 1800, 1800, while the high score stops
    // at 1650.
    const int start = 1000;
    prefs().set_int(MyGamePrefs::TotalScore, start);
    prefs().set_int(MyGamePrefs::TotalHighScore, start);
    struct Round {
        bool complete;
        // Only the first fail of a row pays; a completed level ends the row, so the fail after it
        // pays 150 again.
        int paid;
    } rounds[] = {{false, 150}, {false, 0}, {false, 0}, {true, 500}, {false, 150}, {false, 0}};
    int expected = start;
    for (const Round& r : rounds) {
        const int before = balance();
        if (r.complete)
            ui->Call_LevelComplete();
        else
            ui->Call_LevelFail();
        run_until_paid();
        EXPECT_EQ(balance() - before, r.paid) << (r.complete ? "complete" : "fail");
        expected += r.paid;
        ui->Btn_RetryClick();
        step();
        EXPECT_EQ(LoadingManager::SceneName, "Hunt");
        // The fail counter is kept in the preferences, so it survives this reload and links one
        // round to the next.
        restart();
    }
    EXPECT_EQ(balance(), expected);
    // Fail coins never raise the high score: only the complete panel's balance did.
    EXPECT_EQ(high_score(), start + 150 + 500);
}

TEST_F(PanelsTest, LeavingAResultPanelEarlyPaysItsTotalExactlyOnce) {
    struct Case {
        bool complete;
        // With 700 coins to count, the count-up runs from about 0.7 s to 1.05 s. A wait of 0.9 s
        // therefore lands in the middle, near 400, and 3 s is well past the payment.
        double wait;        // seconds on the panel before the click
        const char* button; // by its registered name, as the panel's button calls it
        const char* target;
        int paid;
    } cases[] = {
        {true, 0.0, "Btn_HomeClick", "Menu", 700},    // before the reward lines
        {true, 0.5, "Btn_NextLevClick", "Menu", 700}, // before the count-up starts
        {true, 0.9, "Btn_RetryClick", "Hunt", 700},   // mid count
        {true, 3.0, "Btn_HomeClick", "Menu", 700},    // after it was paid
        {false, 0.0, "Btn_LFHomeClick", "Menu", 150}, // first fail
        {false, 1.3, "Btn_RetryClick", "Hunt", 0},    // second fail: nothing
    };
    // Starting the counter at zero makes the first fail case pay 150; that fail raises it, so the
    // second one pays nothing.
    prefs().set_int(MyGamePrefs::LF_Count, 0);
    for (const Case& c : cases) {
        // Set again for each case, since the total is worked out from these counts: 500 for the
        // level + 2 * 100 = 700.
        MyGamePrefs::Count_HeadShot = 2;
        MyGamePrefs::Count_BodyShot = 0;
        const int before = balance(), high_before = high_score();
        if (c.complete)
            ui->Call_LevelComplete();
        else
            ui->Call_LevelFail();
        // A wait of zero runs no frame at all, so the click comes before the panel's routine has
        // shown anything.
        if (c.wait > 0) run_for(c.wait);
        ASSERT_TRUE(tf::test::call_by_name(ui, c.button)) << c.button;
        // Checked before the next step: the click itself must pay what is still owed, because the
        // scene is about to go.
        EXPECT_EQ(balance() - before, c.paid) << c.wait;
        EXPECT_EQ(LoadingManager::SceneName, c.target);
        // A complete brings the high score up to the new balance, which here always exceeds it; a
        // fail leaves it alone.
        EXPECT_EQ(high_score(), c.complete ? balance() : high_before);
        step(); // the switch to the loading screen
        EXPECT_EQ(balance() - before, c.paid) << "paid twice after " << c.wait;
        restart();
    }
}

TEST_F(PanelsTest, AClickInTheFrameTheCountUpEndsPaysOnce) {
    // Find the frame in which the count-up pays, then click in that frame's update (the routine
    // resumes later in the same frame).
    ui->Call_LevelComplete();
    int frames = 0;
    // The cap of 600 frames, 10 s, keeps a count-up that never pays from hanging the test; the
    // assertion after the loop then reports it.
    while (!ui->reward_paid() && frames < 600) {
        step();
        ++frames;
    }
    ASSERT_TRUE(ui->reward_paid());
    ui->Btn_RetryClick();
    step();
    restart();

    const int before = balance();
    ui->Call_LevelComplete();
    // Added right after the panel opens, as the counting began in the first run, so update number
    // `frames` falls in the paying frame. One more frame is stepped to let a second payment show
    // up.
    ui->game_object().add_component<ClickOnFrame>()->countdown = frames;
    step(frames + 1);
    EXPECT_EQ(balance() - before, 500); // the level's reward, no shots
}

TEST_F(PanelsTest, CompletingUnlocksTheNextLevelOfThePlayedTheme) {
    struct Case {
        // A level below the stored one changes nothing (level 7, stored 9 stays 9). Otherwise the
        // stored value rises by one, not to level + 1: level 3 with 2 stored gives 3.
        int theme, level, stored, expected;
    } cases[] = {
        {2, 7, 7, 8}, {2, 7, 9, 9}, {1, 3, 3, 4}, {1, 3, 2, 3}, {1, 15, 15, 16}, {1, 2, 5, 5},
    };
    for (const Case& c : cases) {
        // Each theme has its own key: theme 1 uses Unlocked_Levels and theme 2 uses
        // Unlocked_Levels1. The other key holds 4 and must still hold it afterwards.
        const std::string& key = c.theme == 1 ? MyGamePrefs::Unlocked_Levels : MyGamePrefs::Unlocked_Levels1;
        const std::string& other =
            c.theme == 1 ? MyGamePrefs::Unlocked_Levels1 : MyGamePrefs::Unlocked_Levels;
        prefs().set_int(key, c.stored);
        prefs().set_int(other, 4);
        manager->_selectedTheme = c.theme;
        manager->Selected_Level = c.level;
        // The unlock is written by this call itself, so no frame is run, and the cases can share
        // one scene.
        ui->Call_LevelComplete();
        EXPECT_EQ(prefs().get_int(key), c.expected) << "theme " << c.theme << " level " << c.level;
        EXPECT_EQ(prefs().get_int(other), 4);
    }
}

TEST_F(PanelsTest, ADamagedThemeUnlocksInTheThemeThatIsPlayed) {
    prefs().set_int(MyGamePrefs::Selected_Theme, 7); // corrected to 2 when the scene starts
    prefs().set_int(MyGamePrefs::Selected_Level2, 3);
    prefs().set_int(MyGamePrefs::Unlocked_Levels, 3);
    prefs().set_int(MyGamePrefs::Unlocked_Levels1, 3);
    // The stored theme and level are read when the scene starts, so the preferences above take
    // effect only after this reload.
    restart();
    ui->Call_LevelComplete();
    EXPECT_EQ(prefs().get_int(MyGamePrefs::Unlocked_Levels1), 4);
    EXPECT_EQ(prefs().get_int(MyGamePrefs::Unlocked_Levels), 3);
    EXPECT_EQ(prefs().get_int(MyGamePrefs::Selected_Theme), 7) << "the correction is not written back";
}

TEST_F(PanelsTest, AFailStopsTheGunAndOpensTheFailPanel) {
    ui->Call_LevelFail();
    EXPECT_EQ(manager->m_CurrentGameState, State::Level_Fail);
    EXPECT_TRUE(shown(ui->Canvas_LF));
    EXPECT_FALSE(hud->active_self());
    EXPECT_FALSE(manager->Gun_Parent[0]->active_self());
    // The fail is counted as soon as the panel opens, not when its reward is paid.
    EXPECT_EQ(prefs().get_int(MyGamePrefs::LF_Count), 1);
}

TEST_F(PanelsTest, ADinosaursAttackOpensTheFailPanel) {
    // The panel must open even though the state is already Level_Fail, so that state cannot be
    // used as a sign that the fail was handled.
    manager->m_CurrentGameState = State::Level_Fail; // set when it reached the player
    rex[0]->Call_LF();
    EXPECT_TRUE(shown(ui->Canvas_LF));
    run_until_paid();
    EXPECT_EQ(balance(), 150);
}

// ---- the level timer and the extra life ---------------------------------------------------------

TEST_F(PanelsTest, OneExtraLifeThenTheLevelFails) {
    timer->mf_TimerTime = 0.5f;
    run_for(0.6);
    EXPECT_TRUE(shown(ui->Canvas_Life));
    EXPECT_TRUE(timer->mb_CallLife);
    EXPECT_FALSE(timer->mb_UpdateTime);
    EXPECT_EQ(timer->TimerText->text, "00:00");
    // The offer leaves the state at InGame; the level is lost only when the offer is closed or the
    // extra time runs out.
    EXPECT_EQ(manager->m_CurrentGameState, State::InGame);

    ui->OnBtn_Click("Continue");
    EXPECT_FALSE(shown(ui->Canvas_Life));
    EXPECT_EQ(timer->mf_TimerTime, 15);
    EXPECT_TRUE(timer->mb_UpdateTime);
    run_for(14.5);
    EXPECT_EQ(manager->m_CurrentGameState, State::InGame);
    // About 0.5 s is left of the 15, and the text rounds it up to a whole second.
    EXPECT_EQ(timer->TimerText->text, "00:01");
    EXPECT_EQ(timer->TimerText->color, tf::Color::red()) << "red from 5 s on, also after the extra life";
    run_for(0.6);
    EXPECT_EQ(manager->m_CurrentGameState, State::Level_Fail);
    EXPECT_TRUE(shown(ui->Canvas_LF));
    EXPECT_FALSE(shown(ui->Canvas_Life)) << "no second offer";
}

TEST_F(PanelsTest, ClosingTheExtraLifePanelFails) {
    timer->mf_TimerTime = 0.1f;
    run_for(0.2);
    ui->OnBtn_Click("Close");
    EXPECT_FALSE(shown(ui->Canvas_Life));
    EXPECT_EQ(manager->m_CurrentGameState, State::Level_Fail);
    EXPECT_TRUE(shown(ui->Canvas_LF));
    ui->OnBtn_Click("Nothing"); // an unknown name does nothing
    EXPECT_EQ(manager->m_CurrentGameState, State::Level_Fail);
}

TEST_F(PanelsTest, AWatchedVideoGrantsTheExtraLife) {
    timer->mf_TimerTime = 0.1f;
    run_for(0.2);
    ui->Call_AFterVideoSucces();
    EXPECT_FALSE(shown(ui->Canvas_Life));
    EXPECT_EQ(timer->mf_TimerTime, 15);
    EXPECT_TRUE(timer->mb_UpdateTime);
}

TEST_F(PanelsTest, ARunOutDuringTheCompleteWaitLeavesTheLevelWon) {
    kill_all();
    // Half a second runs out well inside the 3 s between the last kill and the complete panel.
    timer->mf_TimerTime = 0.5f;
    run_for(1.0);
    EXPECT_FALSE(shown(ui->Canvas_Life)) << "no extra life is offered after the win";
    EXPECT_EQ(manager->m_CurrentGameState, State::Level_Complete);
    // Even a second run-out (the life already used) does not fail a won level.
    timer->mb_CallLife = true;
    timer->mb_UpdateTime = true;
    timer->mf_TimerTime = 0.2f;
    run_for(0.5);
    EXPECT_EQ(manager->m_CurrentGameState, State::Level_Complete);
    EXPECT_FALSE(shown(ui->Canvas_LF));
    // Granting a life sets the game going again in a running level; after a win it must not touch
    // the state.
    ui->Call_AddExtraLife();
    EXPECT_EQ(manager->m_CurrentGameState, State::Level_Complete);
    // 1.0 + 0.5 + 2.0 = 3.5 s since the last kill, so the complete panel is due despite both
    // run-outs.
    run_for(2.0);
    EXPECT_TRUE(shown(ui->Canvas_LC));
    EXPECT_EQ(prefs().get_int(MyGamePrefs::LF_Count), 0);
}

TEST_F(PanelsTest, AnExtraLifeOfferedBeforeTheWinCannotReopenTheLevel) {
    timer->mf_TimerTime = 0.1f;
    run_for(0.2);
    ASSERT_TRUE(shown(ui->Canvas_Life));
    kill_all(); // the last targets fall while the panel is up
    ui->OnBtn_Click("Continue");
    EXPECT_EQ(manager->m_CurrentGameState, State::Level_Complete);
    ui->OnBtn_Click("Close");
    EXPECT_EQ(manager->m_CurrentGameState, State::Level_Complete);
    EXPECT_FALSE(shown(ui->Canvas_LF));
}

TEST_F(PanelsTest, TheTimerWaitsForTheHuntButton) {
    // A fresh scene shows the objective panel; the HUD with the timer is off until the hunt.
    engine->scenes().load_scene("Hunt");
    step(60);
    EXPECT_FALSE(hud->active_self());
    // Either value means no hunting time has been used during the 60 frames.
    EXPECT_TRUE(timer->mf_TimerTime == 0 || timer->mf_TimerTime == 120);
    manager->Btn_HuntClick();
    step(2);
    EXPECT_LT(timer->mf_TimerTime, 120);
    // Two frames were stepped, so less than three frames' time may be gone; a timer that had run
    // behind the objective panel would fall below this.
    EXPECT_GT(timer->mf_TimerTime, 120 - 3 * dt);
}

// ---- pause ----------------------------------------------------------------------------------------

TEST_F(PanelsTest, PauseAndResume) {
    hud_manager->Btn_PauseClick();
    EXPECT_EQ(manager->m_CurrentGameState, State::Level_Pause);
    EXPECT_TRUE(shown(ui->Canvas_Pause));
    EXPECT_FALSE(hud->active_self());
    EXPECT_EQ(tf::game_time().time_scale(), 0);
    const float frozen = timer->mf_TimerTime;
    // Frames still run while paused, but at time scale 0 they add no game time.
    step(30);
    EXPECT_EQ(timer->mf_TimerTime, frozen);
    ui->Btn_ResumeClick();
    EXPECT_EQ(tf::game_time().time_scale(), 1);
    EXPECT_FALSE(shown(ui->Canvas_Pause));
    EXPECT_TRUE(hud->active_self());
    EXPECT_TRUE(manager->Canvas_Map->active_self());
    EXPECT_EQ(manager->m_CurrentGameState, State::InGame);
    step(2);
    EXPECT_LT(timer->mf_TimerTime, frozen);
}

TEST_F(PanelsTest, PauseActsOnlyWhileHunting) {
    kill_all();
    hud_manager->Btn_PauseClick(); // during the complete wait
    EXPECT_EQ(manager->m_CurrentGameState, State::Level_Complete);
    EXPECT_FALSE(shown(ui->Canvas_Pause));
    EXPECT_EQ(tf::game_time().time_scale(), 1);
    run_for(3.1);
    EXPECT_TRUE(shown(ui->Canvas_LC));
}

TEST_F(PanelsTest, PauseButtonsRestoreTimeAndPayNothing) {
    struct Case {
        const char* button; // by its registered name, as the panel's button calls it
        const char* target;
    } cases[] = {{"Btn_PauseHomeClick", "Menu"}, {"Btn_PRetry", "Hunt"}};
    for (const Case& c : cases) {
        const int before = balance();
        // Stops time directly instead of opening the pause panel; the button alone has to bring
        // the scale back to 1, or the next scene would start frozen.
        tf::game_time().set_time_scale(0);
        ASSERT_TRUE(tf::test::call_by_name(ui, c.button)) << c.button;
        EXPECT_EQ(tf::game_time().time_scale(), 1);
        EXPECT_EQ(LoadingManager::SceneName, c.target);
        step();
        EXPECT_EQ(balance(), before);
        EXPECT_EQ(tf::scene_manager().active_scene().name(), "Loading");
        restart();
    }
}

TEST_F(PanelsTest, EveryLeaveButtonEndsASlowMotion) {
    struct Case {
        bool complete;
        const char* button; // by its registered name, as the panel's button calls it
        const char* target;
        // Next and Home both lead to "Menu"; this flag is what tells them apart there, and only
        // Next sets it.
        bool from_lc;
    } cases[] = {
        {true, "Btn_NextLevClick", "Menu", true}, {true, "Btn_HomeClick", "Menu", false},
        {true, "Btn_RetryClick", "Hunt", false},  {false, "Btn_LFHomeClick", "Menu", false},
        {false, "Btn_RetryClick", "Hunt", false},
    };
    for (const Case& c : cases) {
        // The flag is static and stays true after the Next case, so it is cleared before each
        // click.
        Menu_Handler::Is_FromLC = false;
        if (c.complete)
            ui->Call_LevelComplete();
        else
            ui->Call_LevelFail();
        tf::game_time().set_time_scale(0.05f); // the bullet camera's slow motion
        ASSERT_TRUE(tf::test::call_by_name(ui, c.button)) << c.button;
        EXPECT_EQ(tf::game_time().time_scale(), 1);
        EXPECT_EQ(LoadingManager::SceneName, c.target);
        EXPECT_EQ(Menu_Handler::Is_FromLC, c.from_lc);
        step();
        restart();
    }
}

} // namespace
