#pragma once
// KestrelHandler: the first ad network's adapter (interstitials and rewarded videos by ad-unit id),
// on a persistent object. Talks to the platform's first network; reports to the ads manager.
//
//   creation            caches the instance, initialises the network; once initialised it loads an
//                       interstitial and a rewarded video in the background
//   ShowIntersitial     shows the held interstitial (and starts the ads manager's spacing); false
//                       when none is held
//   RequestRewardedVideo  the ads manager's request: the loading indicator, then the video as soon
//                       as one is held; VideoAdLoadStatusEvent(true / false) and the indicator
//                       closes when it loaded, failed, or after request_time_limit seconds
//   rewards             a video watched to the end calls AdsManager.VideoRewardSuccess() once,
//                       at once or, when the manager is absent then, at the next resume
//   closes              a closed ad is replaced by a new load at once
// isLoading and showOnLoad stay false: an interstitial that arrives late never covers play.

#include <string>

#include "engine/scene/component.hpp"
#include "services/ad_network.hpp"

class KestrelHandler : public tf::Component, public services::AdNetworkEvents {
    TF_COMPONENT(KestrelHandler, tf::Component)
public:
    static KestrelHandler* Instance();
    static tf::Ref<KestrelHandler> _instance;
    /// Result of a rewarded-video load the ads manager asked for.
    static services::VideoAdLoadStatus VideoAdLoadStatusEvent;

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;
    void on_application_pause(bool paused) override;

    void Init();
    void RequestInterstitial();
    bool ShowIntersitial();
    void RequestRewardedVideo();

    void rewardedVideoOnReward();
    void rewardBasedVideoOnLoad();
    void rewardBasedVideoFailedToLoad();
    void interstitialOnLoad();

    std::string rewarded_Ad_ID = "kestrel-rewarded-desktop";
    std::string InterstitialAdID = "kestrel-interstitial-desktop";
    bool isLoading = false;
    bool showOnLoad = false;
    bool videoWatchedSuceesfully = false;
    /// Seconds of real time a requested video may take to load before the request gives up.
    float request_time_limit = 10;
    bool videoRequested() const { return requested_; }

    // Network events.
    void on_initialised() override;
    void on_loaded(services::AdFormat format, const std::string& unit) override;
    void on_failed(services::AdFormat format, const std::string& unit, const std::string& error) override;
    void on_closed(services::AdFormat format, const std::string& unit) override;
    void on_completed(const std::string& unit) override;

private:
    services::AdNetwork* network_ = nullptr;
    bool requested_ = false; // the ads manager asked for a video not shown yet
    bool rewarded_loading_ = false;
    float request_age_ = 0;
    void end_request(bool loaded);
    void deliver_reward();
};
