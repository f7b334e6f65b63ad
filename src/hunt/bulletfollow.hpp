#pragma once
// Bulletfollow: the flying bullet of the bullet view. It flies in a straight line from where it
// started to the shot's hit point while the bullet camera rides behind it along offset curves; the
// player's aiming is suspended for the flight and comes back 2 s after it ends.
//
//   start          mvStartPos := _TStartPos; aiming suspended (raycastfire.Disable_GunControll);
//                  the HUD (with the scope overlay) made transparent, so the flight fills the
//                  screen; its controls still take the pointer (a held fire press gets its release)
//   every frame    (steps per frame, not per second: the flight follows the frame rate)
//                  mvEndPos := raycastfire.Temp; nothing more once mfTime > 1; the bullet at
//                  start + (end - start) x mfTime; up to 0.8 the camera is offset by curves 5 (x),
//                  7 (y, subtracted) at mfCurvetime and 6 x 0.1 (z) at mfCurvetime2, both clocks
//                  +0.015 and mfTime +0.0075 (about 107 frames); from 0.8 to 1 mfTime +0.02 (about
//                  10 frames) with the camera let go of its parent; at 1 EnableProp after 2 s;
//                  the bullet model and the camera look at _TEndpos
//   EnableProp()   the camera object destroyed; aiming back (raycastfire.Enable_GunControll); the
//                  HUD shown again (also when the bullet goes first)
//   Skip_Flight()  a tap or click after the flight's first frame: the bullet at the hit point, the
//                  flight over and EnableProp at once. The shot was resolved when it was fired, so
//                  skipping changes nothing but what is shown.
//   running()      the flight of the bullet view under way, or null
//
// mAnimationCurves needs entries 5, 6 and 7; a missing one is reported once and reads as 0.

#include <vector>

#include "engine/anim/animation_curve.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

namespace tf {
class CanvasGroup;
}

class Bulletfollow : public tf::Component {
    TF_COMPONENT(Bulletfollow, tf::Component)
public:
    static constexpr float kCurveStep = 0.015f;
    static constexpr float kFlightStep = 0.0075f;
    static constexpr float kLastStep = 0.02f;
    static constexpr float kCurvePart = 0.8f;
    static constexpr float kAimingBack = 2;

    void start() override;
    void update() override;
    void on_destroy() override;

    void EnableProp();
    void Skip_Flight();

    /// The bullet whose view has not ended yet (null when none).
    static Bulletfollow* running();

    std::vector<tf::AnimationCurve> mAnimationCurves;
    tf::Ref<tf::GameObject> mT_BulletCamera;
    tf::Ref<tf::GameObject> _TEndpos;
    tf::Ref<tf::GameObject> _TStartPos;
    tf::Vector3 mvStartPos;
    tf::Vector3 mvEndPos;
    tf::Vector3 mvBulletCamPos;
    tf::Vector3 mvTempPos;
    float mfTime = 0;
    float mfSpeed = 1;
    float mfSlowMotionFactor = 0.05f;
    float mfCurvetime = 0;
    float mfCurvetime1 = 0;
    float mfCurvetime2 = 0;
    float mfCurvetime3 = 0;
    float mfMaxSlowMotion = 0.7f;
    tf::Ref<tf::GameObject> _mbullet;
    bool Is_EnableGun = false;

private:
    float curve(size_t index, float time) const;

    void show_hud();

    static tf::Ref<Bulletfollow> running_;
    tf::Ref<tf::CanvasGroup> hud_veil_;
    int updates_ = 0;
    bool ended_ = false;
};
