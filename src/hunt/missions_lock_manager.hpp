#pragma once
// MissionsLockManager: a lock overlay over content that opens with enough levels played.
//
//   start            myScript; CheckLock(CampaignCount)
//   CheckLock(3)     locked while either unlocked count is 10 or less
//   CheckLock(2)     locked while either unlocked count is below 6
//   locked           every UnlockedContent object off, LockedContent on (and the reverse)

#include <vector>

#include "engine/scene/component.hpp"

class MissionsLockManager : public tf::Component {
    TF_COMPONENT(MissionsLockManager, tf::Component)
public:
    void awake() override;
    void start() override;
    void CheckLock(int Value);

    static tf::Ref<MissionsLockManager> myScript;
    int CampaignCount = 0;
    std::vector<tf::Ref<tf::GameObject>> UnlockedContent;
    tf::Ref<tf::GameObject> LockedContent;
    int Unlckd_SniperLvls = 0;
    int Unlckd_AssaultLvls = 0;

private:
    void show_locked(bool locked);
};
