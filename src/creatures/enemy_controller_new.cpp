/*
 * Drives one armed figure as a chain in which each stage starts the next: a delayed start turns a
 * mover on, update steps it, and an arrival leads to a pause, a crouch or the removal of the
 * object. The clip number held by the animator doubles as state, since an arrival reads it to tell
 * a walking patrol from a run to cover. TempCount and the two mover flags must change together,
 * because a mover whose latch value does not match keeps stepping without registering an arrival.
 * Wounds and death are read from EnemyDetails on the character whenever they matter.
 */
#include "creatures/enemy_controller_new.hpp"

#include <algorithm>

#include "creatures/enemy_details.hpp"
#include "engine/input/input.hpp"
#include "engine/kit/shooting_effect.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/schedule/routine.hpp"

tf::Ref<EnemyController_New> EnemyController_New::myScript;

EnemyDetails* EnemyController_New::details() const {
    return Enemy_Char ? Enemy_Char->get_component<EnemyDetails>() : nullptr;
}

// A character without EnemyDetails counts as alive, and in is_hurt as unwounded, so it simply
// keeps patrolling.
bool EnemyController_New::is_dead() const {
    const EnemyDetails* d = details();
    return d && d->Is_Dead;
}

bool EnemyController_New::is_hurt() const {
    const EnemyDetails* d = details();
    return d && d->Is_Hurted;
}

// The -1 for a missing animator equals none of the clip constants, so an arrival then flips the
// latch but starts neither a pause nor a crouch.
int EnemyController_New::clip() const {
    return Enemy_Animator ? Enemy_Animator->get_integer(AnimContrl) : -1;
}

void EnemyController_New::set_clip(int value) {
    if (Enemy_Animator) Enemy_Animator->set_integer(AnimContrl, value);
}

void EnemyController_New::set_shooting(bool on) {
    if (!GunObject) return;
    if (auto* effect = GunObject->get_component<tf::ShootingEffect>()) effect->Is_Shooting = on;
}

void EnemyController_New::start() {
    myScript = this;
    TempCount = 2;
    Point_Target = Point_End;
    invoke("IdleToMove", static_cast<float>(Starting_Time));
}

// AnimationCount also decides what the first arrival does: with 0 (walk) the figure pauses and
// patrols, with 1 (run) it crouches at Point_End and starts firing.
void EnemyController_New::IdleToMove() {
    set_clip(AnimationCount);
    Is_MoveTo_Point1 = true;
}

void EnemyController_New::update() {
    // The else matters: a wounded forward arrival switches the backward mover on during this call,
    // and that mover must wait for the next frame so that only one step is made per frame.
    if (Is_MoveTo_Point1 && Enemy_Char)
        MoveTo_Point1();
    else if (Is_MoveTo_Point2 && Enemy_Char)
        MoveTo_Point2();
    if (!tf::Engine::current().app().is_android() && tf::input().get_key_down("a")) Check_CrouchPoint();
}

void EnemyController_New::MoveTo_Point1() {
    move(true);
}

void EnemyController_New::MoveTo_Point2() {
    move(false);
}

void EnemyController_New::move(bool forward) {
    if (!Enemy_Char || !Point_Target || is_dead()) return;
    const int arrive_latch = forward ? 2 : 1;
    const int after_latch = forward ? 1 : 2;
    tf::Transform& ch = Enemy_Char->transform();
    // The latch makes an arrival count once although the figure may stand on the target for
    // several frames. For the forward mover 2 becomes 1, which is just the value the backward
    // mover waits for, and the backward mover turns it back to 2.
    if (ch.local_position() == Point_Target->transform().local_position() && TempCount == arrive_latch) {
        TempCount = after_latch;
        const int c = clip();
        if (Is_OnlyRun) {
            // Only the forward mover ends a running figure's route.
            if (forward) {
                tf::Engine::current().destroy(game_object());
                return;
            }
        } else if (c == ClipWalk) {
            Is_MoveTo_Point1 = Is_MoveTo_Point2 = false;
            set_clip(ClipPause);
            // The latch is already 1 here, so the backward mover is the one able to register the
            // arrival at the cover point; the run clip set by Check_CrouchPoint then leads that
            // arrival to crouch.
            if (forward && is_hurt()) {
                Check_CrouchPoint();
                Is_MoveTo_Point2 = true;
            } else {
                start_coroutine(patrol_pause(forward, 1));
            }
        } else if (c == ClipRun) {
            crouch();
        }
    }
    // An arrival may have chosen a cover point: the step heads for the target as it is now.
    const tf::Vector3 target = Point_Target->transform().local_position();
    const float dt = tf::game_time().delta_time();
    ch.set_local_position(tf::Vector3::move_towards(ch.local_position(), target, speed * dt));
    // The figure turns only while its arrival is still to come. Each frame covers a share of the
    // remaining angle, for example 4 * 0.02 = 0.08 of it at 50 frames a second, and a zero offset
    // is skipped because it gives no direction to look in.
    if (TempCount != after_latch) {
        const tf::Vector3 along = target - ch.local_position();
        if (along.sqr_magnitude() > 0)
            ch.set_local_rotation(
                tf::Quaternion::slerp(ch.local_rotation(), tf::Quaternion::look_rotation(along), 4 * dt));
    }
}

// Relies on move having checked Enemy_Char and Point_Target. Both movers go off so that nothing
// shifts or turns the figure while it fires.
void EnemyController_New::crouch() {
    Is_MoveTo_Point1 = Is_MoveTo_Point2 = false;
    set_clip(ClipCrouch);
    Enemy_Char->transform().set_local_rotation(Point_Target->transform().local_rotation());
    invoke("Crouch_ToShoot", 2.0f);
}

// Hands over to the mover opposite to the one that arrived, the only one whose latch value matches
// after that arrival.
void EnemyController_New::swap_movers(bool from_forward) {
    Is_MoveTo_Point1 = !from_forward;
    Is_MoveTo_Point2 = from_forward;
}

// Waits at a patrol end and looks for a wound after each wait, so a figure hit while standing runs
// for cover without finishing the pause.
tf::Routine EnemyController_New::patrol_pause(bool from_forward, int delay) {
    co_await tf::NextFrame{};
    if (is_hurt()) {
        Check_CrouchPoint();
        swap_movers(from_forward);
    }
    // Integer division: a delay of 1 gives 0 s here and 1 s below, while a delay of 2 would give 1
    // s and then 2 s.
    co_await tf::Seconds{static_cast<float>(delay / 2)};
    if (is_hurt()) {
        Check_CrouchPoint();
        swap_movers(from_forward);
        co_return;
    }
    co_await tf::Seconds{static_cast<float>(delay)};
    if (is_hurt()) {
        Check_CrouchPoint();
        swap_movers(from_forward);
        co_return;
    }
    // Traced from the start: the forward mover reaches Point_End (latch 2 to 1) and this picks
    // Point_End again, so the backward mover arrives at once (latch 1 to 2) and its pause picks
    // Point_Start. From then on the forward mover walks to Point_Start and the backward one to
    // Point_End.
    Point_Target = from_forward ? Point_End : Point_Start;
    move(from_forward);
    swap_movers(from_forward);
    set_clip(ClipWalk);
}

// Only picks the target, speed and clip; a mover must be on, or be switched on by the caller, for
// the figure to get there. With an empty list the target stays as it was.
void EnemyController_New::Check_CrouchPoint() {
    if (!Enemy_Char) return;
    const tf::Vector3 at = Enemy_Char->transform().local_position();
    Distances.assign(Points_Crouch.size(), 0.0f);
    for (size_t i = 0; i < Points_Crouch.size(); ++i)
        if (Points_Crouch[i])
            Distances[i] = tf::Vector3::distance(Points_Crouch[i]->transform().local_position(), at);
    if (!Distances.empty()) Dist_Short = *std::min_element(Distances.begin(), Distances.end());
    // Exact comparison works because Dist_Short is a copy of one of these values. Distances 6, 4
    // and 4 give 4, and the loop ends on the third point.
    for (size_t i = 0; i < Points_Crouch.size(); ++i)
        if (Points_Crouch[i] && Distances[i] == Dist_Short) Point_Target = Points_Crouch[i];
    speed = CoverSpeed;
    set_clip(ClipRun);
}

// Queues one whole firing phase at once. The bursts end at 1.2, 1.7 and 2.2 s, before the clip
// returns to crouch at 3 s; with a ShootDelay of 2 a new phase begins every 5 s.
void EnemyController_New::Crouch_ToShoot() {
    if (Is_OnlyRun) return;
    set_clip(ClipCrouchFire);
    invoke("Enemy_Shoot_On", 1.0f);
    invoke("Enemy_Shoot_On", 1.5f);
    invoke("Enemy_Shoot_On", 2.0f);
    invoke("CrouchFireToCrouch", 3.0f);
}

void EnemyController_New::Enemy_Shoot_On() {
    if (is_dead()) return;
    set_shooting(true);
    invoke("Enemy_Shoot_Off", 0.2f);
}

// Does not ask whether the figure is dead, so one killed in the middle of a burst still stops
// firing.
void EnemyController_New::Enemy_Shoot_Off() {
    set_shooting(false);
}

void EnemyController_New::CrouchFireToCrouch() {
    set_clip(ClipCrouch);
    // This is the only link to the next phase, so leaving it out for a dead figure ends the cycle.
    if (!is_dead()) invoke("Crouch_ToShoot", static_cast<float>(ShootDelay));
}

// The strings passed to invoke above match the op names here, so a method renamed in one place
// needs the same change in the other.
TF_REGISTER(EnemyController_New) {
    r.op("IdleToMove", &EnemyController_New::IdleToMove);
    r.op("MoveTo_Point1", &EnemyController_New::MoveTo_Point1);
    r.op("MoveTo_Point2", &EnemyController_New::MoveTo_Point2);
    r.op("Check_CrouchPoint", &EnemyController_New::Check_CrouchPoint);
    r.op("Crouch_ToShoot", &EnemyController_New::Crouch_ToShoot);
    r.op("Enemy_Shoot_On", &EnemyController_New::Enemy_Shoot_On);
    r.op("Enemy_Shoot_Off", &EnemyController_New::Enemy_Shoot_Off);
    r.op("CrouchFireToCrouch", &EnemyController_New::CrouchFireToCrouch);
    r.field("myScript", &EnemyController_New::myScript);
    r.field("Enemy_Char", &EnemyController_New::Enemy_Char);
    r.field("Enemy_Animator", &EnemyController_New::Enemy_Animator);
    r.field("Point_Start", &EnemyController_New::Point_Start);
    r.field("Point_End", &EnemyController_New::Point_End);
    r.field("Point_Target", &EnemyController_New::Point_Target);
    r.field("speed", &EnemyController_New::speed);
    r.field("Is_MoveTo_Point1", &EnemyController_New::Is_MoveTo_Point1);
    r.field("Is_MoveTo_Point2", &EnemyController_New::Is_MoveTo_Point2);
    r.field("AnimContrl", &EnemyController_New::AnimContrl);
    r.field("AnimationCount", &EnemyController_New::AnimationCount);
    r.field("TempCount", &EnemyController_New::TempCount);
    r.field("Points_Crouch", &EnemyController_New::Points_Crouch);
    r.field("Distances", &EnemyController_New::Distances);
    r.field("Dist_Short", &EnemyController_New::Dist_Short);
    r.field("GunObject", &EnemyController_New::GunObject);
    r.field("ShootDelay", &EnemyController_New::ShootDelay);
    r.field("Is_OnlyRun", &EnemyController_New::Is_OnlyRun);
    r.field("Starting_Time", &EnemyController_New::Starting_Time);
}
