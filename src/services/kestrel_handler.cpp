/*
 * Drives one ad network for two kinds of ad: interstitials, loaded ahead and shown on request, and
 * rewarded videos, loaded ahead or waited for. RequestRewardedVideo opens a request that a load
 * event, a failure event or the time limit in update() closes; these go through end_request, which
 * tells the waiting side before the video is shown. A video watched to its end raises a flag that
 * deliver_reward turns into one payment. The handler must be the network's listener before
 * initialise is called, since loading starts from on_initialised.
 */
#include "services/kestrel_handler.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "services/ads_manager.hpp"
#include "services/services_platform.hpp"
#include "services/zorvex_lib_handler.hpp"

using services::AdFormat;

tf::Ref<KestrelHandler> KestrelHandler::_instance;
services::VideoAdLoadStatus KestrelHandler::VideoAdLoadStatusEvent;

KestrelHandler* KestrelHandler::Instance() {
    if (!_instance) _instance = tf::GameObject::find_object_of_type<KestrelHandler>();
    return _instance.get();
}

void KestrelHandler::awake() {
    _instance = this;
    if (auto* p = services::platform()) network_ = &p->first_network();
    if (!network_) return;
    network_->set_listener(this);
    network_->initialise(tf::Engine::current().app().identifier());
}

void KestrelHandler::start() {
    // A second background load, as at creation; the one that arrives last is held.
    if (network_ && network_->initialised()) Init();
}

void KestrelHandler::on_destroy() {
    // The network belongs to the platform and may outlive this component, so it must not keep a
    // pointer to it.
    if (network_) network_->set_listener(nullptr);
    if (_instance.get() == this) _instance = nullptr;
}

void KestrelHandler::on_initialised() {
    RequestInterstitial();
    Init();
}

void KestrelHandler::Init() {
    if (!network_) return;
    rewarded_loading_ = true;
    network_->load(AdFormat::RewardedVideo, rewarded_Ad_ID);
}

void KestrelHandler::RequestInterstitial() {
    if (network_) network_->load(AdFormat::Interstitial, InterstitialAdID);
}

bool KestrelHandler::ShowIntersitial() {
    if (network_ && network_->ready(AdFormat::Interstitial, InterstitialAdID) &&
        network_->show(AdFormat::Interstitial, InterstitialAdID)) {
        if (AdsManager* ads = AdsManager::Instance()) ads->start_coroutine(ads->MakeRequestAdAvailable());
        return true;
    }
    // True here means the ad is promised, not shown: interstitialOnLoad shows it when it arrives.
    if (isLoading) {
        showOnLoad = true;
        return true;
    }
    return false;
}

void KestrelHandler::RequestRewardedVideo() {
    if (auto* z = ZorvexLibHandler::Instance()) z->ShowLoading("Please Wait", "Loading video");
    requested_ = true;
    request_age_ = 0;
    if (!network_ || !network_->initialised()) {
        end_request(false);
        return;
    }
    if (network_->ready(AdFormat::RewardedVideo, rewarded_Ad_ID)) {
        end_request(true);
        return;
    }
    // A load under way is waited for; after a failed background load there is none, so a fresh one
    // starts here.
    if (!rewarded_loading_) Init();
}

void KestrelHandler::update() {
    if (!requested_) return;
    // Unscaled time keeps the limit running while the game's time scale is 0. With the limit at
    // 10, the request fails in the first frame whose sum reaches 10 s.
    request_age_ += tf::game_time().unscaled_delta_time();
    if (request_age_ >= request_time_limit) {
        tf::log_info("rewarded video did not load within {} s", request_time_limit);
        end_request(false);
    }
}

void KestrelHandler::end_request(bool loaded) {
    // Closed first, so that an event or listener reached from the calls below does not find the
    // old request still open and end it twice.
    requested_ = false;
    if (loaded)
        rewardBasedVideoOnLoad();
    else
        rewardBasedVideoFailedToLoad();
    if (loaded && network_) network_->show(AdFormat::RewardedVideo, rewarded_Ad_ID);
}

void KestrelHandler::rewardBasedVideoOnLoad() {
    if (auto* z = ZorvexLibHandler::Instance()) z->DismissLoading();
    if (VideoAdLoadStatusEvent.has_listeners()) VideoAdLoadStatusEvent.raise(true);
}

void KestrelHandler::rewardBasedVideoFailedToLoad() {
    if (auto* z = ZorvexLibHandler::Instance()) z->DismissLoading();
    if (VideoAdLoadStatusEvent.has_listeners()) VideoAdLoadStatusEvent.raise(false);
}

void KestrelHandler::interstitialOnLoad() {
    // Cleared before the show, so that a failed show returns false instead of asking to be shown
    // on load again.
    isLoading = false;
    if (showOnLoad) ShowIntersitial();
    showOnLoad = false;
}

void KestrelHandler::rewardedVideoOnReward() {
    videoWatchedSuceesfully = true;
    deliver_reward();
}

void KestrelHandler::deliver_reward() {
    if (!videoWatchedSuceesfully) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    // Lowered before paying, so a call back into this method from the manager cannot pay twice;
    // without a manager it stays up for on_application_pause to try again.
    videoWatchedSuceesfully = false;
    ads->VideoRewardSuccess();
}

void KestrelHandler::on_application_pause(bool paused) {
    if (!paused) deliver_reward();
}

void KestrelHandler::on_loaded(AdFormat format, const std::string& unit) {
    if (format == AdFormat::Interstitial) {
        interstitialOnLoad();
        return;
    }
    if (unit != rewarded_Ad_ID) return;
    rewarded_loading_ = false;
    // A video that arrives after its request timed out is not shown; the next request finds it
    // ready and shows it at once.
    if (requested_) end_request(true);
}

void KestrelHandler::on_failed(AdFormat format, const std::string& unit, const std::string& error) {
    if (format == AdFormat::Interstitial) {
        tf::log_info("interstitial ad failed to load an ad with error : {}", error);
        return;
    }
    if (unit != rewarded_Ad_ID) return;
    rewarded_loading_ = false;
    tf::log_info("Rewarded ad failed to load an ad with error : {}", error);
    // Only a load the ads manager waits for is reported; background loads fail quietly.
    if (requested_) end_request(false);
}

void KestrelHandler::on_closed(AdFormat format, const std::string&) {
    if (format == AdFormat::Interstitial)
        RequestInterstitial();
    else
        Init();
}

void KestrelHandler::on_completed(const std::string& unit) {
    if (unit == rewarded_Ad_ID) rewardedVideoOnReward();
}

TF_REGISTER(KestrelHandler) {
    r.op("Init", &KestrelHandler::Init);
    r.op("RequestInterstitial", &KestrelHandler::RequestInterstitial);
    r.op("ShowIntersitial", &KestrelHandler::ShowIntersitial);
    r.op("RequestRewardedVideo", &KestrelHandler::RequestRewardedVideo);
    r.field("rewarded_Ad_ID", &KestrelHandler::rewarded_Ad_ID);
    r.field("InterstitialAdID", &KestrelHandler::InterstitialAdID);
    r.field("isLoading", &KestrelHandler::isLoading);
    r.field("showOnLoad", &KestrelHandler::showOnLoad);
    r.field("videoWatchedSuceesfully", &KestrelHandler::videoWatchedSuceesfully);
    r.field("request_time_limit", &KestrelHandler::request_time_limit);
    r.getter("videoRequested", [](const KestrelHandler& k) { return k.videoRequested(); });
}
