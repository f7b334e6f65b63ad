#pragma once
// Fixture of the services tests: a headless engine with the scripted platform, the bridge object
// and both ad adapters, and (through add_ads) the real ads manager, whose start-up waits long
// enough that these tests stay on their scene.

#include "services/ads_manager.hpp"
#include "services/kestrel_handler.hpp"
#include "services/plover_video_handler.hpp"
#include "services/scripted_ad_network.hpp"
#include "services/scripted_native_plugin.hpp"
#include "services/services_platform.hpp"
#include "services/zorvex_lib_handler.hpp"
#include "support/engine_fixture.hpp"

class ServicesTest : public tf::test::EngineTest {
protected:
    ServicesTest();
    void SetUp() override;

    /// Adds the ads manager on its object "AdsManager" (first network first, no spacing) and runs
    /// its first frame.
    AdsManager& add_ads();
    int coins() const;
    /// Answers the alert on screen and delivers the answer.
    void answer_alert(bool yes, const std::string& text = {});

    services::ServicesPlatform* platform = nullptr;
    services::ScriptedAdNetwork* first = nullptr;
    services::ScriptedAdNetwork* second = nullptr;
    services::ScriptedNativePlugin* native = nullptr;
    ZorvexLibHandler* bridge = nullptr;
    KestrelHandler* kestrel = nullptr;
    PloverVideoHandler* plover = nullptr;
};
