#pragma once
// TimerScript: the level timer on the HUD canvas. It counts the level's time limit down on game
// time, so it stands still while the objective panel or an intro is shown (the HUD is inactive)
// and while the game is paused.
//
//   creation        _instance
//   start           mf_TimerTime := the level's time limit; the countdown runs
//   every frame     while mb_UpdateTime: the remaining time, rounded up to whole seconds, as
//                   "MM:SS"; red with a white outline from 5 s on (never set back); at 0 the
//                   first run-out offers the extra life, the second fails the level
//
// A run-out while the level is already complete or failed offers nothing: the result stands.

#include "engine/scene/component.hpp"
#include "engine/ui/text.hpp"

class TimerScript : public tf::Component {
    TF_COMPONENT(TimerScript, tf::Component)
public:
    /// Remaining seconds from which the text turns red.
    static constexpr float WarningSeconds = 5;

    void awake() override;
    void start() override;
    void update() override;

    /// "MM:SS" of `remaining` seconds rounded up to whole seconds (below 0 reads as 0).
    static std::string format_time(float remaining);

    static tf::Ref<TimerScript> _instance;
    static int elapsed_time; ///< kept for scene data; not used

    float mf_TimerTime = 0; ///< remaining seconds
    tf::Ref<tf::Text> TimerText;
    int min = 0;
    int sec = 0;
    bool mb_CallLife = false;   ///< the extra life has been offered
    bool mb_UpdateTime = false; ///< the countdown runs

private:
    void run_out();
};
