/*
 * Hands the delay to destroy once, using m_time as start finds it.
 */
#include "ui_motion/self_destroy.hpp"

#include "engine/scene/game_object.hpp"

void SelfDestroy::start() {
    tf::GameObject::destroy(game_object(), m_time);
}

TF_REGISTER(SelfDestroy) {
    r.field("m_time", &SelfDestroy::m_time);
}
