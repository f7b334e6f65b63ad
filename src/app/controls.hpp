#pragma once
// Pressing the game's controls and turning its camera the way a player does, for the script runner
// and the autoplay bot.
//
//   Pointer             the pointer of this platform: the mouse on the desktop, finger 0 on Android
//   find_clickable      the visible, interactable control bound to an operation ("Class.Op" or
//                       "Class.Op(ARG)"), or why there is none
//   press_control       the pointer down and/or up over that control (no frame is run)
//   aim_collider        the collider of an object to aim at: its own or one below it; with a part
//                       ("head", "body"), the one whose tag names it
//   aim_main_camera_at  turns the main camera (through its aiming camera when it has one) so its
//                       centre ray meets the collider, or why it does not

#include <optional>
#include <string>

#include "engine/core/vector.hpp"

namespace tf {
class Collider;
class Component;
class GameObject;
class SyntheticInput;
} // namespace tf

namespace tf::app {

struct Pointer {
    Pointer();
    bool down(Vector2 p);
    void move(Vector2 p);
    bool up(Vector2 p);

private:
    SyntheticInput& in_;
    bool touch_;
};

std::optional<std::string> find_clickable(const std::string& op, Component*& out);
std::optional<std::string> press_control(const std::string& op, bool press, bool release);
Collider* aim_collider(GameObject& go, const std::string& part);
std::optional<std::string> aim_main_camera_at(Collider& target);

} // namespace tf::app
