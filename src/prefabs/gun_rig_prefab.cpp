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
#include "engine/render/model.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "hunt/generic_shooter.hpp"
#include "hunt/raycastfire.hpp"
#include "hunt/scope_overlay.hpp"
#include "hunt/shot_effects.hpp"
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

/// The gun camera's look at the gun: where the receiver sits in the hip view and in the scope view.
constexpr tf::Vector3 kHipPosition{0.1f, -0.1f, 0.5f};
constexpr tf::Vector3 kAimPosition{0, -0.09f, 0.45f};

/// The model of that name on a new child drawn by the gun camera.
tf::GameObject& first_person_part(tf::Transform& parent, const std::string& name, const std::string& model) {
    auto& go = tf::GameObject::create(name, &parent);
    go.set_layer(shot_effects::first_person_layer);
    tf::attach_model(go, *tf::load_model(tf::Engine::current(), model));
    return go;
}

tf::GameObject& scope_overlay(tf::GameObject& hud_scope, int number, const std::string& picture) {
    tf::Transform& canvas = *hud_scope.transform().parent();
    auto& go = tf::GameObject::create("Scope_" + std::to_string(number), &canvas);
    // Just above the HUD's own scope slot: under the readout, the buttons and the slider.
    go.transform().set_sibling_index(hud_scope.transform().sibling_index() + 1);
    tf::RectTransform::of(go).stretch_to_parent();
    auto* overlay = go.add_component<ScopeOverlay>();
    if (tf::Transform* crosshair = canvas.find("Crosshair"))
        overlay->Hidden.emplace_back(&crosshair->game_object());
    auto image = [&](const char* name) {
        auto& part = tf::GameObject::create(name, &go.transform());
        auto* im = part.add_component<tf::Image>();
        im->raycast_target = false;
        im->color = tf::Color(0, 0, 0, 1);
        return im;
    };
    overlay->Lens = image("Lens");
    // Pictures are only read when they are shown; the plain lens is then a dark veil.
    if (tf::render_scene().renderer().draws()) {
        overlay->Lens->sprite = tf::load_picture(tf::Engine::current(), "scopes/" + picture);
        if (overlay->Lens->sprite && overlay->Lens->sprite->texture)
            overlay->Lens->color = tf::Color::white();
        else
            overlay->Lens->color = tf::Color(0, 0, 0, 0.6f);
    }
    const char* bars[] = {"Bar_Left", "Bar_Right", "Bar_Bottom", "Bar_Top"};
    for (size_t i = 0; i < overlay->Bars.size(); ++i)
        overlay->Bars[i] = image(bars[i]);
    go.set_active(false);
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
    // The gun camera alone draws the gun and the arms, so the world is culled once a frame.
    cam->culling_mask &= ~(1u << shot_effects::first_person_layer);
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
    w->normalposition = kHipPosition;
    w->aimposition = kAimPosition;
    w->rayfirer = rig.camera;
    w->player = &player;
    w->Scope = &scope_overlay(scope, number, gun.scope);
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

    // The gun camera stays with the view while the gun moves between hip and scope positions.
    rig.gun_cam = &tf::GameObject::create("WeaponCamera", &rig.camera->transform());
    auto* gun_cam = rig.gun_cam->add_component<tf::Camera>();
    gun_cam->field_of_view = gun.weapon_fov;
    gun_cam->near_clip_plane = 0.02f;
    gun_cam->far_clip_plane = 20;
    gun_cam->depth = 1;
    gun_cam->clear_flags = tf::CameraClearFlags::Depth;
    gun_cam->culling_mask = 1u << shot_effects::first_person_layer;
    w->weaponcamera = gun_cam;
    go.transform().set_local_position(kHipPosition);
    const std::string model = "Gun_" + std::to_string(number);
    w->GunMesh = {&first_person_part(go.transform(), "GunMesh", model)};
    w->Hands = &first_person_part(go.transform(), "Hands", "Arms");
    // The barrel's end: models put the receiver top at the origin and the bore 2 cm below it.
    const tf::Bounds gun_bounds = tf::load_model(tf::Engine::current(), model)->mesh->bounds;
    auto& muzzle = tf::GameObject::create("Muzzle", &go.transform());
    muzzle.transform().set_local_position({0, -0.02f, gun_bounds.center.z + gun_bounds.extents.z});
    shot_effects::add_muzzle_flash(muzzle);
    w->muzzle = &muzzle;
    w->clipShell = &tf::GameObject::create("Magazine", &go.transform());
    w->shellPos = &tf::GameObject::create("ShellPos", &go.transform());
    w->shellPos->transform().set_local_position({0.03f, -0.02f, 0.02f});
    w->shell = &shot_effects::shell_casing();
    w->shellejectdelay = 0.1f;
    auto* rifle = rig.camera->get_component<raycastfire>();
    rifle->impactnormal = &shot_effects::impact_mark();
    rifle->BloodPart = &shot_effects::blood_burst();
    rig.root->set_active(false);
    return rig;
}

tf::GameObject& build_gun_model(tf::Transform& parent, int number, float scale) {
    const std::string name = "Gun_" + std::to_string(number);
    auto& gun = tf::GameObject::create(name, &parent);
    auto& model = tf::GameObject::create("Model", &gun.transform());
    const tf::RendererComponent& r = tf::attach_model(model, *tf::load_model(tf::Engine::current(), name));
    const tf::Vector3 centre = r.mesh ? r.mesh->bounds.center : tf::Vector3{};
    // Side on at rest, the barrel to the right, turning about its middle.
    const tf::Quaternion side_on = tf::Quaternion::euler(0, 90, 0);
    model.transform().set_local_rotation(side_on);
    model.transform().set_local_scale({scale, scale, scale});
    model.transform().set_local_position(side_on * (centre * -scale));
    return gun;
}

} // namespace prefabs
