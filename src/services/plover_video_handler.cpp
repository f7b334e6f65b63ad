/*
 * Connects a second video ad network to the game's rewards. awake registers for its events, start
 * initialises it, and on_initialised asks for both placements; after that on_closed reloads the
 * one that closed. Shows go through show(), and a reward is paid from the completion event or from
 * the older HandleShowResult callback, both through pay().
 */
#include "services/plover_video_handler.hpp"

#include "engine/core/log.hpp"
#include "services/ads_manager.hpp"
#include "services/services_platform.hpp"

using services::AdFormat;

tf::Ref<PloverVideoHandler> PloverVideoHandler::_instance;

PloverVideoHandler* PloverVideoHandler::Instance() {
    if (!_instance) _instance = tf::GameObject::find_object_of_type<PloverVideoHandler>();
    return _instance.get();
}

void PloverVideoHandler::awake() {
    _instance = this;
    if (auto* p = services::platform()) network_ = &p->second_network();
    if (network_) network_->set_listener(this);
}

void PloverVideoHandler::start() {
    Init();
}

void PloverVideoHandler::on_destroy() {
    if (network_) network_->set_listener(nullptr);
    if (_instance.get() == this) _instance = nullptr;
}

void PloverVideoHandler::Init() {
    // A repeated call does nothing once the network is up.
    if (network_ && !network_->initialised()) {
        AdsManager* ads = AdsManager::Instance();
        network_->initialise(ads ? ads->ploverVideoAdID : std::string());
    }
}

void PloverVideoHandler::on_initialised() {
    // network_ needs no test here: this object becomes a listener just when the pointer is set.
    network_->load(AdFormat::RewardedVideo, zoneID);
    network_->load(AdFormat::RewardedVideo, zoneID1);
}

void PloverVideoHandler::pay() {
    if (AdsManager* ads = AdsManager::Instance()) ads->VideoRewardSuccess();
}

bool PloverVideoHandler::show(const std::string& unit) {
    // False covers three cases alike: no network, not yet initialised, or the show refused.
    return network_ && network_->initialised() && network_->show(AdFormat::RewardedVideo, unit);
}

bool PloverVideoHandler::ShowRewardedAd() {
    return show(zoneID);
}

bool PloverVideoHandler::ShowSkippableAd() {
    return show("");
}

void PloverVideoHandler::ShowInterstitial() {
    show(zoneID);
}

bool PloverVideoHandler::ShowNormalVideodAd() {
    // The same text as zoneID1's default, by which on_completed recognises the unpaid placement;
    // the two have to agree.
    return show("video");
}

void PloverVideoHandler::HandleShowResult(std::string result) {
    if (result == "failed")
        tf::log_error("The ad failed to be shown.");
    else if (result == "skipped")
        tf::log_info("The ad was skipped before reaching the end.");
    else if (result == "finished")
        pay();
}

void PloverVideoHandler::on_completed(const std::string& unit) {
    // Any placement but zoneID1 pays, so a new unpaid placement needs its own test here.
    if (unit == zoneID1) return;
    pay();
}

void PloverVideoHandler::on_skipped(const std::string& unit) {
    tf::log_info("{}: the ad was skipped before reaching the end", unit);
}

void PloverVideoHandler::on_closed(AdFormat format, const std::string& unit) {
    // The network keeps its placements loaded.
    if (network_) network_->load(format, unit);
}

TF_REGISTER(PloverVideoHandler) {
    r.op("Init", &PloverVideoHandler::Init);
    r.op("ShowRewardedAd", &PloverVideoHandler::ShowRewardedAd);
    r.op("ShowSkippableAd", &PloverVideoHandler::ShowSkippableAd);
    r.op("ShowInterstitial", &PloverVideoHandler::ShowInterstitial);
    r.op("ShowNormalVideodAd", &PloverVideoHandler::ShowNormalVideodAd);
    r.op("HandleShowResult", &PloverVideoHandler::HandleShowResult);
    r.field("zoneID", &PloverVideoHandler::zoneID);
    r.field("zoneID1", &PloverVideoHandler::zoneID1);
}
