/*
 * Plays one of eight position shakes on a gun's holder, then refuses further shakes for a
 * cool-down. The holder is looked up once in start, so this code does not follow a gun selected
 * later. CallEffect turns a number counted from 1 into a table row, and the delayed MakeReady
 * lifts the refusal.
 */
#include "aiming/cam_shake_effect.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/tween/tween.hpp"
#include "hunt/game_manager.hpp"

tf::Ref<CamShakeEffect> CamShakeEffect::myScript;

const std::array<CamShakeEffect::Pattern, 8> CamShakeEffect::kPatterns = {{
    {{2.5f, 0, 0}, 0.3f},
    {{0, 2.5f, 0}, 0.3f},
    {{2.5f, 2.5f, 0}, 0.2f},
    {{2.5f, -2.5f, 0}, 0.2f},
    {{-2.5f, -2.5f, 0}, 0.2f},
    {{-2.5f, 2.5f, 0}, 0.2f},
    {{-2.5f, 0, 0}, 0.3f},
    {{0, -2.5f, 0}, 0.3f},
}};

void CamShakeEffect::awake() {
    myScript = this;
}

void CamShakeEffect::start() {
    GameManager* gm = GameManager::myScript.get();
    if (!gm) return;
    const int gun = gm->Selected_Gun;
    // Selected_Gun counts from 1, so gun 3 takes Gun_Parent[2]; 0 or a number past the list leaves
    // TargetPlayer as it was.
    if (gun >= 1 && gun <= static_cast<int>(gm->Gun_Parent.size()))
        TargetPlayer = gm->Gun_Parent[static_cast<size_t>(gun - 1)];
}

void CamShakeEffect::CallEffect(int Count) {
    if (!Is_ReadyToShake) return;
    if (Count >= 1 && Count <= static_cast<int>(kPatterns.size()) && TargetPlayer) {
        const Pattern& p = kPatterns[static_cast<size_t>(Count - 1)];
        tf::TweenArgs args;
        args.time = p.duration;
        args.delay = 0;
        args.is_local = true;
        args.ease = tf::EaseType::InOutElastic;
        tf::tween::shake_position(*TargetPlayer, p.amount, args);
    }
    // Runs even when Count is out of range or no holder is set, so such a call also uses up the
    // cool-down.
    Is_ReadyToShake = false;
    invoke("MakeReady", kCoolDown);
}

void CamShakeEffect::MakeReady() {
    Is_ReadyToShake = true;
}

TF_REGISTER(CamShakeEffect) {
    r.op("CallEffect", &CamShakeEffect::CallEffect);
    r.op("MakeReady", &CamShakeEffect::MakeReady);
    r.field("myScript", &CamShakeEffect::myScript);
    r.field("TargetPlayer", &CamShakeEffect::TargetPlayer);
    r.field("Is_ReadyToShake", &CamShakeEffect::Is_ReadyToShake);
}
