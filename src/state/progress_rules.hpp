#pragma once
// Progress rules shared by the menu, the gun screen, the result panels and the ads manager.
//
//   theme keys      level_key(theme), unlock_key(theme), unlock_value(theme)
//   key creation    create_menu_keys, create_sound_keys, create_gun_screen_keys (fresh install)
//   guns            gun_owned_key(gun), is_gun_owned(gun), own_gun(gun)
//   levels          complete_level(theme, n), theme2_open()
//   coins           coins(), add_coins(n)
//
// Theme 1 is the forest theme; every other theme value means theme 2 (the desert theme). Levels
// and guns are numbered from 1. All values go through tf::prefs() of the running engine.

#include <string>

namespace progress_rules {

/// The key of the gun-screen counter of watched rewarded videos (5 when created).
inline const std::string VideosWatchedKey = "videosWatched";
constexpr int ThemeLevels = 15;
constexpr int GunCount = 10;

/// MyGamePrefs::Selected_Level for theme 1, MyGamePrefs::Selected_Level2 otherwise.
const std::string& level_key(int theme);
/// MyGamePrefs::Unlocked_Levels for theme 1, MyGamePrefs::Unlocked_Levels1 otherwise.
const std::string& unlock_key(int theme);
/// The highest playable level of the theme (0 while its key is absent; 16 once finished).
int unlock_value(int theme);

/// Menu start: Unlocked_Levels := 1 if absent; then Unlocked_Levels1 := 1 if it is absent and
/// Unlocked_Levels is exactly 15.
void create_menu_keys();
/// Sound settings: MuteState := 1, MusicValue := 1.0, SoundValue := 1.0, each only if absent.
void create_sound_keys();
/// Gun screen start: Selected_Gun := 1 if absent; gun 1 "true"; guns 2..10 "false" if absent;
/// videosWatched := 5 if absent; gun 2 "true".
void create_gun_screen_keys();

/// The ownership key of gun 1..10; an empty string (reported as bad data) for any other number.
const std::string& gun_owned_key(int gun);
/// True when the gun's ownership key holds exactly "true".
bool is_gun_owned(int gun);
/// Stores the gun as owned ("true").
void own_gun(int gun);

/// Level n of the theme was completed: its unlock value rises by exactly one when n >= it.
void complete_level(int theme, int n);
/// Theme 2 may be entered: theme 1's unlock value is at least 15.
bool theme2_open();

/// The coin balance (MyGamePrefs::TotalScore, 0 when absent).
int coins();
/// Adds n coins (negative to spend) to the balance and returns the new balance.
int add_coins(int n);

} // namespace progress_rules
