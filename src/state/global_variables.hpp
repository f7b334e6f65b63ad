#pragma once
// GlobalVariables: the keys of the daily login bonus and the run-wide "show the bonus" flag.
//
//   _dailyBonusStrin        string key: date text of the last day the game was opened
//   _dailyBonusDaysCount    int key: consecutive days played
//   _dailyBonusClaimed      int key: 1 when today's bonus has been claimed
//   isDailyBonusAvaliable   run-wide: the menu is to show the daily bonus panel

#include <string>

class GlobalVariables {
public:
    static inline const std::string _dailyBonusStrin = "CheckDailyBonus";
    static inline const std::string _dailyBonusDaysCount = "CheckDailyBonusDays";
    static inline const std::string _dailyBonusClaimed = "IsDailyBonusClaimed";

    /// Set by the daily bonus check, read by the menu; false at the start of a run.
    static bool isDailyBonusAvaliable;
};
