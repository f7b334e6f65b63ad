/*
 * Moves the bullet by a progress value, mfTime, that update() advances by fixed steps, and carries
 * the camera along with it. start() must run first: it fixes the start point, suspends aiming and
 * veils the HUD. The flight ends in EnableProp(), reached by a delayed invoke at full progress or
 * directly from Skip_Flight(); ended_ lets its work happen once. The veil is tracked per instance,
 * so on_destroy() can remove it even when the flight never got that far.
 */
#include "hunt/bulletfollow.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "hunt/play_area_manager.hpp"
#include "hunt/raycastfire.hpp"

namespace {
constexpr size_t kCurveX = 5;
constexpr size_t kCurveZ = 6;
constexpr size_t kCurveY = 7;
} // namespace

tf::Ref<Bulletfollow> Bulletfollow::running_;

Bulletfollow* Bulletfollow::running() {
    return running_.get();
}

float Bulletfollow::curve(size_t index, float time) const {
    return index < mAnimationCurves.size() ? mAnimationCurves[index].evaluate(time) : 0;
}

void Bulletfollow::start() {
    // Index 7 is the highest one read, so seven curves or fewer are reported; the flight goes on
    // regardless because curve() checks its bounds.
    if (mAnimationCurves.size() <= kCurveY)
        tf::report_bad_data(game_object().transform().path() + ":Bulletfollow.mAnimationCurves",
                            "needs 8 curves, has " + std::to_string(mAnimationCurves.size()) +
                                "; the missing ones read as 0");
    if (_TStartPos) mvStartPos = _TStartPos->transform().position();
    running_ = this;
    if (raycastfire::myscript) raycastfire::myscript->Disable_GunControll();
    // The HUD goes transparent, not away: a press held on its fire button still gets its release.
    if (PlayAreaManager* hud = PlayAreaManager::_instance.get()) {
        auto* veil = hud->game_object().add_component<tf::CanvasGroup>();
        veil->alpha = 0;
        hud_veil_ = veil;
    }
}

void Bulletfollow::on_destroy() {
    show_hud();
}

void Bulletfollow::show_hud() {
    // Dropping the reference below makes a second call, from on_destroy() after EnableProp(), do
    // nothing.
    if (tf::CanvasGroup* veil = hud_veil_.get()) tf::Engine::current().destroy(*veil);
    hud_veil_ = nullptr;
}

void Bulletfollow::update() {
    if (raycastfire::myscript) mvEndPos = raycastfire::myscript->Temp;
    if (mfTime > 1) return;
    // The press that fired the shot may still be this frame's; only a later one skips.
    if (++updates_ > 1 && !ended_ && tf::input().primary_pointer().down) {
        Skip_Flight();
        return;
    }
    transform().set_position(mvStartPos + (mvEndPos - mvStartPos) * mfTime);
    // The position is read back after the bullet has moved and already holds earlier offsets, so
    // the curve values add up from frame to frame rather than being placed from a fixed base.
    if (mT_BulletCamera) mvTempPos = mT_BulletCamera->transform().position();
    if (mfTime <= kCurvePart) {
        mfCurvetime += kCurveStep;
        mfCurvetime2 += kCurveStep;
        mvTempPos.x += curve(kCurveX, mfCurvetime);
        mvTempPos.y -= curve(kCurveY, mfCurvetime);
        mvTempPos.z += curve(kCurveZ, mfCurvetime2) * 0.1f;
        mfTime += kFlightStep;
    }
    // The frame that leaves the curve part runs this step too: progress goes from 0.795 to 0.8025
    // above, then to 0.8225 here, and passes 1 at 1.0025 nine frames later.
    if (mfTime >= kCurvePart && mfTime <= 1) {
        mfTime += kLastStep;
        // mvTempPos was read before the detach and is written back below, so letting go of the
        // parent does not shift the camera.
        if (mT_BulletCamera) mT_BulletCamera->transform().set_parent(nullptr);
    }
    if (mfTime >= 1) invoke("EnableProp", kAimingBack);
    if (_TEndpos) {
        const tf::Vector3 end = _TEndpos->transform().position();
        if (_mbullet) _mbullet->transform().look_at(end);
        if (mT_BulletCamera) mT_BulletCamera->transform().look_at(end);
    }
    if (mT_BulletCamera) mT_BulletCamera->transform().set_position(mvTempPos);
}

void Bulletfollow::EnableProp() {
    if (ended_) return;
    ended_ = true;
    // A newer bullet's start() may have taken the slot already, so only the current holder clears
    // it.
    if (running_.get() == this) running_ = nullptr;
    if (mT_BulletCamera) tf::Engine::current().destroy(*mT_BulletCamera);
    if (raycastfire::myscript) raycastfire::myscript->Enable_GunControll();
    show_hud();
}

void Bulletfollow::Skip_Flight() {
    if (ended_) return;
    if (raycastfire::myscript) mvEndPos = raycastfire::myscript->Temp;
    transform().set_position(mvEndPos);
    // Any value above 1 stops update() from moving the bullet again.
    mfTime = 1 + kLastStep;
    cancel_invoke("EnableProp");
    EnableProp();
}

TF_REGISTER(Bulletfollow) {
    r.op("EnableProp", &Bulletfollow::EnableProp);
    r.op("Skip_Flight", &Bulletfollow::Skip_Flight);
    r.field("mAnimationCurves", &Bulletfollow::mAnimationCurves);
    r.field("mT_BulletCamera", &Bulletfollow::mT_BulletCamera);
    r.field("_TEndpos", &Bulletfollow::_TEndpos);
    r.field("_TStartPos", &Bulletfollow::_TStartPos);
    r.field("mvStartPos", &Bulletfollow::mvStartPos);
    r.field("mvEndPos", &Bulletfollow::mvEndPos);
    r.field("mvBulletCamPos", &Bulletfollow::mvBulletCamPos);
    r.field("mvTempPos", &Bulletfollow::mvTempPos);
    r.field("mfTime", &Bulletfollow::mfTime);
    r.field("mfSpeed", &Bulletfollow::mfSpeed);
    r.field("mfSlowMotionFactor", &Bulletfollow::mfSlowMotionFactor);
    r.field("mfCurvetime", &Bulletfollow::mfCurvetime);
    r.field("mfCurvetime1", &Bulletfollow::mfCurvetime1);
    r.field("mfCurvetime2", &Bulletfollow::mfCurvetime2);
    r.field("mfCurvetime3", &Bulletfollow::mfCurvetime3);
    r.field("mfMaxSlowMotion", &Bulletfollow::mfMaxSlowMotion);
    r.field("_mbullet", &Bulletfollow::_mbullet);
    r.field("Is_EnableGun", &Bulletfollow::Is_EnableGun);
}
