/*
 * Requests one ping-pong tween per frame, testing Is_Rotate first, so with both flags set only the
 * swing runs. Changing _val or _time during play makes the next request differ from the running
 * tween.
 */
#include "ui_motion/scale_effect.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/tween/tween.hpp"

void ScaleEffect::update() {
    tf::TweenArgs a;
    a.loop = tf::LoopType::PingPong;
    if (Is_Rotate) {
        a.time = 2;
        a.ease = tf::EaseType::Linear;
        tf::tween::rotate_to(game_object(), {0, 60, 0}, a);
    } else if (Is_Scale) {
        a.time = _time;
        a.ease = tf::EaseType::OutSine;
        tf::tween::scale_to(game_object(), {_val, _val, _val}, a);
    }
}

TF_REGISTER(ScaleEffect) {
    r.field("Is_Rotate", &ScaleEffect::Is_Rotate);
    r.field("Is_Scale", &ScaleEffect::Is_Scale);
    r.field("_val", &ScaleEffect::_val);
    r.field("_time", &ScaleEffect::_time);
}
