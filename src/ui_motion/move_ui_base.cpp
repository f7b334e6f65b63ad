/*
 * Plays a UI element's entry and exit by starting tweens that run side by side. awake must run
 * first: it replaces zero settings with defaults, records a slide's home in _val and moves the
 * element off it, so that CallStart and Call have a distance to cover. Each tween takes its
 * timing, curve and loop mode from tween_args. Fades and fills tween a plain number and hand it to
 * a callback by name, which writes it to the Text or Image. _val is shared by slides, pop-up and
 * fill, so its meaning depends on the flags set.
 */
#include "ui_motion/move_ui_base.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace {

// The component the element's flags promise; throws MissingObject (stopping the step) when absent.
template <class T> T& required(const tf::GameObject& go) {
    // Wrapping the result in a Ref makes the dereference checked; dereferencing a null pointer
    // directly would be undefined behaviour.
    return *tf::Ref<T>(go.get_component<T>());
}

} // namespace

void MoveUIBase::awake() {
    tf::Transform& tr = transform();
    // Zero counts as unset here and in the next three lines, so a scene cannot ask for a real 0.
    // An element at local scale 1 gets 0.5, which a pop-up then grows from; a slide overwrites the
    // value below.
    if (_val == 0) _val = tr.local_scale().x - 0.5f;
    if (addValue == 0) addValue = 1;
    if (alphaVal == 0) alphaVal = 1;
    if (time == 0) time = 1;

    // The home is read in world space, the slides later run in the local frame.
    if (xDir) {
        // Home has to be saved before the offset is applied. With x at 10, left set and addValue
        // 3, _val becomes 10 and the element waits at 7; the entry slides it back to 10, and
        // Reverse later sends it to 9.
        tf::Vector3 p = tr.position();
        _val = p.x;
        p.x += left ? -static_cast<float>(addValue) : static_cast<float>(addValue);
        tr.set_position(p);
    }
    if (yDir) {
        tf::Vector3 p = tr.position();
        _val = p.y;
        p.y += up ? static_cast<float>(addValue) : -static_cast<float>(addValue);
        tr.set_position(p);
    }
    // Playing has to wait until the blocks above have stored the home in _val and displaced the
    // element; earlier, a slide would head for the wrong target.
    if (directPlay) CallStart();

    if (IsText && alphaFade) {
        tf::Color c = _textColor;
        c.a = 0; // invisible until faded in
        required<tf::Text>(game_object()).color = c;
    } else {
        _textColor = required<tf::Image>(game_object()).color;
    }
}

// Each step only starts a tween and returns, so the flagged effects overlap instead of following
// one another.
void MoveUIBase::CallStart() {
    tf::GameObject& go = game_object();
    if (popup) tf::tween::scale_from(go, {_val, _val, _val}, tween_args(time, delay));
    // The amount is added to the current scale, z untouched: from 1 the entry leads to 2, and the
    // -1 in Reverse leads back to 1. Playing the entry twice without a Reverse adds up.
    if (scale) tf::tween::scale_add(go, {1, 1, 0}, tween_args(time, delay));
    if (alphaFade) {
        // The fade is 0.1 s shorter than the other entry tweens but shares their delay: with time
        // 1 it lasts 0.9 s.
        tf::TweenArgs a = tween_args(time - 0.1f, delay);
        a.on_update = IsText ? "TextFade" : "SpriteFade";
        a.on_complete = IsText ? "OnTextFadeComplete" : "OnSpriteFadeComplete";
        // Starting from the opacity the graphic has now, not from a fixed 0, avoids a jump when
        // the element is already partly visible.
        tf::tween::value_to(go, faded_alpha(), alphaVal, a);
    }
    if (LR_Move) tf::tween::move_to_x(go, _val, tween_args(time, delay));
    if (UD_Move) tf::tween::move_to_y(go, _val, tween_args(time, delay));
    if (moveToPos) tf::tween::move_to(go, _pos, tween_args(time, delay));
    if (Image_Fill) {
        // The fill passes a wait of 0, so it starts at once even when delay holds back the other
        // steps.
        tf::TweenArgs a = tween_args(time, 0);
        a.on_update = "ChangeVal";
        tf::tween::value_to(go, 0, _val, a);
    }
    Call();
}

void MoveUIBase::Reverse() {
    tf::GameObject& go = game_object();
    // The exit slides go one unit past home, not addValue back out.
    if (xDir) tf::tween::move_to_x(go, left ? _val - 1 : _val + 1, tween_args(time, revdelay));
    // The exit leaves on the side the entry came from: with up set, awake put the element above
    // home, and a home of 50 gives an exit target of 51.
    if (yDir) tf::tween::move_to_y(go, up ? _val + 1 : _val - 1, tween_args(time, revdelay));
    if (alphaFade) {
        tf::TweenArgs a = tween_args(time, revdelay);
        a.on_update = IsText ? "TextFade" : "SpriteFade";
        a.on_complete = IsText ? "OnTextFadeReverseComplete" : "OnSpriteFadeReverseComplete";
        tf::tween::value_to(go, faded_alpha(), IsText ? 0.0f : _textColor.a, a);
    }
    if (moveToPos) tf::tween::move_to(go, startPos, tween_args(time, delay));
    // This step has its own fixed timing, 0.5 s with no wait, whatever time and revdelay say.
    if (scale) tf::tween::scale_add(go, {-1, -1, 0}, tween_args(0.5f, 0));
    // Here addValue is a coordinate, not an offset as in awake: 300 sends the element to local x
    // 300 wherever it stands.
    if (LR_Move) tf::tween::move_to_x(go, static_cast<float>(addValue), tween_args(time, revdelay));
    if (UD_Move) tf::tween::move_to_y(go, static_cast<float>(addValue), tween_args(time, revdelay));
    if (Image_Fill) {
        tf::TweenArgs a = tween_args(time, revdelay);
        a.on_update = "ChangeVal";
        // Draining begins at _val, not at the fill amount currently shown, so a Reverse during the
        // entry fill makes the image jump to _val first.
        tf::tween::value_to(go, _val, 0, a);
    }
}

void MoveUIBase::Call() {
    tf::GameObject& go = game_object();
    if (xDir) tf::tween::move_to_x(go, _val, tween_args(time, delay));
    if (yDir) tf::tween::move_to_y(go, _val, tween_args(time, delay));
}

void MoveUIBase::CallWithReverse() {
    Call();
    // The wait counts from this call and leaves out delay. With time 1 and delay 0 the slide ends
    // after 1 s, the element rests for 1 s, and Reverse starts at 2 s.
    invoke("Reverse", time + 1);
}

void MoveUIBase::ChangeVal(float value) {
    required<tf::Image>(game_object()).set_fill_amount(value);
}

void MoveUIBase::TextFade(float value) {
    required<tf::Text>(game_object()).color.a = value;
}

void MoveUIBase::SpriteFade(float value) {
    required<tf::Image>(game_object()).color.a = value;
}

// Writing the end value outright, here and in the other completions, keeps the final opacity
// independent of where the last tween step landed.
void MoveUIBase::OnTextFadeComplete() {
    TextFade(alphaVal);
}

void MoveUIBase::OnSpriteFadeComplete() {
    SpriteFade(alphaVal);
}

void MoveUIBase::OnTextFadeReverseComplete() {
    TextFade(0);
}

void MoveUIBase::OnSpriteFadeReverseComplete() {
    SpriteFade(0);
}

// Shared settings for each tween of this class; is_local makes move targets count in the parent's
// frame. The curve and loop numbers are converted anew on each call, so a bad number is reported
// for each tween built, not once per element.
tf::TweenArgs MoveUIBase::tween_args(float duration, float wait) const {
    tf::TweenArgs a;
    a.time = duration;
    a.delay = wait;
    a.ease = ease();
    a.loop = loop();
    a.is_local = true;
    return a;
}

tf::EaseType MoveUIBase::ease() const {
    // The conversion yields nothing for an unknown number, such as 33; the animation then still
    // plays, with a linear curve.
    if (auto e = tf::ease_type_from_int(effectType)) return *e;
    tf::report_bad_data("MoveUIBase on " + transform().path(),
                        "effectType " + std::to_string(effectType) +
                            " is not an ease curve (0..32); linear used");
    return tf::EaseType::Linear;
}

tf::LoopType MoveUIBase::loop() const {
    if (auto l = tf::loop_type_from_int(loopType)) return *l;
    tf::report_bad_data("MoveUIBase on " + transform().path(),
                        "loopType " + std::to_string(loopType) + " is not a loop mode (0..2); played once");
    return tf::LoopType::None;
}

float MoveUIBase::faded_alpha() const {
    if (IsText) return required<tf::Text>(game_object()).color.a;
    return required<tf::Image>(game_object()).color.a;
}

// The op names must match the strings given to on_update, on_complete and invoke above. Renaming
// one means changing both places, and the compiler does not notice a mismatch.
TF_REGISTER(MoveUIBase) {
    r.op("CallStart", &MoveUIBase::CallStart);
    r.op("Reverse", &MoveUIBase::Reverse);
    r.op("Call", &MoveUIBase::Call);
    r.op("CallWithReverse", &MoveUIBase::CallWithReverse);
    r.op("ChangeVal", &MoveUIBase::ChangeVal);
    r.op("TextFade", &MoveUIBase::TextFade);
    r.op("SpriteFade", &MoveUIBase::SpriteFade);
    r.op("OnTextFadeComplete", &MoveUIBase::OnTextFadeComplete);
    r.op("OnSpriteFadeComplete", &MoveUIBase::OnSpriteFadeComplete);
    r.op("OnTextFadeReverseComplete", &MoveUIBase::OnTextFadeReverseComplete);
    r.op("OnSpriteFadeReverseComplete", &MoveUIBase::OnSpriteFadeReverseComplete);
    r.field("xDir", &MoveUIBase::xDir);
    r.field("yDir", &MoveUIBase::yDir);
    r.field("left", &MoveUIBase::left);
    r.field("up", &MoveUIBase::up);
    r.field("scale", &MoveUIBase::scale);
    r.field("popup", &MoveUIBase::popup);
    r.field("directPlay", &MoveUIBase::directPlay);
    r.field("time", &MoveUIBase::time);
    r.field("delay", &MoveUIBase::delay);
    r.field("revdelay", &MoveUIBase::revdelay);
    r.field("alphaVal", &MoveUIBase::alphaVal);
    r.field("_val", &MoveUIBase::_val);
    r.field("effectType", &MoveUIBase::effectType);
    r.field("loopType", &MoveUIBase::loopType);
    r.field("addValue", &MoveUIBase::addValue);
    r.field("_pos", &MoveUIBase::_pos);
    r.field("startPos", &MoveUIBase::startPos);
    r.field("alphaFade", &MoveUIBase::alphaFade);
    r.field("moveToPos", &MoveUIBase::moveToPos);
    r.field("LR_Move", &MoveUIBase::LR_Move);
    r.field("UD_Move", &MoveUIBase::UD_Move);
    r.field("Image_Fill", &MoveUIBase::Image_Fill);
    r.field("IsText", &MoveUIBase::IsText);
    r.field("_textColor", &MoveUIBase::_textColor);
}
