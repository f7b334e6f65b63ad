#pragma once
// AdNetwork: one advertising network as the ad adapters see it, free of the engine, so that the
// desktop networks, the scripted networks of tests and automation runs, and any real SDK stand
// behind the same calls.
//
//   AdFormat          interstitial or rewarded video
//   AdNetworkEvents   what a network reports: loaded, failed to load, closed, completed, skipped
//   AdNetwork         initialise, load and show each format, readiness tests, the listener
//
// Threads: every call is made on the main loop, and a network delivers every event on the main
// loop too (a network whose SDK answers on another thread queues the answer and hands it over in
// pump()). An event is never delivered from inside the call that caused it: a show reports its
// close on a later pump at the earliest, so a listener may load or show again from an event.

#include <string>
#include <string_view>

namespace services {

enum class AdFormat {
    Interstitial,  ///< full-screen ad with a close button; pays nothing
    RewardedVideo, ///< video that pays its reward when watched to the end
};

/// Receives a network's events, on the main loop. Every handler defaults to doing nothing.
class AdNetworkEvents {
public:
    virtual ~AdNetworkEvents() = default;
    /// The network finished initialising; loads may start from here on.
    virtual void on_initialised() {}
    /// An ad of `format` loaded for `unit` (the ad-unit or placement id) and can be shown.
    virtual void on_loaded(AdFormat format, const std::string& unit) { (void)format, (void)unit; }
    /// A load of `format` for `unit` failed; `error` says why. No ad of that format is held.
    virtual void on_failed(AdFormat format, const std::string& unit, const std::string& error) {
        (void)format, (void)unit, (void)error;
    }
    /// A shown ad left the screen (after completed or skipped, for a video). The ad is used up.
    virtual void on_closed(AdFormat format, const std::string& unit) { (void)format, (void)unit; }
    /// A rewarded video of `unit` was watched to the end: the reward is earned. Comes once per show,
    /// before on_closed.
    virtual void on_completed(const std::string& unit) { (void)unit; }
    /// A rewarded video of `unit` was left before the end: no reward. Comes before on_closed.
    virtual void on_skipped(const std::string& unit) { (void)unit; }
};

/// One ad network. A network holds at most one loaded ad per (format, unit); a new load of the same
/// pair replaces it, and a shown ad is used up (load again after on_closed).
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    /// Starts initialising with the deployment's application or game id; on_initialised follows.
    /// A second call while initialised does nothing.
    virtual void initialise(const std::string& app_id) = 0;
    /// True once on_initialised has been delivered. Loads and shows before that fail.
    virtual bool initialised() const = 0;

    /// Starts loading an ad of `format` for `unit`; on_loaded or on_failed follows.
    virtual void load(AdFormat format, const std::string& unit) = 0;
    /// True while a loaded ad of `format` for `unit` is held and not yet shown.
    virtual bool ready(AdFormat format, std::string_view unit) const = 0;
    /// Shows the held ad of `format` for `unit`; false (and nothing shown, no event) when none is
    /// ready. An empty `unit` asks the network for its default video. While shown, the ad covers
    /// the game and the application is paused, as on a device.
    virtual bool show(AdFormat format, const std::string& unit) = 0;

    /// Where events go; null stops them. The listener must outlive the network or be reset first.
    virtual void set_listener(AdNetworkEvents* listener) = 0;
    /// Delivers the events that are due; the owner calls it once per frame on the main loop.
    virtual void pump(double real_dt) = 0;
};

} // namespace services
