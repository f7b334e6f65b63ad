#pragma once
// AdNetwork: one advertising network as the ad adapters see it, free of the engine, so that the
// desktop networks, the scripted networks of tests and automation runs, and any real SDK stand
// behind the same calls.
//
//   AdFormat          interstitial or rewarded video
//   AdNetworkEvents   what a network reports: loaded, failed to load, closed, completed, skipped
//   AdNetwork         initialise, load and show each format, readiness tests, the listener
//   StaticEvent       a run-wide event whose listener list is swapped with compare-and-swap
//   CoinsAdded, VideoAdLoadStatus   the ads manager's coin event and the first network's
//                     requested-video load result (KestrelHandler::VideoAdLoadStatusEvent)
//
// Threads: every call is made on the main loop, and a network delivers every event on the main
// loop too (a network whose SDK answers on another thread queues the answer and hands it over in
// pump()). An event is never delivered from inside the call that caused it: a show reports its
// close on a later pump at the earliest, so a listener may load or show again from an event.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

/// A run-wide event. Adding and removing listeners replaces the list with a compare-and-swap loop,
/// so a listener added from another thread is not lost; raise() calls a snapshot of the list in the
/// order the listeners were added, so a listener may add or remove listeners while it runs.
template <class... Args> class StaticEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for remove().
    int add(Listener fn) {
        const int id = next_id_.fetch_add(1);
        update([&](List& l) { l.emplace_back(id, fn); });
        return id;
    }
    void remove(int id) {
        update([&](List& l) { std::erase_if(l, [id](const auto& e) { return e.first == id; }); });
    }
    bool has_listeners() const {
        auto l = list_.load();
        return l && !l->empty();
    }
    void raise(Args... args) const {
        auto l = list_.load();
        if (!l) return;
        for (const auto& e : *l)
            e.second(args...);
    }

private:
    using List = std::vector<std::pair<int, Listener>>;
    template <class F> void update(F&& change) {
        auto old = list_.load();
        for (;;) {
            auto next = std::make_shared<const List>([&] {
                List l = old ? *old : List{};
                change(l);
                return l;
            }());
            if (list_.compare_exchange_weak(old, next)) return;
        }
    }
    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<int> next_id_{1};
};

/// Raised with the new balance after every coin addition of the ads manager.
using CoinsAdded = StaticEvent<int>;
/// Raised by the first network's adapter with the result of a rewarded-video load the ads manager
/// asked for: false makes the ads manager ask the second network.
using VideoAdLoadStatus = StaticEvent<bool>;

} // namespace services
