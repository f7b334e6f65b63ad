/*
 * Sets two engine-wide values once, at start; nothing here restores them or reapplies them later.
 */
#include "ui_motion/never_sleep.hpp"

#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"

void neverSleep::start() {
    tf::Engine& engine = game_object().engine();
    engine.time().set_time_scale(1);
    engine.app().set_sleep_timeout(tf::SleepTimeout::never);
}

TF_REGISTER(neverSleep) {}
