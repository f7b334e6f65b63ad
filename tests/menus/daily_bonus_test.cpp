// Daily bonus: the streak over calendar days, the panel and the claim.
#include <gtest/gtest.h>

#include "engine/platform/date_time.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/ui/image.hpp"
#include "menus/daily_bonus_script.hpp"
#include "menus/daily_bonus_ui_handler.hpp"
#include "state/global_variables.hpp"
#include "state/my_game_prefs.hpp"
#include "support/engine_fixture.hpp"
#include "ui_motion/button_anims.hpp"

namespace {

tf::DateTime day(int d, int hour = 10) {
    // 2026-02-25 plus d days, so the walk crosses the end of February.
    return tf::DateTime::make(2026, 2, 25, hour, 30)->add_days(d);
}

class DailyBonusTest : public tf::test::EngineTest {
protected:
    DailyBonusTest() { GlobalVariables::isDailyBonusAvaliable = false; }

    int streak() { return tf::prefs().get_int(GlobalVariables::_dailyBonusDaysCount); }
    int claimed() { return tf::prefs().get_int(GlobalVariables::_dailyBonusClaimed); }
    int coins() { return tf::prefs().get_int(MyGamePrefs::TotalScore); }

    /// Opens the panel as the menu does on a start on `date`, and returns it.
    DailyBonusUIHandler* open_panel(const tf::DateTime& date) {
        DailyBonusScript::Check(date);
        engine->begin_build();
        auto& go = tf::GameObject::create("DailyBonus");
        auto* panel = go.add_component<DailyBonusUIHandler>();
        for (int i = 0; i < 8; ++i) {
            panel->_ButtonImg.push_back(tf::GameObject::create("Day" + std::to_string(i + 1), &go.transform())
                                            .add_component<tf::Image>());
            panel->_HighLight.push_back(tf::GameObject::create("Mark" + std::to_string(i), &go.transform())
                                            .add_component<tf::Image>());
        }
        engine->end_build();
        step();
        return panel;
    }
};

TEST_F(DailyBonusTest, StreakOverCalendarDays) {
    // Each start: the date offset, whether the player claims, then what the start must offer.
    struct Start {
        int date;
        bool claim;
        bool offered;
        int streak;
        int paid; // coins the claim adds
    };
    const Start starts[] = {
        {0, true, true, 1, 100},  // first start ever
        {0, false, false, 1, 0},  // again the same day: already claimed
        {1, false, true, 2, 0},   // next day, left unclaimed
        {2, true, true, 3, 1000}, // the streak still counts started days
        {4, true, true, 1, 100},  // a gap of two days restarts the streak
        {5, true, true, 2, 500},  // and it grows again
        {3, false, false, 2, 0},  // clock set back: the same day, still claimed
        {5, false, false, 2, 0},  // and forward again: not reopened
        {6, false, true, 3, 0},
    };
    int balance = 0;
    for (const Start& s : starts) {
        SCOPED_TRACE("start on day offset " + std::to_string(s.date));
        DailyBonusUIHandler* panel = open_panel(day(s.date));
        EXPECT_EQ(GlobalVariables::isDailyBonusAvaliable, s.offered);
        EXPECT_EQ(streak(), s.streak);
        EXPECT_EQ(panel->mi_dayCount, s.streak);
        if (s.claim) panel->Claim(s.streak);
        balance += s.paid;
        EXPECT_EQ(coins(), balance);
        EXPECT_EQ(claimed(), s.claim || !s.offered ? 1 : 0);
        tf::GameObject::destroy(panel->game_object());
        step();
    }
}

TEST_F(DailyBonusTest, DateIsStoredAtMidnightInTheGeneralFormAndNeverGoesBack) {
    DailyBonusScript::Check(day(4, 23)); // 2026 is no leap year: Feb 25 + 4 days
    EXPECT_EQ(tf::prefs().get_string(GlobalVariables::_dailyBonusStrin), "3/1/2026 12:00:00 AM");
    DailyBonusScript::Check(day(1, 1));
    EXPECT_EQ(tf::prefs().get_string(GlobalVariables::_dailyBonusStrin), "3/1/2026 12:00:00 AM");
    EXPECT_EQ(streak(), 1);
}

TEST_F(DailyBonusTest, UnreadableStoredDateStartsANewStreak) {
    tf::prefs().set_string(GlobalVariables::_dailyBonusStrin, "25.02.2026 00:00:00");
    tf::prefs().set_int(GlobalVariables::_dailyBonusDaysCount, 5);
    tf::prefs().set_int(GlobalVariables::_dailyBonusClaimed, 1);
    tf::test::ExpectBadData expect;
    DailyBonusScript::Check(day(0));
    EXPECT_TRUE(expect.any_contains("CheckDailyBonus"));
    EXPECT_TRUE(GlobalVariables::isDailyBonusAvaliable);
    EXPECT_EQ(streak(), 1);
    EXPECT_EQ(claimed(), 0);
    EXPECT_TRUE(tf::parse_general(tf::prefs().get_string(GlobalVariables::_dailyBonusStrin)));
}

TEST_F(DailyBonusTest, RewardTable) {
    const int expected[] = {0, 100, 500, 1000, 1500, 2000, 2500, 3000, 5000, 0};
    for (int k = 0; k <= 9; ++k)
        EXPECT_EQ(DailyBonusUIHandler::reward(k), expected[k]) << k;
}

TEST_F(DailyBonusTest, FromTheNinthDayTheDayEightRewardIsClaimedOnceADay) {
    tf::prefs().set_string(GlobalVariables::_dailyBonusStrin, tf::to_general_string(day(0).date()));
    tf::prefs().set_int(GlobalVariables::_dailyBonusDaysCount, 8);
    tf::prefs().set_int(GlobalVariables::_dailyBonusClaimed, 1);
    DailyBonusUIHandler* panel = open_panel(day(1));
    EXPECT_EQ(streak(), 9);
    // The eighth image and the last mark in range are shown; nothing else.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(panel->_ButtonImg[i]->game_object().active_self(), i == 7) << i;
        EXPECT_FALSE(panel->_ButtonImg[i]->raycast_target);
        EXPECT_TRUE(
            panel->_HighLight[i]->game_object().active_self()); // marks are left as the scene has them
    }
    panel->Claim(9);
    EXPECT_EQ(coins(), 0);
    panel->Claim(8);
    EXPECT_EQ(coins(), 5000);
    EXPECT_FALSE(panel->_ButtonImg[7]->game_object().active_self());
    panel->Claim(8);
    EXPECT_EQ(coins(), 5000);
}

TEST_F(DailyBonusTest, HighlightFollowsTheDayAndOnlyTheStoredDayIsClaimable) {
    tf::prefs().set_string(GlobalVariables::_dailyBonusStrin, tf::to_general_string(day(0).date()));
    tf::prefs().set_int(GlobalVariables::_dailyBonusDaysCount, 2);
    DailyBonusUIHandler* panel = open_panel(day(1));
    for (auto& mark : panel->_HighLight)
        mark->game_object().set_active(false);
    panel->setDataBasedOnSelected();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(panel->_ButtonImg[i]->game_object().active_self(), i == 2) << i;
        EXPECT_EQ(panel->_HighLight[i]->game_object().active_self(), i == 3) << i;
    }
    for (int k : {0, 1, 2, 4, 8, -3})
        panel->Claim(k);
    EXPECT_EQ(coins(), 0);
    panel->Claim(3);
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(claimed(), 1);
}

} // namespace
