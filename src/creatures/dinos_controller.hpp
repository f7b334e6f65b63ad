#pragma once
// Dinos_Controller: the behaviour of one huntable dinosaur. It walks to its route point and eats,
// idles or attacks there; when the level is alerted or it is wounded it stands, flees to its
// refuge or charges the player; it takes the rifle's damage, dies, and fails the level when a
// charge reaches the player.
//
//   state             m_CurrentDinoState, written to the animator's "AnimCount" every frame
//                     (Attack also draws a playback speed in 0.2..1 every frame)
//   start             a creature starting Idle or Run follows its route (MoveTo_Point, every
//                     0.01 s after mf_StartDelay, at walking speed); any other start stands
//   Next_Behaviour()  alert: Idle now, reactions (CheckforNextBehaviour) 0.3 s + 0.5 s later
//   ApplyDamage(v, _) wound: reactions 0.3 s later; at no health the death: head-shot clip at once
//                     or, for body-shot deaths with the bullet camera on, Normal_Dead after 1 s;
//                     minimap marker off, object off after 3 s, the level's target count lowered
//                     when the rifle marked the shot as a target hit
//   reaching the player  stops every sound, attacks, and (once per level) fails it: grayscale
//                     view, the HUD's scratch filling over 0.5 s, the fail panel after 1.8 s
//
// The delayed calls go by name (MoveTo_Point, CheckforNextBehaviour, GotoBehaviour, Call_Dead,
// Disable_Obj, Call_LF). A dead creature ignores alerts and further damage, and a pending reaction
// is cancelled with every loop it would start, so nothing moves after death.
//
// Attack-at-route-end levels: stored theme-1 level 2, 7 or 15, or stored theme-2 level 8 or 15
// (both keys are read, whichever theme is played).

#include "engine/anim/animator.hpp"
#include "engine/scene/component.hpp"

class Dinos_Controller : public tf::Component {
    TF_COMPONENT(Dinos_Controller, tf::Component)
public:
    enum class Dino_State { Idle, Walk, Run, Hurt, Attack, HeadShot_Dead, Normal_Dead, Eat };

    static constexpr float LoopPeriod = 0.01f;
    static constexpr float EndDistance = 0.3f;

    void awake() override;
    void start() override;
    void update() override;

    void ApplyDamage(int _val, int FromVal);
    void Next_Behaviour();
    void Check_Health();
    void MoveTo_Point();
    void CheckforNextBehaviour();
    void GotoBehaviour();
    void AfterHurtBehaviour();
    void Call_Dead();
    void Disable_Obj();
    void Call_LF();
    void ChangeVal(float _val);

    /// True once the creature has no health left.
    bool is_dead() const { return mf_Health <= 0; }
    /// True when the stored levels make creatures attack at their route end.
    static bool attacks_at_route_end();

    static tf::Ref<Dinos_Controller> _instance;

    Dino_State m_CurrentDinoState = Dino_State::Idle;
    tf::Ref<tf::GameObject> Player;
    tf::Ref<tf::Animator> Dino_Animator;
    tf::Ref<tf::GameObject> _target;
    tf::Ref<tf::GameObject> RunAway_Target;
    float mf_Health = 100;
    float mf_WalkSpeed = 1;
    float mf_RunSpeed = 2;
    float mf_StartDelay = 0;
    bool Is_RunAway = false;
    bool Is_Attack = false;
    bool Is_BodyShot = false;
    float DistBw_Player = 0;
    float Attack_Dist = 0;
    float Distance = 0;

private:
    void stop_reactions();
    void reached_player();
    static int draw_coin();

    /// "AnimCount"'s place among the animator's parameters, found once per controller.
    int anim_count_index_ = -1;
    const tf::AnimatorController* indexed_controller_ = nullptr;
};
