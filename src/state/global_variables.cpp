/*
 * Gives the bonus flag its storage, in memory only, and registers it beside the three pref key
 * names.
 */
#include "state/global_variables.hpp"

#include "engine/scene/component.hpp"

bool GlobalVariables::isDailyBonusAvaliable = false;

TF_REGISTER_STATICS(GlobalVariables) {
    r.field("_dailyBonusStrin", &GlobalVariables::_dailyBonusStrin);
    r.field("_dailyBonusDaysCount", &GlobalVariables::_dailyBonusDaysCount);
    r.field("_dailyBonusClaimed", &GlobalVariables::_dailyBonusClaimed);
    r.field("isDailyBonusAvaliable", &GlobalVariables::isDailyBonusAvaliable);
}
