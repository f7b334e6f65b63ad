/*
 * Keeps its object alive across scene loads, from awake on.
 */
#include "ui_motion/dont_destroy.hpp"

#include "engine/scene/game_object.hpp"

void DontDestroy::awake() {
    tf::GameObject::dont_destroy_on_load(game_object());
}

TF_REGISTER(DontDestroy) {}
