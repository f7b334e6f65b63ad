#pragma once
// PloverVideoHandler: the second ad network's adapter (videos by placement id), on a persistent
// object.
//
//   start              initialises the network with the ads manager's ploverVideoAdID; once
//                      initialised both placements load, and each is loaded again after it closes
//   ShowRewardedAd     placement zoneID; ShowSkippableAd the network's default video; both false
//                      until the network is initialised or while nothing is held
//   rewards            only a rewarded placement watched to the end pays (completed); a skipped
//                      video and the plain "video" placement pay nothing

#include <string>

#include "engine/scene/component.hpp"
#include "services/ad_network.hpp"

class PloverVideoHandler : public tf::Component, public services::AdNetworkEvents {
    TF_COMPONENT(PloverVideoHandler, tf::Component)
public:
    static PloverVideoHandler* Instance();
    static tf::Ref<PloverVideoHandler> _instance;

    void awake() override;
    void start() override;
    void on_destroy() override;

    void Init();
    bool ShowRewardedAd();
    bool ShowSkippableAd();
    void ShowInterstitial();
    bool ShowNormalVideodAd();
    /// "failed", "skipped" or "finished", as the network's old show-result callback reports.
    void HandleShowResult(std::string result);

    std::string zoneID = "rewardedVideo";
    std::string zoneID1 = "video";

    void on_initialised() override;
    void on_completed(const std::string& unit) override;
    void on_skipped(const std::string& unit) override;
    void on_closed(services::AdFormat format, const std::string& unit) override;

private:
    services::AdNetwork* network_ = nullptr;
    bool show(const std::string& unit);
    void pay();
};
