/*
 * Turns the animator's current and next clip into movement, cue timing and body pose. update takes
 * one snapshot of the clips, lets the AI or the keyboard feed ang and velZ, then moves the body
 * and derives the cue frame. late_update bends the bones, resets the rigid body and settles the
 * object on the ground. ang (turn per step) and velZ (step length) carry over between frames and
 * link the stages: input, walking and slope sliding change them, and motion and bending read them.
 */
#include "creatures/anky_cs_dino.hpp"

#include <cmath>
#include <initializer_list>

#include "creatures/dinos_controller.hpp"
#include "engine/core/mathf.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"

namespace {

using Names = std::initializer_list<std::string_view>;

// The clip lists are matched against the current and the next clip alike, so a row takes effect as
// soon as its clip starts blending in. The "...To..." entries are transition clips that must keep
// the body moving too.
const Names kForwardWalk = {"Anky|Step1",     "Anky|Step2",       "Anky|Step2ToWalk", "Anky|Walk",
                            "Anky|WalkGrowl", "Anky|Step2ToEatA", "Anky|Step2ToEatC", "Anky|Step2ToStand1C"};
const Names kBackwardWalk = {"Anky|Step1-", "Anky|Step2-",      "Anky|Step1ToWalk-",
                             "Anky|Walk-",  "Anky|Step2-ToSit", "Anky|Step2-ToStand2C"};
const Names kRun = {"Anky|Run", "Anky|Step2ToRun", "Anky|RunGrowl"};
const Names kLunge = {"Anky|Stand1ToAttackA", "Anky|Stand1ToAttackB"};
// Tested first in cues, so a blend between one of these and a step clip counts as quiet.
const Names kQuietMoves = {"Anky|Walk",     "Anky|Walk-",    "Anky|Step2ToWalk", "Anky|Step1ToWalk-",
                           "Anky|Strafe1+", "Anky|Strafe1-", "Anky|Strafe2+",    "Anky|Strafe2-"};
const Names kStepCues = {"Anky|Step1",       "Anky|Step1-",      "Anky|Step2",          "Anky|Step2-",
                         "Anky|Step2ToEatA", "Anky|Step2ToEatC", "Anky|Step2ToAttackB", "Anky|Step2-ToSit"};
// Matched against the current clip only, so the body becomes kinematic once the blend into such a
// clip has finished and stays so until the blend out of it ends.
const Names kLying = {"Anky|Die1",     "Anky|Die2",    "Anky|Rise1",    "Anky|Rise2",    "Anky|Sitting+",
                      "Anky|Sitting-", "Anky|SitLoop", "Anky|SitGrowl", "Anky|SleepLoop"};

// Pairs a bone member with its place in the hierarchy, so awake can fill all the bones in one
// loop.
struct BonePath {
    tf::Ref<tf::GameObject> anky_csDino::*bone;
    const char* path;
};

const BonePath kBones[] = {
    {&anky_csDino::Tail0, "Anky/root/pelvis/tail0"},
    {&anky_csDino::Tail1, "Anky/root/pelvis/tail0/tail1"},
    {&anky_csDino::Tail2, "Anky/root/pelvis/tail0/tail1/tail2"},
    {&anky_csDino::Tail3, "Anky/root/pelvis/tail0/tail1/tail2/tail3"},
    {&anky_csDino::Tail4, "Anky/root/pelvis/tail0/tail1/tail2/tail3/tail4"},
    {&anky_csDino::Tail5, "Anky/root/pelvis/tail0/tail1/tail2/tail3/tail4/tail5"},
    {&anky_csDino::Spine0, "Anky/root/spine0"},
    {&anky_csDino::Spine1, "Anky/root/spine0/spine1"},
    {&anky_csDino::Spine2, "Anky/root/spine0/spine1/spine2"},
    {&anky_csDino::Neck0, "Anky/root/spine0/spine1/spine2/spine3/spine4/neck0"},
    {&anky_csDino::Neck1, "Anky/root/spine0/spine1/spine2/spine3/spine4/neck0/neck1"},
    {&anky_csDino::Neck2, "Anky/root/spine0/spine1/spine2/spine3/spine4/neck0/neck1/neck2"},
    {&anky_csDino::Neck3, "Anky/root/spine0/spine1/spine2/spine3/spine4/neck0/neck1/neck2/neck3"},
    {&anky_csDino::Head, "Anky/root/spine0/spine1/spine2/spine3/spine4/neck0/neck1/neck2/neck3/head"},
};

// Maps an angle to -180..180 so that tilt can be compared by size: 350 becomes -10, and 190
// becomes -170.
float signed_angle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

void turn(tf::Transform& t, tf::Vector3 axis, float degrees) {
    if (degrees != 0) t.rotate(axis, degrees, tf::Space::Self);
}

// Multiplying on the right adds q in the bone's own frame, on top of the rotation it has at that
// moment. A bone that awake did not find is skipped.
void multiply(const tf::Ref<tf::GameObject>& bone, tf::Quaternion q) {
    if (!bone) return;
    tf::Transform& t = bone->transform();
    t.set_local_rotation(t.local_rotation() * q);
}

} // namespace

// What the animator plays on layer 0 this frame.
struct anky_csDino::Clips {
    tf::AnimatorStateInfo current;
    tf::AnimatorStateInfo next;
    bool transition = false;

    bool cur(std::string_view n) const { return current.is_name(n); }
    bool nxt(std::string_view n) const { return next.is_name(n); }
    // During a blend both clips count, so two different names can be true in the same frame.
    bool is(std::string_view n) const { return cur(n) || nxt(n); }
    bool any(Names names) const {
        for (std::string_view n : names)
            if (is(n)) return true;
        return false;
    }
    bool cur_any(Names names) const {
        for (std::string_view n : names)
            if (cur(n)) return true;
        return false;
    }
};

anky_csDino::Clips anky_csDino::clips() const {
    // Without an animator the snapshot stays at its defaults, and late_update still guards its own
    // use of anim.
    Clips c;
    if (!anim) return c;
    c.current = anim->get_current_state_info(0);
    c.next = anim->get_next_state_info(0);
    c.transition = anim->is_in_transition(0);
    return c;
}

void anky_csDino::awake() {
    for (const BonePath& b : kBones) {
        tf::Transform* t = transform().find(b.path);
        // A missing bone is stored as null, which multiply tolerates, so a model lacking one still
        // runs with the others bent.
        this->*b.bone = t ? &t->game_object() : nullptr;
    }
    source = get_component<tf::AudioSource>();
    anim = get_component<tf::Animator>();
    rg = get_component<tf::Rigidbody>();
    transform().set_local_scale({scale, scale, scale});
}

void anky_csDino::on_trigger_stay(tf::Collider& other) {
    if (other.game_object().name() != "Water") return;
    // Written again on each stay callback, so the slow speed holds for as long as the overlap
    // lasts. Leaving sets the speed to 1, whatever it was before entering.
    if (anim) anim->speed = WaterSpeed;
    onwater = true;
}

void anky_csDino::on_trigger_exit(tf::Collider& other) {
    if (other.game_object().name() != "Water") return;
    if (anim) anim->speed = 1;
    onwater = false;
}

void anky_csDino::update() {
    if (!anim) return;
    const Clips c = clips();
    if (AI) {
        // This extra step also advances velZ and applies the turn, so motion continues from the
        // already changed values.
        const Dinos_Controller* dino = Dinos_Controller::_instance.get();
        if (dino && dino->m_CurrentDinoState == Dinos_Controller::Dino_State::Walk && c.any(kForwardWalk))
            forward_walk(c);
    } else if (!tf::Engine::current().app().is_android()) {
        manual_input();
    }
    motion(c);
    cues(c);
}

void anky_csDino::manual_input() {
    const tf::Input& in = tf::input();
    auto key = [&](std::string_view k) { return in.get_key(k); };
    int state = 0;
    // The order decides: key pairs come before their single keys, otherwise space with w would be
    // taken as plain w and never give 2. With nothing held the state is 0.
    if (key("space") && key("w"))
        state = 2;
    else if (key("left shift") && key("w"))
        state = 3;
    else if (key("w"))
        state = 1;
    else if (key("space") && key("s"))
        state = -2;
    else if (key("s"))
        state = -1;
    else if (key("a"))
        state = 10;
    else if (key("d"))
        state = -10;
    else if (key("space"))
        state = 100;
    else if (key("left ctrl"))
        state = -100;
    anim->set_integer("State", state);

    float target = 0;
    // Turning needs a nonzero velZ, so a standing animal does not spin in place. ang covers 5 % of
    // the remaining gap per call, for example 0, -0.05, -0.0975 while a is held, and eases back to
    // 0 after release.
    if (key("a") && velZ != 0)
        target = -1;
    else if (key("d") && velZ != 0)
        target = 1;
    ang = tf::mathf::lerp(ang, target, 0.05f);
    anim->set_bool("Attack", in.get_mouse_button(0));

    int idle = 0;
    if (key("1") || key("e"))
        idle = 1;
    else if (key("2"))
        idle = 2;
    else if (key("3"))
        idle = 3;
    else if (key("4"))
        idle = 4;
    else if (key("5"))
        idle = 5;
    else if (key("6"))
        idle = 6;
    else if (key("7"))
        idle = -1;
    anim->set_integer("Idle", idle);

    // Mouse movement accumulates while the right button is held, and bend limits the totals later
    // in the frame. Otherwise the look eases back to centre by 5 % per call.
    if (in.get_mouse_button(1) && !reset) {
        spineYaw += 2 * in.get_axis("Mouse X");
        spinePitch += 2 * in.get_axis("Mouse Y");
    } else {
        spineYaw = tf::mathf::lerp(spineYaw, 0, 0.05f);
        spinePitch = tf::mathf::lerp(spinePitch, 0, 0.05f);
    }
    // Read after the look code, so eating suppresses the mouse look from the following call on.
    reset = anim->get_current_state_info(0).is_name("Anky|EatC");
}

void anky_csDino::forward_step(float amount) {
    // Playback speed is a factor, so the distance covered slows with the clip: an amount of 0.06
    // at scale 1 gives 0.045 in water.
    transform().translate({0, 0, amount * scale * anim->speed}, tf::Space::Self);
}

void anky_csDino::forward_walk(const Clips& c) {
    // The heading is held during the last fifth of a single step; the other walking clips can turn
    // throughout.
    const bool late_step = (c.cur("Anky|Step1") || c.cur("Anky|Step2")) && c.current.normalized_time >= 0.8f;
    if (!late_step) turn(transform(), tf::Vector3::up(), ang);
    const float dt = tf::game_time().delta_time();
    // Pulls velZ toward 0.06 from both sides. At dt 0.02 it gains 0.01 per call from below and
    // loses 0.02 from above, so an animal coming out of a run slows down gradually.
    if (velZ < 0.06f)
        velZ += 0.5f * dt;
    else if (velZ > 0.06f)
        velZ -= dt;
    // Cleared before the step is taken, so the body does not slide while a standing or eating clip
    // blends in.
    if (c.nxt("Anky|Stand1A") || c.nxt("Anky|Stand2A") || c.nxt("Anky|EatC")) velZ = 0;
    forward_step(velZ);
}

void anky_csDino::motion(const Clips& c) {
    const float dt = tf::game_time().delta_time();
    tf::Transform& t = transform();
    // The first matching row wins, and matching includes the next clip. A blend from walk to run
    // therefore still moves as a walk until the walk clip is gone.
    if (c.any(kForwardWalk)) {
        forward_walk(c);
    } else if (c.any(kBackwardWalk)) {
        const bool late_step =
            (c.cur("Anky|Step1-") || c.cur("Anky|Step2-")) && c.current.normalized_time >= 0.8f;
        // Turning about down mirrors ang, so the same steering value rotates the body the other
        // way when it walks backward.
        if (!late_step) turn(t, tf::Vector3::down(), ang);
        if (velZ > -0.06f) velZ -= 0.5f * dt;
        // The 0.6 outweighs the 0.5 that may just have been subtracted, so velZ climbs back toward
        // 0 as standing blends in.
        if (c.nxt("Anky|Stand1A") || c.nxt("Anky|Stand2A")) velZ += 0.6f * dt;
        forward_step(velZ);
    } else if (c.is("Anky|Strafe1+") || c.is("Anky|Strafe2-")) {
        turn(t, tf::Vector3::up(), ang);
        // The strafe speed is fixed instead of built up. Being nonzero, it also lets manual_input
        // steer during a strafe.
        velZ = 0.01f;
        t.translate({-velZ * scale * anim->speed, 0, 0}, tf::Space::Self);
    } else if (c.is("Anky|Strafe1-") || c.is("Anky|Strafe2+")) {
        turn(t, tf::Vector3::up(), ang);
        velZ = 0.01f;
        t.translate({velZ * scale * anim->speed, 0, 0}, tf::Space::Self);
    } else if (c.any(kRun)) {
        turn(t, tf::Vector3::up(), ang);
        // Speed builds up to about 0.25: from 0.06 at dt 0.02 it takes ten frames and ends at
        // 0.26, since the limit is tested before the addition.
        if (velZ < 0.25f) velZ += dt;
        forward_step(velZ);
    } else if (c.any(kLunge)) {
        // The time is that of the current clip. From 80 % on velZ is 0, so the forward_step below
        // adds no movement.
        if (c.current.normalized_time < 0.8f) {
            turn(t, tf::Vector3::down(), 2.75f);
            velZ += 0.3f * dt;
        } else {
            velZ = 0;
        }
        forward_step(velZ);
    } else if (c.cur("Anky|Stand1A") || c.nxt("Anky|Stand2A") || c.nxt("Anky|AttackLoop")) {
        velZ = 0;
    }
}

void anky_csDino::cues(const Clips& c) {
    float cycle = 0;
    // A blend counts as frame 0, which is in no cue list and below the death threshold, so neither
    // a cue nor a death can fire during it.
    if (!c.transition) {
        const float nt = c.current.normalized_time;
        // Dropping the whole loops leaves the place within the cycle: a time of 1.33 gives 0.33,
        // and 0.33 * 30 rounds to frame 10.
        cycle = nt - std::floor(nt);
    }
    animcount = static_cast<float>(tf::mathf::round_to_int(cycle * 30));
    const int frame = static_cast<int>(animcount);

    // Several updates can land on the same clip frame, so soundplayed lets only the first one draw
    // a pitch. Any frame outside the list rearms it for the next cue.
    auto cue = [&](std::initializer_list<int> frames, float low, float high) {
        bool on_cue = false;
        for (int f : frames)
            if (frame == f) on_cue = true;
        if (!on_cue) {
            soundplayed = false;
            return;
        }
        if (soundplayed) return;
        if (source) source->set_pitch(tf::Engine::current().random().range(low, high));
        soundplayed = true;
    };
    // The empty branch is needed: it stops the later rows from matching during a blend and leaves
    // soundplayed as it was.
    if (c.any(kQuietMoves)) {
    } else if (c.is("Anky|WalkGrowl")) {
        cue({4}, 1.0f, 1.25f);
    } else if (c.any(kStepCues)) {
        cue({10}, 0.75f, 1.0f);
    } else if (c.cur("Anky|Run")) {
        cue({3, 8, 22}, 0.8f, 1.0f);
    } else if (c.cur("Anky|RunGrowl")) {
        cue({4}, 0.8f, 1.25f);
    }
    // Frame 21 is reached at about 70 % of the clip. isdead then stays set until a rise clip
    // appears.
    if ((c.is("Anky|Die1") || c.is("Anky|Die2")) && frame > 20) isdead = true;
    if (c.is("Anky|Rise1") || c.is("Anky|Rise2")) isdead = false;
}

void anky_csDino::late_update() {
    // The bones are bent before ground changes ang, so a slope's effect on the lean shows in a
    // later frame.
    bend();
    if (rg) {
        rg->set_is_kinematic(anim && clips().cur_any(kLying));
        // Clearing the velocity each frame keeps physics from adding drift to the movement made
        // through the transform.
        rg->set_velocity({});
        rg->set_constraints(tf::Freeze::Rotation);
    }
    ground();
    transform().set_local_scale({scale, scale, scale});
    if (rg) rg->set_mass(scale * 20);
}

void anky_csDino::bend() {
    // The limits are written back to the fields, so mouse travel beyond them is not stored up and
    // the look reverses at once.
    spineYaw = std::clamp(spineYaw, -25.0f, 25.0f);
    spinePitch = std::clamp(spinePitch, -10.0f, 15.0f);
    // The lean follows the turn: ang 1 draws balance toward -8, by 5 % of the gap per call.
    balance = tf::mathf::lerp(balance, -8 * ang, 0.05f);
    spineRoll = spineYaw * spinePitch * 0.03125f;
    const tf::Quaternion look = tf::Quaternion::euler(spinePitch, -spineRoll, balance - spineYaw);
    // These bones are nested, so each one adds its rotation to that of its parents and the look
    // grows toward the head.
    for (const auto* bone : {&Neck0, &Neck1, &Neck2, &Neck3, &Head})
        multiply(*bone, look);
    const tf::Quaternion lean = tf::Quaternion::euler(0, 0, balance);
    for (const auto* bone : {&Spine0, &Spine1, &Spine2})
        multiply(*bone, lean);
    // The tail takes the opposite sign to the spine and so swings against the lean.
    const tf::Quaternion tail = tf::Quaternion::euler(0, 0, -balance);
    for (const auto* bone : {&Tail0, &Tail1, &Tail2, &Tail3, &Tail4, &Tail5})
        multiply(*bone, tail);
}

void anky_csDino::ground() {
    tf::Transform& t = transform();
    const tf::Vector3 up = t.up();
    // The ray starts one unit above the origin along the body's own up, so ground slightly higher
    // than the feet is still found. With no hit, height and tilt stay as they are.
    const auto hit =
        tf::Physics::raycast(t.position() + up, -up, std::numeric_limits<float>::infinity(), GroundMask);
    if (!hit) return;
    tf::Vector3 p = t.position();
    p.y = hit->point.y;
    t.set_position(p);
    // The cross product gives a forward direction lying in the slope, which keeps the heading
    // while up aligns with the surface normal. Only 2.5 % of the correction is applied per call,
    // so changes of slope look smooth.
    const tf::Quaternion upright =
        tf::Quaternion::look_rotation(tf::Vector3::cross(t.right(), hit->normal), hit->normal);
    t.set_rotation(tf::Quaternion::lerp(t.rotation(), upright, 0.025f));
    const tf::Vector3 e = t.euler_angles();
    const float pitch = signed_angle(e.x);
    const float roll = signed_angle(e.z);
    // Either angle past 10 starts the slide, and then both contribute. A pitch of 20 at dt 0.02
    // moves the body 0.08 along its z, and ang is drawn toward 2 or -2 according to the sideways
    // direction.
    if (std::fabs(pitch) > 10 || std::fabs(roll) > 10) {
        const float dt = tf::game_time().delta_time();
        const float dx = -dt * roll / 5;
        const float dz = dt * pitch / 5;
        ang = tf::mathf::lerp(ang, dx > 0 ? 2.0f : -2.0f, 0.025f);
        t.translate({dx, 0, dz}, tf::Space::Self);
    }
}

TF_REGISTER(anky_csDino) {
    r.field("Spine0", &anky_csDino::Spine0);
    r.field("Spine1", &anky_csDino::Spine1);
    r.field("Spine2", &anky_csDino::Spine2);
    r.field("Neck0", &anky_csDino::Neck0);
    r.field("Neck1", &anky_csDino::Neck1);
    r.field("Neck2", &anky_csDino::Neck2);
    r.field("Neck3", &anky_csDino::Neck3);
    r.field("Head", &anky_csDino::Head);
    r.field("Tail0", &anky_csDino::Tail0);
    r.field("Tail1", &anky_csDino::Tail1);
    r.field("Tail2", &anky_csDino::Tail2);
    r.field("Tail3", &anky_csDino::Tail3);
    r.field("Tail4", &anky_csDino::Tail4);
    r.field("Tail5", &anky_csDino::Tail5);
    r.field("spineYaw", &anky_csDino::spineYaw);
    r.field("spinePitch", &anky_csDino::spinePitch);
    r.field("spineRoll", &anky_csDino::spineRoll);
    r.field("balance", &anky_csDino::balance);
    r.field("ang", &anky_csDino::ang);
    r.field("velZ", &anky_csDino::velZ);
    r.field("animcount", &anky_csDino::animcount);
    r.field("reset", &anky_csDino::reset);
    r.field("soundplayed", &anky_csDino::soundplayed);
    r.field("onwater", &anky_csDino::onwater);
    r.field("isdead", &anky_csDino::isdead);
    r.field("anim", &anky_csDino::anim);
    r.field("source", &anky_csDino::source);
    r.field("rg", &anky_csDino::rg);
    r.field("scale", &anky_csDino::scale);
    r.field("AI", &anky_csDino::AI);
}
