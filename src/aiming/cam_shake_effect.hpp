#pragma once
// CamShakeEffect: shakes the selected gun's holder with one of eight short patterns, at most one
// shake every 5 s.
//
//   start              TargetPlayer := GameManager.Gun_Parent[Selected_Gun - 1]
//   CallEffect(Count)  when ready: pattern Count (1..8; any other number shakes nothing), not
//                      ready, MakeReady after 5 s
//   MakeReady()        the next shake may start
//
// A pattern is the tween package's position shake in local space with no delay. The patterns ask
// for elastic in-out easing; the package's shakes have a shape of their own (random offsets within
// the amount, shrinking linearly to nothing), so that is the curve that applies.

#include <array>

#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

class CamShakeEffect : public tf::Component {
    TF_COMPONENT(CamShakeEffect, tf::Component)
public:
    struct Pattern {
        tf::Vector3 amount;
        float duration;
    };
    static const std::array<Pattern, 8> kPatterns;
    static constexpr float kCoolDown = 5;

    void awake() override;
    void start() override;

    void CallEffect(int Count);
    void MakeReady();

    static tf::Ref<CamShakeEffect> myScript;

    tf::Ref<tf::GameObject> TargetPlayer;
    bool Is_ReadyToShake = true;
};
