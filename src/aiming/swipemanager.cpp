/*
 * Defines this class's own instance reference, separate from SwipeControl's, and registers it.
 */
#include "aiming/swipemanager.hpp"

tf::Ref<Swipemanager> Swipemanager::mee;

TF_REGISTER(Swipemanager) {
    r.field("mee", &Swipemanager::mee);
}
