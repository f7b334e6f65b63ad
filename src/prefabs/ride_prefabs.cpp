/*
 * Assembles three object templates in code: an armed enemy, a jeep and a vehicle with a spline
 * route. Each builder creates a root, hangs the parts under it and stores pointers to them in the
 * controlling component. Animation tracks find their targets by child name, so the names used in
 * the animator and in the enemy rig must agree. Both rides share the body and wheel helpers.
 */
#include "prefabs/ride_prefabs.hpp"

#include <string>

#include "creatures/enemy_controller_new.hpp"
#include "creatures/enemy_details.hpp"
#include "creatures/safari_movement.hpp"
#include "creatures/vehicle_movent.hpp"
#include "engine/anim/animator.hpp"
#include "engine/kit/shooting_effect.hpp"
#include "engine/kit/spline_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/model.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/game_object.hpp"
#include "prefabs/prefab_parts.hpp"

namespace prefabs {
namespace {

using parts::box;
using parts::clip;
using tf::Vector3;

// Builds a controller driven by a single integer: a state is entered from any other when
// AnimationTo equals its value, so six states need six transitions and no pairwise ones.
std::shared_ptr<tf::AnimatorController> make_enemy_animator() {
    auto c = std::make_shared<tf::AnimatorController>();
    c->add_parameter("AnimationTo", tf::ParameterType::Int);
    // Swings the legs in opposite phase. With len 1 and a 25 the left leg goes 25, -25, 25 degrees
    // at 0, 0.5 and 1 second; the first and last keys match, so the loop has no jump.
    auto stride = [](float len, float a) {
        return std::vector<tf::Track>{
            parts::euler_track("Leg_L", {{0, {a, 0, 0}}, {len / 2, {-a, 0, 0}}, {len, {a, 0, 0}}}),
            parts::euler_track("Leg_R", {{0, {-a, 0, 0}}, {len / 2, {a, 0, 0}}, {len, {-a, 0, 0}}}),
        };
    };
    struct S {
        const char* name;
        int value;
        tf::Clip clip;
    };
    const std::vector<tf::Track> crouch = {parts::euler_track("Leg_L", {{0, {-80, 0, 0}}}),
                                           parts::euler_track("Leg_R", {{0, {-80, 0, 0}}}),
                                           parts::euler_track("Torso", {{0, {20, 0, 0}}})};
    // Copies the crouch pose and adds a gun kick: -8 degrees at 0.1 s and back to 0 at 0.2 s. That
    // is the clip's whole length, so the kick repeats for as long as the state lasts.
    std::vector<tf::Track> fire = crouch;
    fire.push_back(parts::euler_track("Torso/Gun", {{0, {0, 0, 0}}, {0.1f, {-8, 0, 0}}, {0.2f, {0, 0, 0}}}));
    // The numbers are AnimationTo values, not table positions, so gaps are fine but two rows must
    // not share one. Dead does not loop, and its empty path turns the animated object itself
    // instead of a child.
    const S states[] = {
        {"Walk", 0, clip("Walk", 1.0f, true, stride(1.0f, 25))},
        {"Run", 1, clip("Run", 0.5f, true, stride(0.5f, 45))},
        {"Crouch", 3, clip("Crouch", 1.0f, true, crouch)},
        {"CrouchFire", 5, clip("CrouchFire", 0.2f, true, fire)},
        {"Pause", 25,
         clip("Pause", 2.0f, true, {parts::euler_track("Torso", {{0, {}}, {1, {0, 15, 0}}, {2, {}}})})},
        {"Dead", 10, clip("Dead", 0.8f, false, {parts::euler_track("", {{0, {}}, {0.8f, {-90, 0, 0}}})})},
    };
    // A transition names its target state, so the states are added first in a pass of their own.
    for (const S& s : states)
        c->add_state(s.name, s.clip);
    for (const S& s : states) {
        auto& t = c->add_any_state_transition(s.name);
        // AnimationTo keeps its value after the switch, so the condition stays true; without this
        // the current state could be entered again and again.
        t.can_transition_to_self = false;
        t.duration = 0.1f;
        c->add_condition(t, "AnimationTo", tf::ConditionMode::Equals, static_cast<float>(s.value));
    }
    return c;
}

tf::GameObject& build_enemy_rig(tf::Transform* parent) {
    const tf::Color cloth{0.3f, 0.35f, 0.25f};
    auto& rig = tf::GameObject::create("EnemyController", parent);
    // Points and covers are siblings of the character, not its children, so they stay put when the
    // character moves.
    auto& start = tf::GameObject::create("Point_Start", &rig.transform());
    auto& end = tf::GameObject::create("Point_End", &rig.transform());
    end.transform().set_local_position({0, 0, 12});
    auto& cover1 = tf::GameObject::create("Cover_1", &rig.transform());
    cover1.transform().set_local_position({-4, 0, 14});
    auto& cover2 = tf::GameObject::create("Cover_2", &rig.transform());
    cover2.transform().set_local_position({5, 0, 9});

    auto& ch = tf::GameObject::create("Enemy_Char", &rig.transform());
    // Head and gun hang from the torso, so the crouch lean carries them, while the legs hang from
    // the character and turn on their own.
    auto& torso = box("Torso", &ch.transform(), {0, 1.3f, 0}, {0.5f, 0.7f, 0.3f}, cloth);
    box("Head", &torso.transform(), {0, 0.5f, 0}, {0.25f, 0.25f, 0.25f}, {0.8f, 0.65f, 0.5f});
    box("Leg_L", &ch.transform(), {-0.15f, 0.5f, 0}, {0.18f, 0.9f, 0.18f}, cloth);
    box("Leg_R", &ch.transform(), {0.15f, 0.5f, 0}, {0.18f, 0.9f, 0.18f}, cloth);
    auto& gun = box("Gun", &torso.transform(), {0.3f, 0, 0.4f}, {0.08f, 0.08f, 0.7f}, {0.15f, 0.15f, 0.15f});
    auto& muzzle = tf::GameObject::create("Muzzle", &gun.transform());
    muzzle.transform().set_local_position({0, 0, 0.4f});
    muzzle.add_component<tf::ParticleSystem>();
    // Starts disabled, so the muzzle is dark when the rig appears.
    muzzle.add_component<tf::Light>()->set_enabled(false);
    gun.add_component<tf::ShootingEffect>();
    auto* anim = ch.add_component<tf::Animator>();
    // Rigs share this one const controller, so a change to it affects every enemy.
    anim->set_controller(enemy_animator());
    auto* details = ch.add_component<EnemyDetails>();
    details->EnemyAnim = anim;
    auto& arrow = box("Arrow", &ch.transform(), {0, 2.6f, 0}, {0.2f, 0.4f, 0.2f}, {1, 0.2f, 0.1f});
    details->Arrow = &arrow;

    auto* c = rig.add_component<EnemyController_New>();
    c->Enemy_Char = &ch;
    c->Enemy_Animator = anim;
    c->Point_Start = &start;
    c->Point_End = &end;
    c->speed = 1.5f;
    c->AnimContrl = "AnimationTo";
    c->AnimationCount = EnemyController_New::ClipWalk;
    c->Points_Crouch = {&cover1, &cover2};
    c->GunObject = &gun;
    c->ShootDelay = 2;
    c->Starting_Time = 1;
    return rig;
}

/// The vehicle's body (content/models/SafariJeep) as "Chassis" on `car`; a box of the same size
/// stands in when the model is missing, so the vehicle still shows where it is.
void add_body(tf::GameObject& car, tf::Color stand_in) {
    auto model = tf::load_model(car.engine(), "SafariJeep");
    // A loaded result can still be a placeholder, so both checks are needed before the model is
    // used.
    if (model && !model->placeholder) {
        tf::attach_model(tf::GameObject::create("Chassis", &car.transform()), *model);
        return;
    }
    box("Chassis", &car.transform(), {0, 1.0f, 0}, {1.9f, 0.9f, 4.0f}, stand_in);
}

/// Four wheels (content/models/JeepWheel, turning about their own x) under the body's arches.
void add_wheels(tf::GameObject& car, std::vector<tf::Ref<tf::GameObject>>& out) {
    constexpr float kHalfTrack = 0.95f, kHalfBase = 1.3f, kAxle = 0.4f;
    auto model = tf::load_model(car.engine(), "JeepWheel");
    const char* names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_BL", "Wheel_BR"};
    for (int i = 0; i < 4; ++i) {
        // Even i is the left side and i below 2 the front, matching the order of names: i = 2
        // gives x -0.95 and z -1.3, which is Wheel_BL.
        const Vector3 at{i % 2 == 0 ? -kHalfTrack : kHalfTrack, kAxle, i < 2 ? kHalfBase : -kHalfBase};
        tf::GameObject* wheel = nullptr;
        if (model && !model->placeholder) {
            wheel = &tf::GameObject::create(names[i], &car.transform());
            wheel->transform().set_local_position(at);
            tf::attach_model(*wheel, *model);
        } else {
            wheel = &box(names[i], &car.transform(), at, {0.3f, 0.8f, 0.8f}, {0.1f, 0.1f, 0.1f});
        }
        out.emplace_back(wheel);
    }
}

tf::GameObject& build_jeep(tf::Transform* parent) {
    auto& jeep = tf::GameObject::create("Jeep", parent);
    add_body(jeep, {0.4f, 0.45f, 0.3f});
    auto& holder = tf::GameObject::create("Gun_Holder", &jeep.transform());
    holder.transform().set_local_position({0, 2.2f, 0});
    auto* ride = jeep.add_component<Safari_Movement>();
    ride->mf_Speed = 2;
    ride->mf_Delay = 1;
    // The component has to exist by now, because the wheels are appended straight into its list.
    add_wheels(jeep, ride->Wheels);
    return jeep;
}

tf::GameObject& build_vehicle(tf::Transform* parent) {
    auto& car = tf::GameObject::create("Safari_Vehicle", parent);
    add_body(car, {0.6f, 0.55f, 0.35f});
    auto* route = car.add_component<tf::SplineController>();
    route->ride_time = 10;
    route->time_by_length = true;
    auto* ride = car.add_component<VehicleMovent>();
    ride->mf_Speed = 10;
    add_wheels(car, ride->Wheels);
    // Makes the left and right light in one pass; the sign of x picks the name.
    for (float x : {-0.7f, 0.7f}) {
        auto& light = box(x < 0 ? "Back_Light_L" : "Back_Light_R", &car.transform(), {x, 1.015f, -2.05f},
                          {0.34f, 0.15f, 0.06f}, {0.9f, 0.1f, 0.1f});
        auto* lamp = light.add_component<tf::Light>();
        lamp->color = tf::Color(1, 0.1f, 0.1f);
        lamp->range = 4;
        // Switching off the object hides the box and its lamp together.
        light.set_active(false);
        ride->Back_Lights.emplace_back(&light);
    }
    auto& cam = tf::GameObject::create("Ride_Camera", &car.transform());
    cam.transform().set_local_position({0, 2.4f, -0.3f});
    cam.add_component<tf::Camera>();
    ride->Camera = &cam;
    auto& dust = tf::GameObject::create("Part_Dust", &car.transform());
    dust.transform().set_local_position({0, 0.2f, -2.2f});
    dust.add_component<tf::ParticleSystem>();
    ride->Part_Dust = &dust;
    return car;
}

} // namespace

// Built on the first call and kept for the rest of the run, so later callers get the same object.
std::shared_ptr<const tf::AnimatorController> enemy_animator() {
    static const std::shared_ptr<const tf::AnimatorController> c = make_enemy_animator();
    return c;
}

const tf::Prefab& enemy_rig_prefab() {
    static const tf::Prefab p{"EnemyController", build_enemy_rig};
    return p;
}

const tf::Prefab& jeep_prefab() {
    static const tf::Prefab p{"Jeep", build_jeep};
    return p;
}

const tf::Prefab& safari_vehicle_prefab() {
    static const tf::Prefab p{"Safari_Vehicle", build_vehicle};
    return p;
}

} // namespace prefabs
