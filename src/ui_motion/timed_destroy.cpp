/*
 * Each enable starts the wait by name, so DestroyAfterDelay must stay registered; the whole object
 * goes, not just this component.
 */
#include "ui_motion/timed_destroy.hpp"

#include "engine/scene/game_object.hpp"

void TimedDestroy::on_enable() {
    start_coroutine("DestroyAfterDelay");
}

tf::Routine TimedDestroy::DestroyAfterDelay() {
    co_await tf::Seconds{_destroyDelay};
    tf::GameObject::destroy(game_object());
}

TF_REGISTER(TimedDestroy) {
    r.op("DestroyAfterDelay", &TimedDestroy::DestroyAfterDelay);
    r.field("_destroyDelay", &TimedDestroy::_destroyDelay);
}
