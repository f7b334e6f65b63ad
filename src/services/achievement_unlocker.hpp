#pragma once
// AchievementUnlocker: holds the leaderboard and achievement ids; CheckAch_Unlock, called when a
// level is completed, reports nothing (there is no game-services provider on this platform).

#include <string>

#include "engine/scene/component.hpp"

class AchievementUnlocker : public tf::Component {
    TF_COMPONENT(AchievementUnlocker, tf::Component)
public:
    static inline tf::Ref<AchievementUnlocker> myScript;
    void awake() override { myScript = this; }
    void CheckAch_Unlock() {}

    static inline std::string LeaderBoardID, ACH_1, ACH_2, ACH_3, ACH_4, ACH_5, ACH_6, ACH_7, ACH_8, ACH_9,
        ACH_10;
};
