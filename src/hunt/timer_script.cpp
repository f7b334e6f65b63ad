/*
 * Runs the level's countdown and decides what a run-out means. start() picks the limit, update()
 * subtracts frame time and redraws the text, and run_out() stops the clock. UI_Handler can restart
 * it by writing mf_TimerTime and mb_UpdateTime, so run_out() may come twice; mb_CallLife tells the
 * two apart.
 */
#include "hunt/timer_script.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "hunt/game_manager.hpp"
#include "hunt/ui_handler.hpp"

tf::Ref<TimerScript> TimerScript::_instance;
int TimerScript::elapsed_time = 0;

namespace {

int whole_seconds(float remaining) {
    // Rounding up keeps "00:01" on screen until the time is really gone: 0.2 gives 1, and 0 or
    // less gives 0.
    return remaining > 0 ? static_cast<int>(std::ceil(remaining)) : 0;
}

} // namespace

std::string TimerScript::format_time(float remaining) {
    const int n = whole_seconds(remaining);
    char text[16];
    // 75.3 s rounds up to 76 and prints "01:16".
    std::snprintf(text, sizeof text, "%02d:%02d", n / 60, n % 60);
    return text;
}

void TimerScript::awake() {
    _instance = this;
}

void TimerScript::start() {
    mb_UpdateTime = true;
    const GameManager& gm = *GameManager::myScript;
    const int level = gm.Selected_Level;
    // Levels count from 1 and the list from 0, so level 3 reads entry 2.
    if (level >= 1 && level <= static_cast<int>(gm.Level_Time.size())) {
        mf_TimerTime = static_cast<float>(gm.Level_Time[static_cast<size_t>(level - 1)]);
    } else {
        tf::report_bad_data("TimerScript",
                            "no time limit for level " + std::to_string(level) + "; using 60 s");
        mf_TimerTime = 60;
    }
}

void TimerScript::update() {
    if (!mb_UpdateTime) return;
    mf_TimerTime -= tf::game_time().delta_time();
    const int n = whole_seconds(mf_TimerTime);
    min = n / 60;
    sec = n % 60;
    TimerText->text = format_time(mf_TimerTime);
    if (mf_TimerTime <= WarningSeconds) {
        TimerText->color = tf::Color::red();
        TimerText->outline_color = tf::Color::white();
    }
    if (mf_TimerTime <= 0) run_out();
}

void TimerScript::run_out() {
    mf_TimerTime = 0;
    // Stopped before anything else, or update() would run out again every frame.
    mb_UpdateTime = false;
    GameManager* gm = GameManager::myScript.get();
    // During the complete or fail wait the level's result is already decided.
    if (gm && gm->level_ended()) return;
    if (mb_CallLife) {
        // The second run-out takes the same path as the player's Close button.
        UI_Handler::_instance->OnBtn_Click("Close");
    } else {
        mb_CallLife = true;
        UI_Handler::_instance->Call_LifePanel();
    }
}

TF_REGISTER(TimerScript) {
    r.field("_instance", &TimerScript::_instance);
    r.field("mf_TimerTime", &TimerScript::mf_TimerTime);
    r.field("TimerText", &TimerScript::TimerText);
    r.field("elapsed_time", &TimerScript::elapsed_time);
    r.field("min", &TimerScript::min);
    r.field("sec", &TimerScript::sec);
    r.field("mb_CallLife", &TimerScript::mb_CallLife);
    r.field("mb_UpdateTime", &TimerScript::mb_UpdateTime);
}
