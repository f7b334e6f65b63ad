/*
 * Publishes the most recently awakened instance through a static and registers its fields.
 */
#include "hunt/bullet_movement.hpp"

tf::Ref<BulletMovement> BulletMovement::myScript;

void BulletMovement::awake() {
    myScript = this;
}

TF_REGISTER(BulletMovement) {
    r.field("myScript", &BulletMovement::myScript);
    r.field("Target", &BulletMovement::Target);
}
