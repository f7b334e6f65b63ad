#pragma once
// anky_csDino: moves the Ankylosaurus model in the world to match the clip its animator plays
// (the clips play in place), then bends spine, neck and tail, keeps the body on the ground and
// upright, and slows every clip in water.
//
//   awake          bones found by path under the object ("Anky/root/..."), audio source,
//                  animator and rigid body taken from the object, scale applied
//   input stage    AI: while the newest dinosaur (Dinos_Controller::_instance) walks and a walking
//                  clip plays, one extra forward-walk step (so such frames step twice); manual (on
//                  platforms with a keyboard): keys and mouse write "State", "Attack", "Idle" and
//                  the turning and look values
//   motion stage   the first matching clip row: forward walk, backward walk, two strafes, run,
//                  attack lunge (2.75 degrees a frame until 80 % of the clip), stop, other
//   cues           animcount (frame 0..30 of the clip cycle) re-draws the voice's pitch on the
//                  step and growl frames; isdead set late in a death clip, cleared in a rise clip
//   late stage     spine/neck/tail bending by spineYaw, spinePitch, balance; rigid body
//                  kinematic while lying or sitting; ground ray on layer 8 (height, slope
//                  orientation, slide off slopes above 10 degrees); scale and mass
//   water          inside a trigger named "Water" every clip runs at 0.75 speed
//
// Steps are per frame (units x scale x playback speed), as the clips were authored for them.

#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/component.hpp"

class anky_csDino : public tf::Component {
    TF_COMPONENT(anky_csDino, tf::Component)
public:
    static constexpr uint32_t GroundMask = 1u << 8;
    static constexpr float WaterSpeed = 0.75f;

    void awake() override;
    void update() override;
    void late_update() override;
    void on_trigger_stay(tf::Collider& other) override;
    void on_trigger_exit(tf::Collider& other) override;

    tf::Ref<tf::GameObject> Spine0, Spine1, Spine2;
    tf::Ref<tf::GameObject> Neck0, Neck1, Neck2, Neck3, Head;
    tf::Ref<tf::GameObject> Tail0, Tail1, Tail2, Tail3, Tail4, Tail5;
    float spineYaw = 0, spinePitch = 0, spineRoll = 0;
    float balance = 0;
    float ang = 0;
    float velZ = 0;
    float animcount = 0;
    bool reset = false;
    bool soundplayed = false;
    bool onwater = false;
    bool isdead = false;
    tf::Ref<tf::Animator> anim;
    tf::Ref<tf::AudioSource> source;
    tf::Ref<tf::Rigidbody> rg;
    float scale = 1;
    bool AI = true;

private:
    struct Clips;
    Clips clips() const;
    void manual_input();
    void motion(const Clips& c);
    void forward_walk(const Clips& c);
    void forward_step(float amount);
    void cues(const Clips& c);
    void bend();
    void ground();
};
