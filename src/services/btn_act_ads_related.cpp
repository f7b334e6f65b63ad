/*
 * Turns button presses into calls on the ads manager, the native bridge, the gun selection and the
 * application. No result is kept between presses: a handler looks up its target when pressed, and
 * one aimed at a component does nothing while that component is absent. The registration at the
 * end ties the handlers to their names.
 */
#include "services/btn_act_ads_related.hpp"

#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "menus/gun_sel_handler.hpp"
#include "services/ads_manager.hpp"
#include "services/zorvex_lib_handler.hpp"

// Count picks the reward and is not an amount; a value other than 0, 1 or 2 matches no branch and
// asks for no video.
void BtnAct_AdsRelated::Call_RewardVideo(int Count) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    if (Count == 0)
        ads->ShowRewardedVideo(RewardType::Coins);
    else if (Count == 1)
        ads->ShowRewardedVideo(RewardType::Unlock);
    else if (Count == 2)
        ads->ShowRewardedVideo(RewardType::UI);
}

void BtnAct_AdsRelated::Call_Share() {
    if (auto* z = ZorvexLibHandler::Instance()) z->NativeShare(shareLink, "Best Tuskfallow Game Ever");
}

void BtnAct_AdsRelated::Call_MoreGames() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowMoreGames();
}

void BtnAct_AdsRelated::Call_Like() {
    tf::Engine::current().app().open_url(facebookPage);
}

void BtnAct_AdsRelated::Call_Promo() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowPromoPopup();
}

void BtnAct_AdsRelated::Call_FBWithOutId() {
    if (!AdsManager::IsShared() && GunSel_Handler::_instance) GunSel_Handler::_instance->Btn_FConnectClick();
}

// The strings are separate from the C++ names, so a method can be renamed without breaking its
// binding as long as its string stays.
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
