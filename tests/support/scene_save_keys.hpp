#pragma once
// Every save key the menu, the gun screen and the hunt read, for the runs that damage or fuzz the
// stored values under each of them (the damaged-save test and the save-values fuzz target). A key a
// scene starts to read goes here, so both pick it up.

#include <string>
#include <vector>

#include "state/my_game_prefs.hpp"

namespace tf::test {

inline std::vector<std::string> scene_save_keys() {
    std::vector<std::string> keys = {MyGamePrefs::Game1stTime,
                                     MyGamePrefs::Selected_Theme,
                                     MyGamePrefs::Selected_Level,
                                     MyGamePrefs::Selected_Level2,
                                     MyGamePrefs::Selected_Gun,
                                     MyGamePrefs::TotalScore,
                                     MyGamePrefs::TotalHighScore,
                                     MyGamePrefs::MuteState,
                                     MyGamePrefs::MusicValue,
                                     MyGamePrefs::SoundValue,
                                     MyGamePrefs::Unlocked_Levels,
                                     MyGamePrefs::Unlocked_Levels1,
                                     MyGamePrefs::LF_Count,
                                     MyGamePrefs::Is_Rated,
                                     MyGamePrefs::Is_Shared,
                                     MyGamePrefs::Is_RewardShared,
                                     "selectedLanguage"};
    keys.insert(keys.end(), MyGamePrefs::UnlckGuns_Sniper.begin(), MyGamePrefs::UnlckGuns_Sniper.end());
    return keys;
}

} // namespace tf::test
