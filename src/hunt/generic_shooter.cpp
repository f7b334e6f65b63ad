/*
 * Runs one gun from trigger to reload, with update() as the hub. Each frame it reads the slider,
 * picks hip or scope view, eases the gun and the cameras, then starts a reload or a shot. fire()
 * spends a round and reload() moves rounds from reserve to magazine, while coroutines handle the
 * parts that take time: the view switch, the shell and the end of the reload. These pieces meet in
 * a few flags: canaim and isreloading mark a reload, Is_ReadyShoot the firing interval, Is_Fire
 * the held button.
 */
#include "hunt/generic_shooter.hpp"

#include <algorithm>

#include "aiming/playercontroller.hpp"
#include "aiming/zoom_slider.hpp"
#include "audio/sound_manager.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/legacy_animation.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/input/input.hpp"
#include "engine/kit/gun_sway.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/slider.hpp"
#include "hunt/game_manager.hpp"
#include "hunt/help_handler.hpp"
#include "hunt/raycastfire.hpp"

tf::Ref<genericShooter> genericShooter::myScript;

namespace {

// How long the scope switch trails the slider.
constexpr float kSwitchLag = 0.05f;

// False without a GameManager, so the zoom slider then works as in an ordinary level.
bool tutorial_level() {
    return GameManager::myScript && GameManager::myScript->tutorial_level();
}

} // namespace

float genericShooter::slider_value() {
    ZoomSlider* zoom = ZoomSlider::myScript.get();
    // A missing slider reads as 0, which is below the scope threshold of 1 and so means hip view.
    if (!zoom || !zoom->MySlider) return 0;
    return zoom->MySlider->value();
}

bool genericShooter::scope_view() {
    genericShooter* w = myScript.get();
    // canaim is false while reloading() waits, so a reload hands the main camera back even if the
    // slider stays up.
    return w && w->is_active_and_enabled() && w->canaim && w->zoom_requested();
}

bool genericShooter::zoom_requested() const {
    if (slider_value() < 1) return false;
    // Before the map step is done the slider alone cannot open the scope; the present Is_ZoomMode
    // counts. This mirrors follow_slider(), and the two must change together or the weapon and
    // scope_view() would disagree about the view.
    if (tutorial_level() && !Help_Handler::Is_MapDone) return Is_ZoomMode;
    return true;
}

void genericShooter::awake() {
    // Only the chosen gun's rig speaks for the weapon: a rig left active by mistake keeps quiet.
    if (GameManager* gm = GameManager::myScript.get()) {
        const int gun = gm->Selected_Gun;
        if (gun >= 1 && gun <= static_cast<int>(gm->GunObj.size())) {
            const tf::GameObject* chosen = gm->GunObj[static_cast<size_t>(gun - 1)].get();
            // Another rig is the chosen one, so this one leaves the static alone. With no
            // GameManager, a gun number outside GunObj or an empty slot, the check is skipped and
            // this rig takes it.
            if (chosen && chosen != &game_object()) return;
        }
    }
    myScript = this;
}

void genericShooter::start() {
    if (tf::LegacyAnimation* a = clips()) a->stop();
    onstart();
    if (Sound_Manager* s = Sound_Manager::_instance.get()) {
        if (s->Sound_Forest) s->Sound_Forest->set_volume(0.35f);
        if (s->Sound_BeforeFire) s->Sound_BeforeFire->Play();
    }
}

tf::LegacyAnimation* genericShooter::clips() const {
    return get_component<tf::LegacyAnimation>();
}

bool genericShooter::clip_playing() const {
    tf::LegacyAnimation* a = clips();
    return a && a->is_playing();
}

playercontroller* genericShooter::player_controller() const {
    return player ? player->get_component<playercontroller>() : nullptr;
}

// Brings the gun to its ready state, both from start() and when doNormal() ends a retraction.
void genericShooter::onstart() {
    if (myAudioSource) myAudioSource->Stop();
    if (fireAudioSource) fireAudioSource->Stop();
    retract = false;
    if (weaponRoot)
        if (auto* arms = weaponRoot->get_component<tf::Animator>()) arms->set_bool("twohanded", twohanded);
    if (raycastfire* ray = rayfirer ? rayfirer->get_component<raycastfire>() : nullptr) {
        ray->inaccuracy = inaccuracy;
        ray->damage = damage;
        ray->range = range;
        ray->force = force;
        ray->projectilecount = projectilecount;
    }
    if (tf::LegacyAnimation* a = clips()) a->stop();
    if (isreloading) {
        reload();
        // Leaves here so that the ready clip and sound below do not replace those of the reload.
        return;
    }
    if (clipShell) clipShell->set_active(true);
    if (myAudioSource) {
        myAudioSource->set_clip(readySound);
        myAudioSource->set_volume(1);
        myAudioSource->set_loop(false);
        myAudioSource->Play();
    }
    if (tf::LegacyAnimation* a = clips(); a && !readyAnim.empty()) a->play(readyAnim);
    canfire = true;
}

void genericShooter::update() {
    const float dt = tf::game_time().delta_time();
    // Taken before a reload later in this frame can change the clip, because reload() uses it as
    // the starting point of its sound.
    if (myAudioSource) audioTime = myAudioSource->time();
    // reload() turns this share of the clip into seconds already played, which lets an interrupted
    // reload continue instead of starting over.
    if (tf::LegacyAnimation* a = clips(); a && !reloadAnim.empty()) frame = a->normalized_time(reloadAnim);

    tf::Transform& gun = transform();
    const playercontroller* pc = player_controller();
    // Worked out afresh each frame, so a block from running lifts by itself; the steps below can
    // only clear it further.
    canfire = !(pc && pc->running);
    if (retract) {
        canfire = false;
        gun.set_local_position(tf::Vector3::move_towards(gun.local_position(), retractPos, 5 * dt));
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    }

    // Has to run before Is_ZoomMode is read below, or the view would trail the slider by a frame.
    follow_slider();
    // A switch a frame, each 0.05 s of game time late; a paused frame starts none, since they
    // would only pile up until the game resumes.
    tf::GunSway* sway = game_object().get_component_in_children<tf::GunSway>();
    // During a reload canaim is false and the gun takes the hip branch, though Is_ZoomMode may
    // stay set; the scope then returns without a new slider move.
    if (Is_ZoomMode && canaim) {
        inaccuracy = spreadAim;
        if (sway) sway->aiming = true;
        // speed is a distance per second: at 2 and a frame of 0.02 s the gun moves at most 0.04
        // units. A speed of 0 leaves it where it is.
        gun.set_local_position(tf::Vector3::move_towards(gun.local_position(), aimposition, speed * dt));
        if (dt > 0) start_coroutine(CamSwitching(false, true));
        weaponnextfield = weaponaimFOV;
        nextField = aimFOV;
        if (playercontroller* pc = player_controller()) pc->canrun = false;
    } else {
        inaccuracy = spreadNormal;
        if (sway) sway->aiming = false;
        gun.set_local_position(tf::Vector3::move_towards(gun.local_position(), normalposition, speed * dt));
        if (dt > 0) start_coroutine(CamSwitching(true, false));
        weaponnextfield = weaponnormalFOV;
        nextField = normalFOV;
        if (playercontroller* pc = player_controller()) pc->canrun = true;
    }
    // After the goals of this frame are known, so the first frame of a view already eases its way.
    ease_fields_of_view(dt);

    if (currentammo <= 0) {
        // Asked again each frame while the magazine is empty, because reload() refuses while a
        // clip plays. Once it succeeds currentammo is above zero and the asking stops.
        if (ammo > 0) {
            reload();
        } else {
            canfire = false;
            canreload = false;
        }
    }
    // Clears the block set above as soon as Fire1 is up; with an empty reserve reload() still
    // returns early.
    if (!canreload && !tf::input().get_button("Fire1")) canreload = true;

    // The key gives one shot per press and respects canfire. The held button below repeats, each
    // time OnShoot() has set Is_ReadyShoot again.
    if (tf::input().get_key_down("f") && canfire && !isreloading) fire();
    if (Is_Fire && Is_ReadyShoot) fire();
}

// Turns the slider into Is_ZoomMode. In the tutorial level, before the map step is done, a raised
// slider changes nothing, so the value last set stays.
void genericShooter::follow_slider() {
    const float v = slider_value();
    if (v < 1) {
        Is_ZoomMode = false;
    } else if (tutorial_level()) {
        if (Help_Handler::Is_MapDone) {
            Is_ZoomMode = true;
            Help_Handler::Is_FireDone = true;
        }
    } else {
        Is_ZoomMode = true;
    }
}

void genericShooter::ease_fields_of_view(float dt) {
    // The main camera only in scope view: in hip view the aiming camera owns it.
    if (myScript.get() == this && scope_view())
        if (tf::Camera* main = tf::Camera::main())
            main->field_of_view = tf::mathf::lerp(main->field_of_view, nextField, 2 * dt);
    // Closes a share of the remaining gap, not a fixed amount: at 0.02 s the share is 0.04, so 32
    // heading for 20 becomes 31.52. Unlike the main camera, this one eases in both views.
    if (weaponcamera)
        weaponcamera->field_of_view = tf::mathf::lerp(weaponcamera->field_of_view, weaponnextfield, 2 * dt);
}

// Many of these overlap, one started per running frame, all with the same delay. They set states
// rather than toggle them, so repeats change nothing, and after a view change the newer requests
// end last and win.
tf::Routine genericShooter::CamSwitching(bool Is_CamState, bool Is_ScopeState) {
    co_await tf::Seconds{kSwitchLag};
    for (const tf::Ref<tf::GameObject>& part : GunMesh)
        if (part)
            if (auto* r = part->get_component<tf::MeshRenderer>()) r->set_enabled(Is_CamState);
    if (Scope) Scope->set_active(Is_ScopeState);
    if (Hands)
        if (auto* r = Hands->get_component<tf::SkinnedMeshRenderer>()) r->set_enabled(Is_CamState);
}

void genericShooter::CheckFire(bool Is_FireInput) {
    // Presses and releases are both dropped during a reload. The last round has already cleared
    // Is_Fire, so held fire resumes only with a new CheckFire(true) once the reload is over.
    if (isreloading) return;
    Is_Fire = Is_FireInput;
}

void genericShooter::SetZoom(bool Is_ZoomState) {
    // Lasts only in the tutorial level with the slider at 1 or more and the map step open;
    // otherwise follow_slider() overwrites it in the next update().
    Is_ZoomMode = Is_ZoomState;
}

// Ends the firing interval; fire() schedules it by name.
void genericShooter::OnShoot() {
    Is_ReadyShoot = true;
}

void genericShooter::fire() {
    // Any clip counts, the ready and reload clips too. Held fire is therefore paced by the longer
    // of the fire clip and DelayForShoot.
    if (clip_playing()) return;
    // An empty magazine never fires: with no reserve left the count would go below zero.
    if (currentammo <= 0) return;
    Is_ReadyShoot = false;
    invoke("OnShoot", DelayForShoot);
    if (muzzle)
        for (tf::ParticleSystem* flash : muzzle->get_components_in_children<tf::ParticleSystem>())
            flash->play();
    // DontRequireReceiver lets a rayfirer without a handler for the message pass quietly.
    if (rayfirer) rayfirer->send_message("fire", {}, tf::SendMessageOptions::DontRequireReceiver);
    if (fireAudioSource) {
        fireAudioSource->set_clip(fireSound);
        // Varies the pitch a little so that repeated shots do not sound identical; a random value
        // of 0.5 gives 1.03.
        fireAudioSource->set_pitch(0.98f + 0.1f * tf::Engine::current().random().value());
        fireAudioSource->Play();
    }
    if (tf::LegacyAnimation* a = clips(); a && !fireAnim.empty()) a->play(fireAnim, fireAnimSpeed, 0);
    --currentammo;
    start_coroutine(eject_shell(shellejectdelay));
    if (Sound_Manager* s = Sound_Manager::_instance.get()) {
        if (s->Sound_BeforeFire) s->Sound_BeforeFire->Stop();
        if (s->Sound_AfterFire) s->Sound_AfterFire->Play();
    }
    if (currentammo <= 0) {
        Is_Fire = false;
        reload(); // waits for the fire clip: the frame step starts it once the clip has ended
        tf::log_info("Reloading Here");
    }
}

tf::Routine genericShooter::eject_shell(float delay) {
    co_await tf::Seconds{delay};
    // Checked after the wait, since the references may have become empty meanwhile. The position
    // is also read now, so the shell appears where the gun is at this moment, not where it was at
    // the shot.
    if (!shell || !shellPos) co_return;
    const tf::Transform& at = shellPos->transform();
    tf::GameObject& s = tf::Engine::current().instantiate(*shell, at.position(), at.rotation());
    // In the shell's own axes, so it always leaves the gun to its side and up.
    if (auto* body = s.get_component<tf::Rigidbody>()) {
        body->add_force(s.transform().transform_direction({20, 80, 0}));
        body->add_torque(s.transform().transform_direction({35, 45, 0}));
    }
}

void genericShooter::reload() {
    // While a clip plays the call has no effect and is not queued; update() has to ask again.
    if (clip_playing() || !canreload) return;
    // Nothing to load: the magazine size must not drop to zero.
    if (ammo <= 0) return;
    tf::LegacyAnimation* a = clips();
    const float length = a ? a->clip_length(reloadAnim) : 0;
    // Seconds of the clip already played. A 2 s clip at frame 0.25 gives 0.5, so the reload ends
    // after 1.5 s and the magazine shows after 0.5 s. Without a reload clip the length, and so
    // both waits, are 0.
    const float done = length * frame;

    // An older wait left running would set canaim and clear isreloading in the middle of this
    // reload.
    if (reloading_) stop_coroutine(reloading_);
    reloading_ = start_coroutine(reloading(length - done));
    // Hidden before show_clip_after() starts: past the clip's halfway point that coroutine shows
    // the magazine without waiting, and hiding it afterwards would undo that.
    if (clipShell) clipShell->set_active(false);
    if (clip_shown_) stop_coroutine(clip_shown_);
    clip_shown_ = start_coroutine(show_clip_after(length * 0.5f - done));
    if (myAudioSource) {
        myAudioSource->set_clip(reloadSound);
        myAudioSource->set_volume(1);
        myAudioSource->set_loop(false);
        myAudioSource->Play();
        myAudioSource->set_time(audioTime);
    }
    if (a && !reloadAnim.empty()) a->play(reloadAnim, 1, done);

    // With 20 to reload and 12 in reserve, 12 move over, the reserve drops to 0 and ammoToReload
    // stays 12 for later reloads.
    const int n = std::min(ammoToReload, ammo);
    ammoToReload = n;
    ammo -= n;
    // The rounds count from the start of the reload, not its end; until then the playing clip
    // makes fire() refuse.
    currentammo += n;
}

// Marks the reload for its remaining time. A negative rest is treated as zero, so the flags are
// still set and then cleared.
tf::Routine genericShooter::reloading(float seconds) {
    canaim = false;
    isreloading = true;
    co_await tf::Seconds{std::max(0.0f, seconds)};
    canaim = true;
    isreloading = false;
}

tf::Routine genericShooter::show_clip_after(float seconds) {
    if (seconds > 0) co_await tf::Seconds{seconds};
    if (clipShell) clipShell->set_active(true);
}

void genericShooter::doRetract() {
    // Only sets the flag; update() does the moving and keeps canfire false until doNormal().
    retract = true;
}

void genericShooter::doNormal() {
    retract = false;
    onstart();
}

// fire() starts OnShoot through its registered name, so a rename here has to change that string
// too.
TF_REGISTER(genericShooter) {
    r.op("CamSwitching", &genericShooter::CamSwitching);
    r.op("CheckFire", &genericShooter::CheckFire);
    r.op("SetZoom", &genericShooter::SetZoom);
    r.op("OnShoot", &genericShooter::OnShoot);
    r.op("fire", &genericShooter::fire);
    r.op("reload", &genericShooter::reload);
    r.op("onstart", &genericShooter::onstart);
    r.op("doRetract", &genericShooter::doRetract);
    r.op("doNormal", &genericShooter::doNormal);
    r.field("myScript", &genericShooter::myScript);
    r.field("normalposition", &genericShooter::normalposition);
    r.field("aimposition", &genericShooter::aimposition);
    r.field("aimFOV", &genericShooter::aimFOV);
    r.field("normalFOV", &genericShooter::normalFOV);
    r.field("weaponnormalFOV", &genericShooter::weaponnormalFOV);
    r.field("weaponaimFOV", &genericShooter::weaponaimFOV);
    r.field("speed", &genericShooter::speed);
    r.field("player", &genericShooter::player);
    r.field("weaponRoot", &genericShooter::weaponRoot);
    r.field("twohanded", &genericShooter::twohanded);
    r.field("myAudioSource", &genericShooter::myAudioSource);
    r.field("fireAudioSource", &genericShooter::fireAudioSource);
    r.field("ammoToReload", &genericShooter::ammoToReload);
    r.field("projectilecount", &genericShooter::projectilecount);
    r.field("inaccuracy", &genericShooter::inaccuracy);
    r.field("spreadNormal", &genericShooter::spreadNormal);
    r.field("spreadAim", &genericShooter::spreadAim);
    r.field("force", &genericShooter::force);
    r.field("damage", &genericShooter::damage);
    r.field("range", &genericShooter::range);
    r.field("smoothdamping", &genericShooter::smoothdamping);
    r.field("mask", &genericShooter::mask);
    r.field("fireAnim", &genericShooter::fireAnim);
    r.field("reloadAnim", &genericShooter::reloadAnim);
    r.field("readyAnim", &genericShooter::readyAnim);
    r.field("fireAnimSpeed", &genericShooter::fireAnimSpeed);
    r.field("shellPos", &genericShooter::shellPos);
    r.field("shellejectdelay", &genericShooter::shellejectdelay);
    r.field("ammo", &genericShooter::ammo);
    r.field("currentammo", &genericShooter::currentammo);
    r.field("muzzle", &genericShooter::muzzle);
    r.field("SniperBullet", &genericShooter::SniperBullet);
    r.field("clipShell", &genericShooter::clipShell);
    r.field("retractPos", &genericShooter::retractPos);
    r.field("weaponcamera", &genericShooter::weaponcamera);
    r.field("nextField", &genericShooter::nextField);
    r.field("weaponnextfield", &genericShooter::weaponnextfield);
    r.field("canaim", &genericShooter::canaim);
    r.field("retract", &genericShooter::retract);
    r.field("canfire", &genericShooter::canfire);
    r.field("canreload", &genericShooter::canreload);
    r.field("isreloading", &genericShooter::isreloading);
    r.field("rayfirer", &genericShooter::rayfirer);
    r.field("frame", &genericShooter::frame);
    r.field("audioTime", &genericShooter::audioTime);
    r.field("Is_Fire", &genericShooter::Is_Fire);
    r.field("Is_ReadyShoot", &genericShooter::Is_ReadyShoot);
    r.field("DelayForShoot", &genericShooter::DelayForShoot);
    r.field("Gun", &genericShooter::Gun);
    r.field("Scope", &genericShooter::Scope);
    r.field("Hands", &genericShooter::Hands);
    r.field("GunMesh", &genericShooter::GunMesh);
    r.field("Is_ZoomMode", &genericShooter::Is_ZoomMode);
    r.field("ZoomMiltiplier", &genericShooter::ZoomMiltiplier);
    r.field("InfraredTime", &genericShooter::InfraredTime);
}
