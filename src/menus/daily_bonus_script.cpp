/*
 * Compares today's date with the stored one to decide the login streak, then publishes
 * availability in GlobalVariables and saves the day and claimed flag that DailyBonusUIHandler
 * reads.
 */
#include "menus/daily_bonus_script.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "state/global_variables.hpp"

TF_REGISTER(DailyBonusScript) {}

void DailyBonusScript::awake() {
    Check(tf::Engine::current().dates().today());
}

void DailyBonusScript::Check(const tf::DateTime& now) {
    tf::PrefStore& prefs = tf::prefs();
    const tf::DateTime today = now.date();
    // These defaults are the outcome for a first check or an unreadable date: today, day 1,
    // unclaimed.
    tf::DateTime stored_date = today;
    int day = 1;
    int claimed = 0;

    if (prefs.has_key(GlobalVariables::_dailyBonusStrin)) {
        const std::string text = prefs.get_string(GlobalVariables::_dailyBonusStrin);
        std::optional<tf::DateTime> last = tf::parse_general(text);
        if (!last) {
            tf::report_bad_data(GlobalVariables::_dailyBonusStrin,
                                "stored date \"" + text + "\" cannot be read; the streak starts again");
        } else {
            const int difference = tf::days_between(*last, today);
            // A stored count below 1 is raised to 1, so a next-day login gives at least day 2.
            day = std::max(1, prefs.get_int(GlobalVariables::_dailyBonusDaysCount));
            if (difference == 1) {
                // A stored day 3 becomes 4 here. The count has no upper limit; DailyBonusUIHandler
                // clamps it to its eight rewards.
                day += 1;
            } else if (difference > 1) {
                day = 1;
            } else {
                // The same day, or the clock was set back: the later stored date stays.
                claimed = prefs.get_int(GlobalVariables::_dailyBonusClaimed) != 0 ? 1 : 0;
                stored_date = std::max(last->date(), today);
            }
        }
    }
    GlobalVariables::isDailyBonusAvaliable = claimed == 0;
    prefs.set_string(GlobalVariables::_dailyBonusStrin, tf::to_general_string(stored_date));
    prefs.set_int(GlobalVariables::_dailyBonusDaysCount, day);
    prefs.set_int(GlobalVariables::_dailyBonusClaimed, claimed);
}
