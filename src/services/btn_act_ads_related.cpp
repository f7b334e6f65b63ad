#include "services/btn_act_ads_related.hpp"

#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "services/ads_by_name.hpp"
#include "services/zorvex_lib_handler.hpp"
#include "state/named_calls.hpp"

namespace {
// RewardType values of the ads manager.
constexpr int kRewardCoins = 1, kRewardUnlock = 2, kRewardUI = 4;
} // namespace

void BtnAct_AdsRelated::Call_RewardVideo(int Count) {
    int type = Count == 0 ? kRewardCoins : Count == 1 ? kRewardUnlock : Count == 2 ? kRewardUI : 0;
    if (type != 0) services::ads_call("ShowRewardedVideo", type);
}

void BtnAct_AdsRelated::Call_Share() {
    if (auto* z = ZorvexLibHandler::Instance()) z->NativeShare(shareLink, "Best Tuskfallow Game Ever");
}

void BtnAct_AdsRelated::Call_MoreGames() {
    services::ads_call("ShowMoreGames");
}

void BtnAct_AdsRelated::Call_Like() {
    tf::Engine::current().app().open_url(facebookPage);
}

void BtnAct_AdsRelated::Call_Promo() {
    services::ads_call("ShowPromoPopup");
}

void BtnAct_AdsRelated::Call_FBWithOutId() {
    if (!game::static_flag("AdsManager", "IsShared", false))
        game::call_live("GunSel_Handler", "Btn_FConnectClick");
}

TF_REGISTER(BtnAct_AdsRelated) {
    r.op("Call_RewardVideo", &BtnAct_AdsRelated::Call_RewardVideo);
    r.op("Call_Share", &BtnAct_AdsRelated::Call_Share);
    r.op("Call_MoreGames", &BtnAct_AdsRelated::Call_MoreGames);
    r.op("Call_Like", &BtnAct_AdsRelated::Call_Like);
    r.op("Call_Promo", &BtnAct_AdsRelated::Call_Promo);
    r.op("Call_FBWithOutId", &BtnAct_AdsRelated::Call_FBWithOutId);
    r.op("Call_Authenticate", &BtnAct_AdsRelated::Call_Authenticate);
    r.op("Call_FbShare", &BtnAct_AdsRelated::Call_FbShare);
    r.op("Call_Feedback", &BtnAct_AdsRelated::Call_Feedback);
    r.op("Call_AchShow", &BtnAct_AdsRelated::Call_AchShow);
    r.op("Call_LbShow", &BtnAct_AdsRelated::Call_LbShow);
    r.field("shareLink", &BtnAct_AdsRelated::shareLink);
    r.field("facebookPage", &BtnAct_AdsRelated::facebookPage);
}
