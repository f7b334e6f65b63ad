#pragma once
// ScriptedAdNetwork: an ad network that does only what its driver says — tests, and automation
// scripts through ScriptedServices. Engine-free.
//
//   initialise        completes on the next pump unless set_initialise(false)
//   load              waits for fill() or fail(), or answers on the next pump when auto_fill /
//                     auto_fail is set
//   show              takes the held ad; the ad is then on screen until close() (an interstitial)
//                     or complete() / skip() (a video, which closes it too). A show pauses the
//                     application and its close resumes it, on the next pump, through on_pause.
//   record            loads, shows and the unit of each, for tests to read

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/ad_network.hpp"

namespace services {

class ScriptedAdNetwork : public AdNetwork {
public:
    /// `default_video`: the unit an empty show asks for (the second network's plain video).
    explicit ScriptedAdNetwork(std::string name, std::string default_video = {})
        : name_(std::move(name)), default_video_(std::move(default_video)) {}

    void initialise(const std::string& app_id) override;
    bool initialised() const override { return initialised_; }
    void load(AdFormat format, const std::string& unit) override;
    bool ready(AdFormat format, std::string_view unit) const override;
    bool show(AdFormat format, const std::string& unit) override;
    void set_listener(AdNetworkEvents* listener) override { listener_ = listener; }
    void pump(double real_dt) override;

    // Driving it.
    void set_initialise(bool on) { initialise_ = on; }
    void set_auto_fill(bool on) { auto_fill_ = on; }
    void set_auto_fail(bool on) { auto_fail_ = on; }
    /// Completes the pending loads of `format` (every unit when `unit` is empty); false when none.
    bool fill(AdFormat format, const std::string& unit = {});
    bool fail(AdFormat format, const std::string& unit = {}, const std::string& error = "no fill");
    /// The ad on screen: a video watched to the end, left early, or an interstitial closed.
    bool complete();
    bool skip();
    bool close();
    /// Called with true when a show takes the screen and false when it leaves it (next pump).
    std::function<void(bool)> on_pause;

    const std::string& name() const { return name_; }
    bool showing() const { return on_screen_.has_value(); }
    int loads(AdFormat format) const;
    int shows(AdFormat format) const;
    const std::vector<std::string>& shown_units() const { return shown_units_; }

private:
    using Key = std::pair<AdFormat, std::string>;
    bool finish_loads(AdFormat format, const std::string& unit, bool ok, const std::string& error);
    void end_show(bool completed, bool video);

    std::string name_;
    std::string default_video_;
    AdNetworkEvents* listener_ = nullptr;
    bool initialise_ = true, initialising_ = false, initialised_ = false;
    bool auto_fill_ = false, auto_fail_ = false;
    std::vector<Key> pending_loads_;
    std::vector<Key> held_;
    std::optional<Key> on_screen_;
    std::deque<std::function<void()>> due_; // events for the next pump
    std::map<AdFormat, int> loads_, shows_;
    std::vector<std::string> shown_units_;
};

} // namespace services
