#include "audio/btn_mute.hpp"

#include "audio/soundmanager.hpp"
#include "engine/tween/tween.hpp"

tf::Ref<BtnMute> BtnMute::myScript;

TF_REGISTER(BtnMute) {
    r.op("SwitchBtn", &BtnMute::SwitchBtn);
    r.field("myScript", &BtnMute::myScript);
    r.field("TargetImage", &BtnMute::TargetImage);
    r.field("TargetPosInDir", &BtnMute::TargetPosInDir);
    r.field("Direction", &BtnMute::Direction);
    r.field("Is_Mute", &BtnMute::Is_Mute);
}

void BtnMute::awake() {
    myScript = this;
}

void BtnMute::SwitchBtn() {
    Is_Mute = !Is_Mute;
    tf::TweenArgs args;
    args.time = SoundManager::KnobSlideTime;
    args.ease = tf::EaseType::OutSine;
    args.is_local = true;
    // Leaving the muted state moves the knob to the on place, entering it to the off place.
    tf::tween::move_to_x(TargetImage->game_object(), Is_Mute ? TargetPosInDir : SoundManager::KnobOnX, args);
}
