/*
 * Simulates an ad network whose results are decided by its driver and delivered through a queue. A
 * load becomes pending, then held once filled, then on screen once shown; each step moves the
 * format and unit pair from one container to the next. State such as the ad on screen changes at
 * once, while listener and pause callbacks wait in due_ until pump() runs them in the order they
 * were queued. Loads and shows need initialisation to have completed in an earlier pump.
 */
#include "services/scripted_ad_network.hpp"

#include <algorithm>

namespace services {

// With initialise_ off nothing is queued and no flag changes, so a later call can still start it.
void ScriptedAdNetwork::initialise(const std::string&) {
    if (initialised_ || initialising_ || !initialise_) return;
    initialising_ = true;
    due_.push_back([this] {
        initialising_ = false;
        initialised_ = true;
        if (listener_) listener_->on_initialised();
    });
}

void ScriptedAdNetwork::load(AdFormat format, const std::string& unit) {
    // Counts every request, even one rejected below before initialisation.
    ++loads_[format];
    if (!initialised_) {
        due_.push_back([this, format, unit] {
            if (listener_) listener_->on_failed(format, unit, "not initialised");
        });
        return;
    }
    Key k{format, unit};
    std::erase(held_, k); // a new load replaces the held ad
    // One entry per pair: loading the same unit twice before a fill gives one on_loaded, not two.
    if (std::find(pending_loads_.begin(), pending_loads_.end(), k) == pending_loads_.end())
        pending_loads_.push_back(k);
    // The lambda reads auto_fill_ when pumped, not here; if both flags are set, the load fills.
    if (auto_fill_ || auto_fail_)
        due_.push_back([this, format, unit] { finish_loads(format, unit, auto_fill_, "no fill"); });
}

bool ScriptedAdNetwork::ready(AdFormat format, std::string_view unit) const {
    return std::any_of(held_.begin(), held_.end(),
                       [&](const Key& k) { return k.first == format && k.second == unit; });
}

bool ScriptedAdNetwork::show(AdFormat format, const std::string& asked) {
    const std::string& unit = asked.empty() ? default_video_ : asked;
    if (!initialised_ || on_screen_) return false;
    auto it = std::find(held_.begin(), held_.end(), Key{format, unit});
    if (it == held_.end()) return false;
    // A held ad serves one show; the unit must be loaded again before the next.
    held_.erase(it);
    on_screen_ = Key{format, unit};
    ++shows_[format];
    shown_units_.push_back(unit);
    due_.push_back([this] {
        if (on_pause) on_pause(true);
    });
    return true;
}

void ScriptedAdNetwork::pump(double) {
    // Events queued while these run wait for the next pump.
    // An empty deque still allocates its block map: nothing due, nothing made.
    if (due_.empty()) return;
    std::deque<std::function<void()>> now;
    // Swapping first lets callbacks push to due_ without disturbing the loop over now.
    now.swap(due_);
    for (auto& f : now)
        f();
}

bool ScriptedAdNetwork::finish_loads(AdFormat format, const std::string& unit, bool ok,
                                     const std::string& error) {
    // Matches are copied first because a listener may call load() and change pending_loads_
    // mid-loop.
    std::vector<Key> done;
    for (const Key& k : pending_loads_)
        if (k.first == format && (unit.empty() || k.second == unit)) done.push_back(k);
    if (done.empty()) return false;
    for (const Key& k : done) {
        std::erase(pending_loads_, k);
        // Held before the listener is told, so ready() is already true inside on_loaded.
        if (ok) held_.push_back(k);
        if (!listener_) continue;
        if (ok)
            listener_->on_loaded(k.first, k.second);
        else
            listener_->on_failed(k.first, k.second, error);
    }
    return true;
}

// The result reflects loads pending now, but matching runs again in the pump: after fill() then
// fail() on one load, both return true and only the fill takes effect.
bool ScriptedAdNetwork::fill(AdFormat format, const std::string& unit) {
    bool any = std::any_of(pending_loads_.begin(), pending_loads_.end(), [&](const Key& k) {
        return k.first == format && (unit.empty() || k.second == unit);
    });
    if (any) due_.push_back([this, format, unit] { finish_loads(format, unit, true, {}); });
    return any;
}

bool ScriptedAdNetwork::fail(AdFormat format, const std::string& unit, const std::string& error) {
    bool any = std::any_of(pending_loads_.begin(), pending_loads_.end(), [&](const Key& k) {
        return k.first == format && (unit.empty() || k.second == unit);
    });
    if (any) due_.push_back([this, format, unit, error] { finish_loads(format, unit, false, error); });
    return any;
}

// Requires an ad on screen. Its key is copied before the reset because the queued events still
// need it.
void ScriptedAdNetwork::end_show(bool completed, bool video) {
    Key k = *on_screen_;
    on_screen_.reset();
    due_.push_back([this, k, completed, video] {
        if (listener_ && video) {
            if (completed)
                listener_->on_completed(k.second);
            else
                listener_->on_skipped(k.second);
        }
        if (listener_) listener_->on_closed(k.first, k.second);
        if (on_pause) on_pause(false);
    });
}

bool ScriptedAdNetwork::complete() {
    if (!on_screen_ || on_screen_->first != AdFormat::RewardedVideo) return false;
    end_show(true, true);
    return true;
}

bool ScriptedAdNetwork::skip() {
    if (!on_screen_ || on_screen_->first != AdFormat::RewardedVideo) return false;
    end_show(false, true);
    return true;
}

bool ScriptedAdNetwork::close() {
    if (!on_screen_) return false;
    // Closing a video early reports on_skipped before on_closed.
    end_show(false, on_screen_->first == AdFormat::RewardedVideo);
    return true;
}

int ScriptedAdNetwork::loads(AdFormat format) const {
    auto it = loads_.find(format);
    return it == loads_.end() ? 0 : it->second;
}

int ScriptedAdNetwork::shows(AdFormat format) const {
    auto it = shows_.find(format);
    return it == shows_.end() ? 0 : it->second;
}

} // namespace services
