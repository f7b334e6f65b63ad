#pragma once
// Test support of the ads manager: a headless engine with an AdsManager on a persistent object
// whose calls into the adapters, the bridge and the promotion components are recorded here and
// answered by the test.
//
//   AdsTest          `ads` (made by make_ads()), `calls` (what was asked, in order), the answers
//                    (interstitial_ready, second_network_ready, installed), the toasts and alerts
//   document(body)   "<gameconfigs>" + body + "</gameconfigs>" parsed

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/net/xml.hpp"
#include "services/ads_manager.hpp"
#include "support/engine_fixture.hpp"

namespace tf::test {

tf::XmlDocument document(const std::string& body);

class AdsTest : public EngineTest {
protected:
    AdsTest();
    explicit AdsTest(EngineBackends backends);
    ~AdsTest() override;

    /// An AdsManager whose start-up goes to the empty scene "Next" (not yet started: step once).
    AdsManager& make_ads();
    /// Runs frames until the scene "Next" is loaded, at most `seconds` of frames.
    bool reach_next(double seconds);

    AdsManager* ads = nullptr;
    EventLog calls;
    std::vector<std::string> toasts;
    struct Alert {
        std::string msg, yes, no;
        bool text_field;
    };
    std::vector<Alert> alerts;
    /// Answers the alert on screen as the bridge would, then shows the next one waiting.
    void answer(const std::string& input);
    bool interstitial_ready = true;
    bool second_network_ready = true;
    std::set<std::string> installed;
    bool menu_ad_handler = true;
    std::vector<std::string> opened_links;

private:
    void install_calls();
    bool alert_open_ = false;
    std::vector<std::function<void()>> waiting_alerts_;
};

} // namespace tf::test
