#pragma once
// Autoplay: a bot that plays the game from start-up as a player would, for --autoplay.
//
//   run()   from the start-up scene to the menu, then for each level: the daily bonus when it is
//           offered, Play, the theme, the level on the carousel, the gun screen (the best gun it
//           owns or can buy; buying it first), the hunt button, then aiming at the nearest living
//           creature's head through the aiming camera and firing with the fire button at the
//           weapon's pace, taking the extra life when the timer offers it. A failed level is
//           retried once. One line per level ("autoplay: forest 3 won, 950 coins"), then
//           "autoplay: W of N levels won"; exit 0 when every level was won, else 1.
//
// Time goes by `dt` a frame, as in scripts. The bot reads only the game's public state (the
// handlers' instances, the HUD, the panels, the creatures' components) and acts only through the
// controls a player has; the carousel's page and the zoom slider are set through their own
// controls. A step that cannot happen within its time limit (a control that never becomes
// pressable, a scene that never loads) ends that level as lost, saying why.

#include <functional>
#include <iosfwd>
#include <vector>

#include "app/options.hpp"

namespace tf::app {

/// The thirty levels in campaign order: forest 1..15, then desert 1..15.
std::vector<LevelRef> campaign_levels();

class Autoplay {
public:
    Autoplay(double dt, std::function<void()> frame, std::ostream& out);
    /// Plays the levels in order; the exit code (0 when all were won).
    int run(const std::vector<LevelRef>& levels);
    /// Game seconds the last run() stepped through.
    double seconds_played() const { return seconds_played_; }

private:
    struct Impl;
    double dt_;
    std::function<void()> frame_;
    std::ostream& out_;
    double seconds_played_ = 0;
};

} // namespace tf::app
