#pragma once
// EnemyController_New: an armed ground figure that patrols between two points and, once wounded,
// runs to the nearest cover point and fires bursts from there for ever. It sits on a controller
// object; the character (Enemy_Char, with EnemyDetails), both patrol points and every cover point
// are children of that object, and only local positions and rotations are compared and driven.
//
//   start            TempCount 2, Point_Target := Point_End, IdleToMove after Starting_Time s
//                    (clip := AnimationCount, forward mover on)
//   movers           forward (Is_MoveTo_Point1, wins) or backward (Is_MoveTo_Point2), one per
//                    frame; the latch TempCount lets one register an arrival (2 forward, 1 backward)
//   arrival          walking: clip 25 and a patrol-end pause (or cover when wounded); running:
//                    crouch (clip 3) facing Point_Target's local rotation, Crouch_ToShoot after
//                    2 s; Is_OnlyRun: the controller's object is destroyed (forward mover only)
//   pause            about 1 s; the very first arrival is followed by two (the first one
//                    re-targets Point_End itself), as the patrol has always done
//   Check_CrouchPoint  the nearest cover point becomes the target (ties: the later one), run at 8
//   firing cycle     Crouch_ToShoot: clip 5, Enemy_Shoot_On at 1, 1.5 and 2 s (0.2 s bursts of the
//                    gun's ShootingEffect), CrouchFireToCrouch at 3 s: clip 3 and the next phase
//                    ShootDelay s later, until the figure is dead
//   keyboard         on platforms with a keyboard, A sends the figure to cover
//
// Clip values of the AnimContrl parameter: 0 walk, 1 run, 3 crouch, 5 crouch-fire, 25 pause.

#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/scene/component.hpp"

class EnemyDetails;

class EnemyController_New : public tf::Component {
    TF_COMPONENT(EnemyController_New, tf::Component)
public:
    static constexpr int ClipWalk = 0, ClipRun = 1, ClipCrouch = 3, ClipCrouchFire = 5, ClipPause = 25;
    static constexpr float CoverSpeed = 8;

    void start() override;
    void update() override;

    void IdleToMove();
    void MoveTo_Point1();
    void MoveTo_Point2();
    void Check_CrouchPoint();
    void Crouch_ToShoot();
    void Enemy_Shoot_On();
    void Enemy_Shoot_Off();
    void CrouchFireToCrouch();

    static tf::Ref<EnemyController_New> myScript;

    tf::Ref<tf::GameObject> Enemy_Char;
    tf::Ref<tf::Animator> Enemy_Animator;
    tf::Ref<tf::GameObject> Point_Start;
    tf::Ref<tf::GameObject> Point_End;
    tf::Ref<tf::GameObject> Point_Target;
    float speed = 0;
    bool Is_MoveTo_Point1 = false;
    bool Is_MoveTo_Point2 = false;
    std::string AnimContrl;
    int AnimationCount = 0;
    int TempCount = 0;
    std::vector<tf::Ref<tf::GameObject>> Points_Crouch;
    std::vector<float> Distances;
    float Dist_Short = 0;
    tf::Ref<tf::GameObject> GunObject;
    int ShootDelay = 0;
    bool Is_OnlyRun = false;
    int Starting_Time = 0;

private:
    EnemyDetails* details() const;
    bool is_dead() const;
    bool is_hurt() const;
    int clip() const;
    void set_clip(int value);
    void set_shooting(bool on);
    /// One frame of a mover; `forward` picks the latch values and the pause's direction.
    void move(bool forward);
    void crouch();
    void swap_movers(bool from_forward);
    tf::Routine patrol_pause(bool from_forward, int delay);
};
