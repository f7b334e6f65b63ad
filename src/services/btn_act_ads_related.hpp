#pragma once
// BtnAct_AdsRelated: the buttons of the menus and result panels that ask the ads manager for a
// reward video (0 coins, 1 a gun unlock, 2 the extra time), share the game, open more games, the
// maker's page and the promo dialog. A coins video pays when it is watched, not at the press.

#include <string>

#include "engine/scene/component.hpp"

class BtnAct_AdsRelated : public tf::Component {
    TF_COMPONENT(BtnAct_AdsRelated, tf::Component)
public:
    static inline tf::Ref<BtnAct_AdsRelated> myScript;
    void awake() override { myScript = this; }

    void Call_RewardVideo(int Count);
    void Call_Share();
    void Call_MoreGames();
    void Call_Like();
    void Call_Promo();
    void Call_FBWithOutId();
    void Call_Authenticate() {}
    void Call_FbShare() {}
    void Call_Feedback() {}
    void Call_AchShow() {}
    void Call_LbShow() {}

    /// Deployment settings.
    std::string shareLink = "https://tuskfallow.example/get";
    std::string facebookPage = "https://www.facebook.com/tuskfallow";
};
