/*
 * Shows either the locked or the unlocked content of a campaign, judged once at start from two
 * level counts that must be set by then.
 */
#include "hunt/missions_lock_manager.hpp"

#include "engine/scene/game_object.hpp"

tf::Ref<MissionsLockManager> MissionsLockManager::myScript;

void MissionsLockManager::awake() {
    myScript = this;
}

void MissionsLockManager::start() {
    CheckLock(CampaignCount);
}

// Both counts must pass. For 3, each must exceed 10, so 11 and 10 stay locked; for 2, 6 and 6
// unlock. Other values leave the objects as they are.
void MissionsLockManager::CheckLock(int Value) {
    if (Value == 3)
        show_locked(Unlckd_SniperLvls <= 10 || Unlckd_AssaultLvls <= 10);
    else if (Value == 2)
        show_locked(Unlckd_SniperLvls < 6 || Unlckd_AssaultLvls < 6);
}

// Empty entries in UnlockedContent are skipped, but LockedContent must be assigned.
void MissionsLockManager::show_locked(bool locked) {
    for (const tf::Ref<tf::GameObject>& go : UnlockedContent)
        if (go) go->set_active(!locked);
    LockedContent->set_active(locked);
}

TF_REGISTER(MissionsLockManager) {
    r.op("CheckLock", &MissionsLockManager::CheckLock);
    r.field("myScript", &MissionsLockManager::myScript);
    r.field("CampaignCount", &MissionsLockManager::CampaignCount);
    r.field("UnlockedContent", &MissionsLockManager::UnlockedContent);
    r.field("LockedContent", &MissionsLockManager::LockedContent);
    r.field("Unlckd_SniperLvls", &MissionsLockManager::Unlckd_SniperLvls);
    r.field("Unlckd_AssaultLvls", &MissionsLockManager::Unlckd_AssaultLvls);
}
