#pragma once
// Fixture of the services tests: a headless engine with the scripted platform, the bridge object
// and both ad adapters, and a stand-in for the ads manager (registered as "AdsManager" only while
// the real one is not part of the build) that records what the adapters and components ask of it.

#include <string>
#include <vector>

#include "services/kestrel_handler.hpp"
#include "services/plover_video_handler.hpp"
#include "services/scripted_ad_network.hpp"
#include "services/scripted_native_plugin.hpp"
#include "services/services_platform.hpp"
#include "services/zorvex_lib_handler.hpp"
#include "support/engine_fixture.hpp"

class StubAds : public tf::Component {
    TF_COMPONENT(StubAds, tf::Component)
public:
    void ShowRewardedVideo(int type);
    void VideoRewardSuccess();
    void AddCoins(int coins);
    void MakeRequestAdAvailable() { ++spacing_starts; }
    void LoadNextLevel(float delay) { next_level_delays.push_back(delay); }
    void AlertCallback(std::string input) { answers.push_back(input); }
    void PromoCallback(std::string code) { answers.push_back("promo:" + code); }

    int rewardType = 0;
    int alertType = 0;
    int spacing_starts = 0;
    std::vector<float> next_level_delays;
    std::vector<std::string> answers;
};

/// True when the stand-in is what "AdsManager" names (before the real manager is merged).
bool stub_ads_registered();

class ServicesTest : public tf::test::EngineTest {
protected:
    ServicesTest();
    void SetUp() override;

    /// Adds the stand-in ads manager on an object named "AdsManager".
    StubAds& add_ads();
    int coins() const;

    services::ServicesPlatform* platform = nullptr;
    services::ScriptedAdNetwork* first = nullptr;
    services::ScriptedAdNetwork* second = nullptr;
    services::ScriptedNativePlugin* native = nullptr;
    ZorvexLibHandler* bridge = nullptr;
    KestrelHandler* kestrel = nullptr;
    PloverVideoHandler* plover = nullptr;
};
