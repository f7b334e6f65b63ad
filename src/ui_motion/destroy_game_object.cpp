/*
 * Destroys the listed objects on enabling; the list itself is left as it is.
 */
#include "ui_motion/destroy_game_object.hpp"

#include "engine/scene/game_object.hpp"

void DestroyGameObject::on_enable() {
    for (const tf::Ref<tf::GameObject>& obj : DelObj)
        if (obj) tf::GameObject::destroy(*obj);
}

TF_REGISTER(DestroyGameObject) {
    r.field("DelObj", &DestroyGameObject::DelObj);
}
