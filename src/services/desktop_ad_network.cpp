/*
 * Plays the part of an ad network with timers and an in-game panel. A load counts down in loads_,
 * moves to held_ when it fills, and is used up by show(), which records it in shown_ and opens the
 * panel. Time advances only in pump(), which must be called regularly with real seconds, and the
 * listener hears its events from there alone. The panel's buttons merely set ending_, and the next
 * pump() closes the ad.
 */
#include "services/desktop_ad_network.hpp"

#include <algorithm>
#include <cmath>

#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "prefabs/ui_builders.hpp"

namespace services {

/// Above every page and dialog of the game.
constexpr int kAdPanelOrder = 3000;

DesktopAdNetwork::~DesktopAdNetwork() {
    if (panel_ && tf::Engine::current_or_null()) tf::Engine::current().destroy(*panel_);
}

void DesktopAdNetwork::initialise(const std::string&) {
    // A running countdown or a finished initialisation turns a repeated call into a no-op, so
    // on_initialised is sent at most once.
    if (initialised_ || init_left_ || !s_.initialise) return;
    init_left_ = s_.initialise_delay;
}

void DesktopAdNetwork::load(AdFormat format, const std::string& unit) {
    // Asking again gives up a held ad of the same format and unit and starts its pending load
    // over, so ready() turns false for that pair right away.
    std::erase_if(held_, [&](const auto& h) { return h.first == format && h.second == unit; });
    std::erase_if(loads_, [&](const Load& l) { return l.format == format && l.unit == unit; });
    loads_.push_back({format, unit, initialised_ ? s_.load_delay : 0.0});
}

bool DesktopAdNetwork::ready(AdFormat format, std::string_view unit) const {
    return std::any_of(held_.begin(), held_.end(),
                       [&](const auto& h) { return h.first == format && h.second == unit; });
}

bool DesktopAdNetwork::show(AdFormat format, const std::string& asked) {
    const std::string unit = asked.empty() && format == AdFormat::RewardedVideo ? s_.default_video : asked;
    if (!initialised_ || shown_ || !ready(format, unit)) return false;
    std::erase_if(held_, [&](const auto& h) { return h.first == format && h.second == unit; });
    shown_ = Shown{format, unit};
    open_panel();
    return true;
}

void DesktopAdNetwork::open_panel() {
    namespace ui = prefabs::ui;
    tf::Engine& e = tf::Engine::current();
    tf::GameObject& page = ui::page("DesktopAdPanel", kAdPanelOrder, true);
    e.dont_destroy_on_load(page);
    // The backdrop takes every pointer press: nothing beneath the ad can be reached.
    ui::panel(page.transform(), "Backdrop", {0, 0}, {4000, 4000}, tf::Color(0.05f, 0.05f, 0.08f, 0.97f));
    const bool video = shown_->format == AdFormat::RewardedVideo;
    ui::text(page.transform(), "Title", s_.name + (video ? " video ad" : " ad"), {0, 120}, {900, 80}, 44);
    countdown_ = &ui::text(page.transform(), "Countdown", "", {0, 0}, {900, 80}, 36);
    tf::Button& close = ui::button(page.transform(), video ? "Skip" : "Close", video ? "Skip" : "Close",
                                   {0, -160}, {240, 80}, nullptr, "");
    close.on_click.add_listener([this, video] { video ? skip_clicked() : close_clicked(); });
    close.game_object().set_active(video); // an interstitial offers it after a while
    close_button_ = &close.game_object();
    panel_ = &page;
    // Saved before it is zeroed, so a game running at 0.5 returns to 0.5 in finish() and not to 1.
    time_scale_before_ = e.time().time_scale();
    e.time().set_time_scale(0);
    e.app().set_paused(true);
}

void DesktopAdNetwork::close_clicked() {
    if (shown_ && shown_->format == AdFormat::Interstitial && shown_->close_offered) ending_ = false;
}

// Leaving is put off to pump() so that the panel is not destroyed from within its own button's
// click.
void DesktopAdNetwork::skip_clicked() {
    if (shown_ && shown_->format == AdFormat::RewardedVideo) ending_ = false;
}

// Needs shown_ to be set. It is copied, and the state, panel and pause are cleared, before the
// listener is told, so a callback that calls show() is not refused because of this ad.
void DesktopAdNetwork::finish(bool completed) {
    Shown was = *shown_;
    shown_.reset();
    ending_.reset();
    if (panel_) tf::Engine::current().destroy(*panel_);
    panel_ = nullptr;
    tf::Engine& e = tf::Engine::current();
    e.time().set_time_scale(time_scale_before_);
    e.app().set_paused(false);
    if (!listener_) return;
    if (was.format == AdFormat::RewardedVideo) {
        if (completed)
            listener_->on_completed(was.unit);
        else
            listener_->on_skipped(was.unit);
    }
    listener_->on_closed(was.format, was.unit);
}

void DesktopAdNetwork::pump(double real_dt) {
    // With the default 0.1 seconds and steps of 0.04 the rest goes 0.06, 0.02, -0.02, so the third
    // pump() initialises.
    if (init_left_ && (*init_left_ -= real_dt) <= 0) {
        init_left_.reset();
        initialised_ = true;
        for (Load& l : loads_)
            l.left = s_.load_delay;
        if (listener_) listener_->on_initialised();
    }
    // Finished loads are copied out first because a listener may call load(), which changes
    // loads_.
    std::vector<Load> done;
    for (Load& l : loads_) {
        if (!initialised_) continue;
        if ((l.left -= real_dt) <= 0) done.push_back(l);
    }
    std::erase_if(loads_, [](const Load& l) { return l.left <= 0; });
    for (const Load& l : done) {
        if (s_.fail_loads) {
            if (listener_) listener_->on_failed(l.format, l.unit, "no fill");
            continue;
        }
        held_.emplace_back(l.format, l.unit);
        if (listener_) listener_->on_loaded(l.format, l.unit);
    }
    if (!shown_) return;
    // Tested before the age grows, so a skip pressed just before the end wins over completion.
    if (ending_) {
        finish(*ending_);
        return;
    }
    shown_->age += real_dt;
    if (shown_->format == AdFormat::RewardedVideo) {
        double left = s_.video_length - shown_->age;
        if (left <= 0) {
            finish(true);
            return;
        }
        // Rounded up: 1.8 seconds left reads 2 and the last second reads 1. It never reads 0,
        // because that case has returned above.
        if (countdown_) countdown_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left)));
    } else if (!shown_->close_offered && shown_->age >= s_.interstitial_close_after) {
        shown_->close_offered = true;
        if (close_button_) close_button_->set_active(true);
    }
}

} // namespace services
