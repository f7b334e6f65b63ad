/*
 * Keeps the rules for levels, guns and coins in one place, on top of the preference store. The
 * create functions fill in missing keys, and the other functions then read or change single
 * values, choosing the key by theme or gun number. No value is cached here, so each call sees what
 * the store holds at that moment.
 */
#include "state/progress_rules.hpp"

#include <algorithm>
#include <climits>

#include "engine/core/log.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "state/my_game_prefs.hpp"

namespace progress_rules {

namespace {
// gun_owned_key returns a reference, so its answer for a bad number needs an object that outlives
// the call.
const std::string no_key;

// Testing for the key first keeps a player's stored value when the screen is opened again.
void int_if_absent(tf::PrefStore& p, const std::string& key, int value) {
    if (!p.has_key(key)) p.set_int(key, value);
}
void float_if_absent(tf::PrefStore& p, const std::string& key, float value) {
    if (!p.has_key(key)) p.set_float(key, value);
}
} // namespace

const std::string& level_key(int theme) {
    return theme == 1 ? MyGamePrefs::Selected_Level : MyGamePrefs::Selected_Level2;
}

const std::string& unlock_key(int theme) {
    return theme == 1 ? MyGamePrefs::Unlocked_Levels : MyGamePrefs::Unlocked_Levels1;
}

int unlock_value(int theme) {
    return tf::prefs().get_int(unlock_key(theme));
}

void create_menu_keys() {
    tf::PrefStore& p = tf::prefs();
    int_if_absent(p, MyGamePrefs::Unlocked_Levels, 1);
    // Read after the line above, so a fresh install sees 1 here and theme 2 gets no key yet.
    if (p.get_int(MyGamePrefs::Unlocked_Levels) == ThemeLevels)
        int_if_absent(p, MyGamePrefs::Unlocked_Levels1, 1);
}

void create_sound_keys() {
    tf::PrefStore& p = tf::prefs();
    int_if_absent(p, MyGamePrefs::MuteState, 1);
    float_if_absent(p, MyGamePrefs::MusicValue, 1.0f);
    float_if_absent(p, MyGamePrefs::SoundValue, 1.0f);
}

void create_gun_screen_keys() {
    tf::PrefStore& p = tf::prefs();
    int_if_absent(p, MyGamePrefs::Selected_Gun, 1);
    // Written on every call, whatever was stored, so gun 1 is always owned after this.
    p.set_string(MyGamePrefs::UnlckGuns_Sniper[0], "true");
    // Index i stands for gun i + 1; starting at 1 leaves gun 1 alone.
    for (int i = 1; i < GunCount; ++i)
        if (!p.has_key(MyGamePrefs::UnlckGuns_Sniper[i]))
            p.set_string(MyGamePrefs::UnlckGuns_Sniper[i], "false");
    int_if_absent(p, VideosWatchedKey, 5);
    // Must stay after the loop: it replaces the "false" that a fresh install has just received for
    // gun 2.
    p.set_string(MyGamePrefs::UnlckGuns_Sniper[1], "true");
}

const std::string& gun_owned_key(int gun) {
    // Gun 1 maps to index 0 and gun 10 to index 9; without this test gun 0 would read index -1.
    if (gun < 1 || gun > GunCount) {
        tf::report_bad_data("gun ownership", "no gun number " + std::to_string(gun));
        return no_key;
    }
    return MyGamePrefs::UnlckGuns_Sniper[gun - 1];
}

bool is_gun_owned(int gun) {
    const std::string& key = gun_owned_key(gun);
    return !key.empty() && tf::prefs().get_string(key) == "true";
}

void own_gun(int gun) {
    const std::string& key = gun_owned_key(gun);
    if (!key.empty()) tf::prefs().set_string(key, "true");
}

void complete_level(int theme, int n) {
    tf::PrefStore& p = tf::prefs();
    const std::string& key = unlock_key(theme);
    int unlocked = p.get_int(key);
    // With 4 unlocked, completing level 4 stores 5, while replaying level 3 changes nothing. The
    // step is one even for a higher n: completing 7 also stores 5.
    if (n >= unlocked) p.set_int(key, unlocked + 1);
}

bool theme2_open() {
    // At least, not equal, because completing level 15 raises the value to 16.
    return tf::prefs().get_int(MyGamePrefs::Unlocked_Levels) >= ThemeLevels;
}

int coins() {
    return tf::prefs().get_int(MyGamePrefs::TotalScore);
}

int add_coins(int n) {
    // Summed wide and clamped: a reward amount from outside data must not overflow the balance.
    long long sum = static_cast<long long>(coins()) + n;
    // The lower limit is INT_MIN, not 0: a balance of 50 with n = -80 is stored as -30, so a
    // caller that spends has to compare with coins() first.
    int balance = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    tf::prefs().set_int(MyGamePrefs::TotalScore, balance);
    return balance;
}

} // namespace progress_rules
