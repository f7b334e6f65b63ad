#pragma once
// MyGamePrefs: the names of the persistent keys of progress, coins, settings and one-time markers,
// plus the shot counters of the level being played.
//
//   key names        Game1stTime, Selected_Theme, Selected_Level(2), Selected_Gun, TotalScore,
//                    TotalHighScore, MuteState, MusicValue, SoundValue, Unlocked_Levels(1),
//                    UnlckGuns_Sniper[10], LF_Count, Is_Rated, Is_Shared, Is_RewardShared
//   counters         Count_HeadShot, Count_BodyShot (this run only, not persisted)
//
// Every screen names a key through these fields; values are read and written with tf::prefs().
// Scripts reach the fields by name as MyGamePrefs.<field>; the key names are read-only there.

#include <string>
#include <vector>

class MyGamePrefs {
public:
    /// string: "true" once the first loading screen has run.
    static inline const std::string Game1stTime = "Game1stTime1";
    /// int: 1 forest theme, 2 desert theme; 0 when absent.
    static inline const std::string Selected_Theme = "Selected_Theme1";
    /// int: the chosen level (1..15) of theme 1.
    static inline const std::string Selected_Level = "Selected_LevelA";
    /// int: the chosen level (1..15) of theme 2.
    static inline const std::string Selected_Level2 = "Selected_LevelB";
    /// int: the gun taken into the level, numbered from 1.
    static inline const std::string Selected_Gun = "Selected_GunB";
    /// int: the coin balance.
    static inline const std::string TotalScore = "TotalScoreF";
    /// int: the highest balance reached at the end of a level-complete reward.
    static inline const std::string TotalHighScore = "TotalHighScoreA";
    /// int: 1 sound on, 0 sound off.
    static inline const std::string MuteState = "MuteStateC";
    /// float: music volume 0..1.
    static inline const std::string MusicValue = "MusicValueD";
    /// float: sound-effects volume 0..1.
    static inline const std::string SoundValue = "SoundValueE";
    /// int: highest playable level of theme 1 (16 once the theme is finished).
    static inline const std::string Unlocked_Levels = "Unlocked_LevelsF";
    /// int: highest playable level of theme 2 (16 once the theme is finished).
    static inline const std::string Unlocked_Levels1 = "Unlocked_LevelsG";
    /// string per gun, element i for gun i+1: exactly "true" means owned.
    static inline const std::vector<std::string> UnlckGuns_Sniper = {
        "UnlckGuns_Sniper1", "UnlckGuns_Sniper2", "UnlckGuns_Sniper3", "UnlckGuns_Sniper4",
        "UnlckGuns_Sniper5", "UnlckGuns_Sniper6", "UnlckGuns_Sniper7", "UnlckGuns_Sniper8",
        "UnlckGuns_Sniper9", "UnlckGuns_Sniper10"};
    /// int: level fails since the last level complete.
    static inline const std::string LF_Count = "LF_CountA";
    /// string: "true" once the player accepted the rating prompt.
    static inline const std::string Is_Rated = "Is_RatedA";
    /// string: "true" once the player used the share prompt.
    static inline const std::string Is_Shared = "Is_SharedB";
    /// string: "true" once the player used the share-for-coins prompt.
    static inline const std::string Is_RewardShared = "Is_RewardSharedB";

    /// Head shots scored in the level being played; reset when a rifle starts.
    static int Count_HeadShot;
    /// Body shots scored in the level being played; reset when a rifle starts.
    static int Count_BodyShot;
};
