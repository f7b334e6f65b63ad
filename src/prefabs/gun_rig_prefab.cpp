#include "prefabs/gun_rig_prefab.hpp"

#include <algorithm>
#include <string>

#include "aiming/camera_controller.hpp"
#include "aiming/camera_controlles_assaults.hpp"
#include "aiming/zoom_script.hpp"
#include "engine/anim/legacy_animation.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "hunt/generic_shooter.hpp"
#include "hunt/raycastfire.hpp"
#include "prefabs/sound_registry_prefab.hpp"
#include "scenes/level_data.hpp"

namespace prefabs {
namespace {

// The zoomed view of the toggle, in degrees; above the strip's largest amount (16).
constexpr int kTargetZoom = 18;

tf::Clip clip_of(const char* name, float seconds) {
    tf::Clip c;
    c.name = name;
    c.length = seconds;
    return c;
}

// Spent cases: small bodies that fall away beside the gun.
const tf::Prefab kShell{"Shell", [](tf::Transform* parent) -> tf::GameObject& {
                            auto& shell = tf::GameObject::create("Shell", parent);
                            shell.add_component<tf::SphereCollider>()->set_radius(0.01f);
                            shell.add_component<tf::Rigidbody>()->set_mass(0.01f);
                            return shell;
                        }};

tf::GameObject& part(tf::Transform& parent, const char* name, tf::Vector3 size, tf::Vector3 at,
                     tf::Color color) {
    auto& go = tf::GameObject::create(name, &parent);
    auto* mesh = go.add_component<tf::MeshRenderer>();
    mesh->mesh = tf::make_box(size);
    mesh->material.color = color;
    go.transform().set_local_position(at);
    return go;
}

} // namespace

GunRig build_gun_rig(int number, const scenes::GunData& gun, tf::GameObject& scope) {
    GunRig rig;
    rig.root = &tf::GameObject::create("Gun_" + std::to_string(number));
    auto& player = tf::GameObject::create("Player", &rig.root->transform());
    player.set_tag("Player");
    rig.camera = &tf::GameObject::create("Main Camera", &player.transform());
    rig.camera->set_tag("MainCamera");
    auto* cam = rig.camera->add_component<tf::Camera>();
    cam->field_of_view = gun.normal_fov;
    cam->far_clip_plane = 1500;
    rig.camera->add_component<raycastfire>();

    auto& go = tf::GameObject::create("Weapon", &rig.camera->transform());
    rig.weapon = &go;
    // The shot clip never outlasts the fire interval, so the interval alone paces the gun.
    const float fire_clip = std::min(0.2f, gun.fire_interval * 0.8f);
    auto* clips = go.add_component<tf::LegacyAnimation>();
    clips->add_clip(clip_of("Ready", 0.5f));
    clips->add_clip(clip_of("Fire", fire_clip));
    clips->add_clip(clip_of("Reload", 2.5f - gun.reload_speed));
    auto* w = go.add_component<genericShooter>();
    w->readyAnim = "Ready";
    w->fireAnim = "Fire";
    w->reloadAnim = "Reload";
    w->fireAnimSpeed = 1;
    w->myAudioSource = go.add_component<tf::AudioSource>();
    w->fireAudioSource = go.add_component<tf::AudioSource>();
    const GunSounds sounds = gun_sounds(gun.assault ? GunSoundClass::Assault : GunSoundClass::Sniper);
    w->fireSound = sounds.fire;
    w->readySound = sounds.ready;
    w->reloadSound = sounds.reload;
    w->DelayForShoot = gun.fire_interval;
    w->ammoToReload = gun.magazine;
    w->currentammo = gun.magazine;
    w->ammo = gun.reserve;
    w->aimFOV = gun.aim_fov;
    w->normalFOV = gun.normal_fov;
    w->weaponnormalFOV = gun.weapon_fov;
    w->weaponaimFOV = gun.weapon_aim_fov;
    w->ZoomMiltiplier = gun.zoom_multiplier;
    w->spreadAim = 0;
    w->speed = 1;
    w->normalposition = {0.2f, -0.2f, 0.5f};
    w->aimposition = {0, -0.1f, 0.4f};
    w->rayfirer = rig.camera;
    w->player = &player;
    w->Scope = &scope;
    // The aiming camera comes after the weapon, so the weapon updates first every frame.
    if (gun.assault) {
        rig.aiming = rig.camera->add_component<CameraControllesAssaults>();
    } else {
        rig.aiming = rig.camera->add_component<CameraController>();
        // The zoom strip wakes with its rig. Its knob's world height is a viewport height, 0.2 (no
        // zoom) .. 0.8 (16), so the knob stays outside the rig, which moves.
        auto& strip = tf::GameObject::create("ZoomStrip", &rig.root->transform());
        auto* zoom = strip.add_component<ZoomScript>();
        zoom->Height_Min = 0.2f;
        zoom->Height_Max = 0.8f;
        auto& knob = tf::GameObject::create("ZoomKnob_" + std::to_string(number));
        knob.transform().set_position({0, 0.2f, 10});
        zoom->SliderObj = &knob;
    }
    rig.aiming->_targetZoomVal = kTargetZoom;

    rig.gun_cam = &tf::GameObject::create("WeaponCamera", &go.transform());
    auto* gun_cam = rig.gun_cam->add_component<tf::Camera>();
    gun_cam->field_of_view = gun.weapon_fov;
    gun_cam->depth = 1;
    gun_cam->clear_flags = tf::CameraClearFlags::Depth;
    w->weaponcamera = gun_cam;
    const float len = 0.6f + 0.04f * static_cast<float>(number);
    const tf::Color metal(0.2f, 0.2f, 0.22f, 1);
    auto& body =
        part(go.transform(), "GunMesh", {0.06f, 0.08f, len}, {0, 0, 0}, tf::Color(0.4f, 0.27f, 0.16f, 1));
    auto& barrel = part(go.transform(), "Barrel", {0.03f, 0.03f, len * 0.6f}, {0, 0.03f, len * 0.7f}, metal);
    auto& glass = part(go.transform(), "ScopeTube", {0.04f, 0.04f, len * 0.35f}, {0, 0.08f, 0.05f}, metal);
    w->GunMesh = {&body, &barrel, &glass};
    w->Hands = &tf::GameObject::create("Hands", &go.transform());
    w->Hands->add_component<tf::SkinnedMeshRenderer>();
    auto& muzzle = tf::GameObject::create("Muzzle", &go.transform());
    muzzle.transform().set_local_position({0, 0.03f, len});
    muzzle.add_component<tf::ParticleSystem>()->play_on_awake = false;
    w->muzzle = &muzzle;
    w->clipShell = &part(go.transform(), "Magazine", {0.04f, 0.1f, 0.08f}, {0, -0.08f, 0.05f}, metal);
    w->shellPos = &tf::GameObject::create("ShellPos", &go.transform());
    w->shell = &kShell;
    w->shellejectdelay = 0.1f;
    rig.root->set_active(false);
    return rig;
}

} // namespace prefabs
