/*
 * Lets a test watch and steer the ads manager without any real adapter or bridge. The constructors
 * fill the AdsCalls table with functions that note each request and answer from the fixture's
 * flags, and make_ads() then creates the manager that uses them. Alerts behave as on a device with
 * one dialog at a time: the first is shown, later ones wait, and answer() closes the current one
 * and brings up the next.
 */
#include "services/ads_fixture.hpp"

#include "engine/platform/application.hpp"
#include "services/ads_manager_calls.hpp"

namespace tf::test {

tf::XmlDocument document(const std::string& body) {
    return tf::XmlDocument::parse("<gameconfigs>" + body + "</gameconfigs>");
}

AdsTest::AdsTest() {
    install_calls();
}

AdsTest::AdsTest(EngineBackends backends) : EngineTest(std::move(backends)) {
    install_calls();
}

// The functions in AdsCalls capture this fixture, so they are cleared before its members go.
AdsTest::~AdsTest() {
    AdsCalls::reset();
}

void AdsTest::install_calls() {
    engine->app().set_opener([this](const std::string& url) {
        opened_links.push_back(url);
        return true;
    });
    // Gives the manager's start-up a scene to change to, as make_ads() names it as the next one.
    engine->scenes().register_scene("Next", [](tf::Scene&) {});
    AdsCalls& c = AdsCalls::get();
    c.show_interstitial = [this] {
        // The attempt is noted even when the answer is false, so tests can check refused calls and
        // their order.
        calls.add(interstitial_ready ? "interstitial shown" : "no interstitial");
        return interstitial_ready;
    };
    c.request_interstitial = [this] { calls.add("load interstitial"); };
    c.request_rewarded_video = [this] { calls.add("first video"); };
    c.show_rewarded_ad = [this] {
        calls.add(second_network_ready ? "second rewarded" : "second not ready");
        return second_network_ready;
    };
    c.show_skippable_ad = [this] {
        calls.add(second_network_ready ? "second video" : "second not ready");
        return second_network_ready;
    };
    c.is_game_installed = [this](const std::string& p) { return installed.count(p) > 0; };
    c.show_toast = [this](const std::string& msg) { toasts.push_back(msg); };
    c.show_alert = [this](const std::string&, const std::string& msg, const std::string& yes,
                          const std::string& no, bool text, std::function<void()> on_shown) {
        // Noted when requested, not when shown, so alerts also counts those still waiting.
        alerts.push_back({msg, yes, no, text});
        if (!alert_open_) {
            alert_open_ = true;
            if (on_shown) on_shown();
        } else {
            // An empty callback is stored as one that does nothing, because answer() calls the
            // entry without a test.
            waiting_alerts_.push_back(on_shown ? std::move(on_shown) : [] {});
        }
    };
    c.load_webview = [this] { calls.add("webview"); };
    c.share = [this](const std::string&) { calls.add("share"); };
    c.enable_menu_ad = [this](std::shared_ptr<tf::Texture>) {
        calls.add("menu ad");
        return menu_ad_handler;
    };
    c.set_more_games_button = [this] { calls.add("more games button"); };
    c.after_video_success = [this] {
        calls.add("extra time");
        return true;
    };
    c.watch_success = [this]() -> std::optional<std::string> {
        calls.add("watched");
        return std::string("4");
    };
}

// The callback runs while the alert still counts as open, so an alert raised from within it joins
// the queue instead of being shown at once.
void AdsTest::answer(const std::string& input) {
    ads->AlertCallback(input);
    alert_open_ = !waiting_alerts_.empty();
    if (!alert_open_) return;
    auto next = std::move(waiting_alerts_.front());
    waiting_alerts_.erase(waiting_alerts_.begin());
    next();
}

AdsManager& AdsTest::make_ads() {
    auto& go = tf::GameObject::create("AdsManager");
    ads = go.add_component<AdsManager>();
    ads->nextSceneName = "Next";
    return *ads;
}

// Checks after each frame, so it returns on the first one that has the scene active. With zero
// seconds no frame runs and the answer is false.
bool AdsTest::reach_next(double seconds) {
    for (double t = 0; t < seconds; t += dt) {
        step();
        if (engine->scenes().active_scene().name() == "Next") return true;
    }
    return false;
}

} // namespace tf::test
