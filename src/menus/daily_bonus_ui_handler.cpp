/*
 * Shows the daily bonus panel from the stored streak day and claimed flag, and pays the coins when
 * the matching day's button is pressed. start caches both values in mi_dayCount and mi_claimed, so
 * it must run first for Claim to judge by the stored state. The coins are added to
 * MyGamePrefs::TotalScore.
 */
#include "menus/daily_bonus_ui_handler.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "menus/menu_handler.hpp"
#include "state/global_variables.hpp"
#include "state/my_game_prefs.hpp"
#include "ui_motion/button_anims.hpp"

TF_REGISTER(DailyBonusUIHandler) {
    r.op("Claim", &DailyBonusUIHandler::Claim);
    r.op("setDataBasedOnSelected", &DailyBonusUIHandler::setDataBasedOnSelected);
    r.field("_ButtonImg", &DailyBonusUIHandler::_ButtonImg);
    r.field("_HighLight", &DailyBonusUIHandler::_HighLight);
    r.field("mi_dayCount", &DailyBonusUIHandler::mi_dayCount);
    r.field("mi_claimed", &DailyBonusUIHandler::mi_claimed);
}

namespace {
constexpr int rewards[8] = {100, 500, 1000, 1500, 2000, 2500, 3000, 5000};

// The day shown and claimable: the streak day, from the ninth day on the eighth.
int reward_day(int streak_day) {
    // A stored day of 0 counts as day 1, and day 12 as day 8.
    return std::clamp(streak_day, 1, 8);
}
} // namespace

int DailyBonusUIHandler::reward(int k) {
    return k >= 1 && k <= 8 ? rewards[k - 1] : 0;
}

// Returns null when the menu or its panel is absent; callers then skip the animations but carry on
// with the rest.
ButtonAnims* DailyBonusUIHandler::panel() {
    ButtonAnims* anims = Menu_Handler::_instance ? Menu_Handler::_instance->Canvas_DB.get() : nullptr;
    if (!anims) tf::log_info("daily bonus: no menu panel to open or close");
    return anims;
}

void DailyBonusUIHandler::start() {
    tf::PrefStore& prefs = tf::prefs();
    mi_dayCount = prefs.get_int(GlobalVariables::_dailyBonusDaysCount);
    mi_claimed = prefs.get_int(GlobalVariables::_dailyBonusClaimed);
    tf::log_info("mi_claimed: {}", mi_claimed);
    if (ButtonAnims* anims = panel()) {
        if (mi_claimed != 0) {
            anims->set_enabled(false);
        } else {
            anims->set_enabled(true);
            anims->CallAllAnims();
        }
    }
    setDataBasedOnSelected();
}

void DailyBonusUIHandler::setDataBasedOnSelected() {
    // The day images are all hidden first, so that none from an earlier call stays visible beside
    // the current one.
    for (const auto& image : _ButtonImg) {
        if (!image) continue;
        image->raycast_target = false;
        image->game_object().set_active(false);
    }
    const int d = reward_day(tf::prefs().get_int(GlobalVariables::_dailyBonusDaysCount));
    tf::log_info(" continuousDayCount : {}", d);
    const size_t shown = static_cast<size_t>(d - 1);
    if (shown < _ButtonImg.size() && _ButtonImg[shown]) _ButtonImg[shown]->game_object().set_active(true);
    // Marks are indexed by the day itself, images by day - 1: day 3 shows _ButtonImg[2] and
    // _HighLight[3], and day 8 needs a ninth mark.
    const size_t mark = static_cast<size_t>(d);
    if (mark < _HighLight.size() && _HighLight[mark]) _HighLight[mark]->game_object().set_active(true);
}

void DailyBonusUIHandler::Claim(int _claimBonus) {
    const int k = _claimBonus;
    if (k < 1 || k > 8) return;
    // The clamp applies here too, so on streak day 12 only button 8 is accepted.
    if (reward_day(mi_dayCount) != k || mi_claimed != 0) return;
    const size_t image = static_cast<size_t>(k - 1);
    if (image < _ButtonImg.size() && _ButtonImg[image]) _ButtonImg[image]->game_object().set_active(false);
    if (ButtonAnims* anims = panel()) {
        anims->set_enabled(false);
        anims->ReverseAll();
    }
    // The cached flag is set along with the stored one, so a second press fails the check above.
    mi_claimed = 1;
    tf::PrefStore& prefs = tf::prefs();
    prefs.set_int(GlobalVariables::_dailyBonusClaimed, 1);
    prefs.set_int(MyGamePrefs::TotalScore, prefs.get_int(MyGamePrefs::TotalScore) + reward(k));
}
