#pragma once
// NativePopUp: the older rate and share pop-up. Its buttons write flags; the reward share pays
// 5 000 coins once (Is_RewardShared).

#include <string>

#include "engine/scene/component.hpp"

class NativePopUp : public tf::Component {
    TF_COMPONENT(NativePopUp, tf::Component)
public:
    static inline tf::Ref<NativePopUp> myScript;
    void start() override;

    void Show_Rate1();
    void Share_Click();
    void FBRewardShare_Click();
    void Yes_Show_Rate1();
    void Show_Share() {}
    void Show_FBRewardShare() {}
    void Show_Rate2() {}
    void Show_Rate3() {}

    std::string Text_RateCaption1;
    std::string Text_Rate1, Text_Rate2, Text_Rate3;
    /// The game's store id (a deployment setting).
    std::string gamePackage = "com.tuskfallow.game";
};
