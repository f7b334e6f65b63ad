/*
 * Fades the opacity of one text or image with a tween that calls back by operation name. AlphFade
 * starts it, OnAlphaFade applies each value and OnAlphaFadeComplete settles the end. All three
 * reach the colour through faded_color, so IsText decides in one place which graphic is used.
 */
#include "ui_motion/alpha_script.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

tf::Ref<AlphaScript> AlphaScript::myScript;

void AlphaScript::awake() {
    myScript = this;
}

void AlphaScript::start() {
    if (IsOnStart) AlphFade();
}

void AlphaScript::AlphFade() {
    tf::TweenArgs a;
    a.time = TimeInSec;
    a.delay = Delay;
    a.ease = tf::EaseType::Linear;
    // Both strings must match the operations registered below, since the tween finds its callbacks
    // by name.
    a.on_update = "OnAlphaFade";
    a.on_complete = "OnAlphaFadeComplete";
    // The starting opacity is read now, when the tween is created, not after Delay has passed.
    tf::tween::value_to(game_object(), faded_color().a, AlphaValue, a);
}

void AlphaScript::OnAlphaFade(float value) {
    faded_color().a = value;
}

void AlphaScript::OnAlphaFadeComplete() {
    // A text object stays active even when IsNeedImageFalse is set.
    if (!IsText && IsNeedImageFalse) game_object().set_active(false);
    faded_color().a = AlphaValue;
}

// Returns a reference into the graphic, so assigning to its alpha changes what is drawn and leaves
// red, green and blue alone. The component is looked up on each call and not kept.
tf::Color& AlphaScript::faded_color() const {
    // The graphic the scene promises; throws MissingObject (stopping the call) when absent.
    if (IsText) return tf::Ref<tf::Text>(get_component<tf::Text>())->color;
    return tf::Ref<tf::Image>(get_component<tf::Image>())->color;
}

TF_REGISTER(AlphaScript) {
    r.op("AlphFade", &AlphaScript::AlphFade);
    r.op("OnAlphaFade", &AlphaScript::OnAlphaFade);
    r.op("OnAlphaFadeComplete", &AlphaScript::OnAlphaFadeComplete);
    r.field("myScript", &AlphaScript::myScript);
    r.field("IsText", &AlphaScript::IsText);
    r.field("_textColor", &AlphaScript::_textColor);
    r.field("AlphaValue", &AlphaScript::AlphaValue);
    r.field("TimeInSec", &AlphaScript::TimeInSec);
    r.field("Delay", &AlphaScript::Delay);
    r.field("IsOnStart", &AlphaScript::IsOnStart);
    r.field("IsNeedImageFalse", &AlphaScript::IsNeedImageFalse);
}
