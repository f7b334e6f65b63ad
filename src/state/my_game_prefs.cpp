/*
 * Defines the two shot counters and registers them, together with the preference key names, for
 * access by field name. What a key field yields is the name of the key, so the stored value still
 * has to be fetched from the preference store.
 */
#include "state/my_game_prefs.hpp"

#include "engine/scene/component.hpp"

int MyGamePrefs::Count_HeadShot = 0;
int MyGamePrefs::Count_BodyShot = 0;

// The registered name is the field's, not the stored key: Selected_Level yields "Selected_LevelA".
TF_REGISTER_STATICS(MyGamePrefs) {
    r.field("Game1stTime", &MyGamePrefs::Game1stTime);
    r.field("Selected_Theme", &MyGamePrefs::Selected_Theme);
    r.field("Selected_Level", &MyGamePrefs::Selected_Level);
    r.field("Selected_Level2", &MyGamePrefs::Selected_Level2);
    r.field("Selected_Gun", &MyGamePrefs::Selected_Gun);
    r.field("TotalScore", &MyGamePrefs::TotalScore);
    r.field("TotalHighScore", &MyGamePrefs::TotalHighScore);
    r.field("MuteState", &MyGamePrefs::MuteState);
    r.field("MusicValue", &MyGamePrefs::MusicValue);
    r.field("SoundValue", &MyGamePrefs::SoundValue);
    r.field("Unlocked_Levels", &MyGamePrefs::Unlocked_Levels);
    r.field("Unlocked_Levels1", &MyGamePrefs::Unlocked_Levels1);
    r.field("UnlckGuns_Sniper", &MyGamePrefs::UnlckGuns_Sniper);
    r.field("LF_Count", &MyGamePrefs::LF_Count);
    r.field("Is_Rated", &MyGamePrefs::Is_Rated);
    r.field("Is_Shared", &MyGamePrefs::Is_Shared);
    r.field("Is_RewardShared", &MyGamePrefs::Is_RewardShared);
    // These two are plain ints, so here the field is the value itself and not a key.
    r.field("Count_HeadShot", &MyGamePrefs::Count_HeadShot);
    r.field("Count_BodyShot", &MyGamePrefs::Count_BodyShot);
}
