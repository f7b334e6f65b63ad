/*
 * Makes the empty CheckAch_Unlock operation callable by its registered name.
 */
#include "services/achievement_unlocker.hpp"

TF_REGISTER(AchievementUnlocker) {
    r.op("CheckAch_Unlock", &AchievementUnlocker::CheckAch_Unlock);
}
