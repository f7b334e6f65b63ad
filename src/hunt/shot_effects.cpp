/*
 * Builds the objects that make a shot visible. Each template is a function-local static made on
 * the first call, holding a function that creates one object under the parent it is given. The
 * bursts share one recipe: burst() sets the cycle with automatic start off, the caller sets the
 * look, and the mark and the blood then call play() themselves, while the muzzle's two systems are
 * left waiting for the weapon. Drawing is checked inside the three template builders, so a
 * headless build still gets its timer or its ShellCasing.
 */
#include "hunt/shot_effects.hpp"

#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/scene/game_object.hpp"
#include "hunt/muzzle_flash.hpp"
#include "hunt/shell_casing.hpp"

namespace shot_effects {
namespace {

constexpr float kMarkSeconds = 6;
constexpr float kBloodSeconds = 3;

// Asked again on every build instead of being stored, so a template made early still follows the
// renderer's present state.
bool drawing() {
    return tf::render_scene().renderer().draws();
}

/// One burst: `count` particles over a very short cycle, never looping, from a fixed seed.
tf::ParticleSystem& burst(tf::GameObject& go, int count, float seconds, std::uint64_t seed) {
    auto* ps = go.add_component<tf::ParticleSystem>();
    ps->play_on_awake = false;
    ps->looping = false;
    ps->duration = seconds;
    // The rate is chosen so that one cycle gives about `count` particles: 18 over 0.05 s is 360
    // per second. `seconds` must be above 0, since it is the divisor.
    ps->emission_rate = static_cast<float>(count) / seconds;
    // Without this the system would pick its own seed and the fixed one below would not decide the
    // pattern.
    ps->use_auto_random_seed = false;
    ps->random_seed = seed;
    ps->fade_out = true;
    return *ps;
}

/// A child whose +z (the particles' cone) points along its parent's +y (the surface normal).
tf::GameObject& upward(tf::GameObject& parent, const char* name) {
    // The turn sits on a child of its own, so the parent keeps its orientation and the hole's quad
    // beside it still lies flat in the surface.
    auto& go = tf::GameObject::create(name, &parent.transform());
    go.transform().set_local_rotation(tf::Quaternion::euler(-90, 0, 0));
    return go;
}

} // namespace

// Meant to run once per muzzle, because each call adds a particle system, a core child and a
// light. Sparks fly about 2.2 * 0.07 = 0.15 units before they die, the core only 0.6 * 0.05 =
// 0.03, which keeps the bright part at the barrel.
void add_muzzle_flash(tf::GameObject& muzzle) {
    muzzle.set_layer(first_person_layer);
    tf::ParticleSystem& sparks = burst(muzzle, 14, 0.03f, 11);
    sparks.additive = true;
    sparks.start_lifetime = 0.07f;
    sparks.start_speed = 2.2f;
    sparks.start_speed_spread = 0.8f;
    sparks.shape_angle = 14;
    sparks.start_size = 0.035f;
    sparks.start_color = tf::Color(1, 0.72f, 0.3f, 1);
    auto& core_go = tf::GameObject::create("FlashCore", &muzzle.transform());
    // The core is a separate object, so it is put on the gun camera's layer as well.
    core_go.set_layer(first_person_layer);
    tf::ParticleSystem& core = burst(core_go, 2, 0.02f, 12);
    core.additive = true;
    core.start_lifetime = 0.05f;
    core.start_speed = 0.6f;
    core.shape_angle = 5;
    core.start_size = 0.09f;
    core.start_color = tf::Color(1, 0.9f, 0.6f, 1);
    auto* light = muzzle.add_component<tf::Light>();
    light->type = tf::LightType::Point;
    light->color = tf::Color(1, 0.7f, 0.35f, 1);
    light->range = 4;
    // Added last, when the particle system and the light it works with are already on the object.
    muzzle.add_component<MuzzleFlash>();
}

const tf::Prefab& shell_casing() {
    // Built once, on the first call; later calls return the same template, which lives until the
    // program ends.
    static const tf::Prefab prefab{"Shell", [](tf::Transform* parent) -> tf::GameObject& {
                                       auto& shell = tf::GameObject::create("Shell", parent);
                                       shell.set_layer(first_person_layer);
                                       if (drawing()) {
                                           // The mesh is made with the first case that is drawn
                                           // and shared by the later ones. A headless run never
                                           // gets here, so it makes no mesh.
                                           static const tf::MeshRef mesh =
                                               tf::make_cylinder(0.005f, 0.03f, 6);
                                           auto* r = shell.add_component<tf::MeshRenderer>();
                                           r->mesh = mesh;
                                           r->material.color = tf::Color(0.86f, 0.66f, 0.26f, 1);
                                       }
                                       // Outside the drawing check, so a bare case gets its arc
                                       // too. No destroy timer is set here, unlike the mark and
                                       // the blood.
                                       shell.add_component<ShellCasing>();
                                       return shell;
                                   }};
    return prefab;
}

const tf::Prefab& impact_mark() {
    static const tf::Prefab prefab{"BulletShot", [](tf::Transform* parent) -> tf::GameObject& {
                                       auto& mark = tf::GameObject::create("BulletShot", parent);
                                       if (drawing()) {
                                           // Shared by all marks. At the rifle's scale of 10 the
                                           // 0.025 quad becomes 0.25 wide, and the 0.002 lift
                                           // below becomes 0.02.
                                           static const tf::MeshRef hole = tf::make_plane(0.025f, 0.025f);
                                           auto& quad = tf::GameObject::create("Hole", &mark.transform());
                                           // Just off the surface, so the ground does not cover it.
                                           quad.transform().set_local_position({0, 0.002f, 0});
                                           auto* r = quad.add_component<tf::MeshRenderer>();
                                           r->mesh = hole;
                                           r->material.color = tf::Color(0.12f, 0.1f, 0.08f, 1);
                                           // Unlit keeps the hole equally dark whatever light
                                           // falls on the surface.
                                           r->material.shader = tf::ShaderKind::Unlit;
                                           tf::ParticleSystem& dust =
                                               burst(upward(mark, "Dust"), 18, 0.05f, 21);
                                           // In world space, dust already in the air stays where
                                           // it is even if the mark's object moves.
                                           dust.simulation_space = tf::ParticleSimulationSpace::World;
                                           dust.start_lifetime = 1.1f;
                                           dust.start_speed = 2.4f;
                                           dust.start_speed_spread = 0.8f;
                                           dust.shape_angle = 40;
                                           dust.gravity_modifier = 0.25f;
                                           dust.start_size = 0.45f;
                                           dust.start_color = tf::Color(0.55f, 0.47f, 0.36f, 0.75f);
                                           // Started by hand because burst() turned automatic
                                           // start off, and only after the settings above are in
                                           // place.
                                           dust.play();
                                       }
                                       // Set whether or not anything was drawn, so headless marks
                                       // do not pile up either.
                                       tf::GameObject::destroy(mark, kMarkSeconds);
                                       return mark;
                                   }};
    return prefab;
}

const tf::Prefab& blood_burst() {
    static const tf::Prefab prefab{"BloodPart", [](tf::Transform* parent) -> tf::GameObject& {
                                       auto& blood = tf::GameObject::create("BloodPart", parent);
                                       if (drawing()) {
                                           auto& spray_go = upward(blood, "Spray");
                                           // Spray and mist use different seeds, 31 and 32, so the
                                           // two do not repeat one another's random sequence.
                                           tf::ParticleSystem& spray = burst(spray_go, 26, 0.06f, 31);
                                           spray.simulation_space = tf::ParticleSimulationSpace::World;
                                           spray.start_lifetime = 0.8f;
                                           spray.start_speed = 5;
                                           spray.start_speed_spread = 0.85f;
                                           spray.shape_angle = 55;
                                           spray.gravity_modifier = 1;
                                           spray.start_size = 1.1f;
                                           spray.start_color = tf::Color(0.62f, 0.03f, 0.02f, 0.95f);
                                           spray.play();
                                           // The mist hangs close to the wound: 1.5 * 0.5 = 0.75
                                           // units of travel in a wide cone, against about 5 * 0.8
                                           // = 4 for the fastest spray.
                                           tf::ParticleSystem& mist =
                                               burst(upward(blood, "Mist"), 6, 0.03f, 32);
                                           mist.simulation_space = tf::ParticleSimulationSpace::World;
                                           mist.start_lifetime = 0.5f;
                                           mist.start_speed = 1.5f;
                                           mist.shape_angle = 80;
                                           mist.start_size = 2.6f;
                                           mist.start_color = tf::Color(0.5f, 0.02f, 0.02f, 0.6f);
                                           mist.play();
                                       }
                                       tf::GameObject::destroy(blood, kBloodSeconds);
                                       return blood;
                                   }};
    return prefab;
}

} // namespace shot_effects
