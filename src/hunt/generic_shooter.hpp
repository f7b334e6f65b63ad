#pragma once
// genericShooter: the weapon controller of one gun rig. It turns the fire button into shots at the
// gun's fire interval, counts the magazine and the reserve and reloads, plays the gun's clips and
// sounds, ejects shells, and follows the zoom slider between the hip view and the scope view.
//
//   creation          myScript, for the selected gun's rig only (the rigs not chosen stay
//                     inactive; one that is active anyway never takes the static)
//   start             clips stopped; onstart(); the forest ambience at 0.35, the before-fire sound
//   onstart()         ready: arms animator "twohanded", the ray's values copied, the ready clip and
//                     sound (or the interrupted reload carried on)
//   every frame       the zoom slider decides the view (below 1: hip; 1 or more: scope; in the
//                     tutorial level scope only once the map step is done), the gun eases between
//                     its two positions, the fields of view ease at 2 x frame time, an empty
//                     magazine reloads from the reserve, key F and the held button fire
//   CheckFire(b)      the HUD's fire button held or let go; ignored during a reload
//   fire()            one shot, unless a clip still plays or the magazine is empty: the interval
//                     starts (OnShoot after DelayForShoot), muzzle, "fire" to the rig's
//                     raycastfire, sound, clip, one round less, a shell after shellejectdelay;
//                     the last round lets go of the trigger and reloads
//   reload()          after the clips end: up to ammoToReload rounds from the reserve (a smaller
//                     reserve makes that the magazine size); no aiming or trigger while it runs
//   CamSwitching(c,s) 0.05 s later: gun meshes and hands drawn when c, the scope shown when s
//
// Field of view of the main camera, one owner at a time. In scope view (scope_view() true) the
// weapon eases it toward aimFOV and the aiming camera leaves it alone; in hip view the aiming
// camera owns it (its rest, its toggle zoom, its slider zoom) and the weapon's hip pull moves only
// the gun camera. scope_view() is worked out from the slider and the weapon's state whenever it is
// asked, so the weapon and the aiming camera agree within a frame whichever of them updates first;
// the rigs still put the weapon before the camera (weapon first, then the aiming camera).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

class playercontroller;

namespace tf {
class AudioClip;
class AudioSource;
class Camera;
class LegacyAnimation;
struct Prefab;
} // namespace tf

class genericShooter : public tf::Component {
    TF_COMPONENT(genericShooter, tf::Component)
public:
    void awake() override;
    void start() override;
    void update() override;

    void CheckFire(bool Is_FireInput);
    void SetZoom(bool Is_ZoomState);
    void OnShoot();
    void fire();
    void reload();
    void onstart();
    void doRetract();
    void doNormal();
    tf::Routine CamSwitching(bool Is_CamState, bool Is_ScopeState);

    /// The selected rig is in scope view this frame: its weapon owns the main camera's field of
    /// view. False without a live weapon.
    static bool scope_view();
    /// The zoom slider's value (0..10); 0 without a slider.
    static float slider_value();

    static tf::Ref<genericShooter> myScript;

    tf::Vector3 normalposition;
    tf::Vector3 aimposition;
    float aimFOV = 45;                  ///< main camera in scope view; the zoom slider rewrites it
    float normalFOV = 65;               ///< main camera in hip view (the aiming camera owns it there)
    float weaponnormalFOV = 32;         ///< gun camera in hip view
    float weaponaimFOV = 20;            ///< gun camera in scope view
    float speed = 0;                    ///< units per second between the hip and scope positions
    tf::Ref<tf::GameObject> player;     ///< carries the playercontroller (running, canrun)
    tf::Ref<tf::GameObject> weaponRoot; ///< carries the arms animator
    bool twohanded = false;
    tf::Ref<tf::AudioSource> myAudioSource;   ///< ready and reload sounds
    tf::Ref<tf::AudioSource> fireAudioSource; ///< the shot
    std::shared_ptr<tf::AudioClip> emptySound;
    std::shared_ptr<tf::AudioClip> fireSound;
    std::shared_ptr<tf::AudioClip> readySound;
    std::shared_ptr<tf::AudioClip> reloadSound;
    int ammoToReload = 20; ///< rounds per reload: the magazine size
    int projectilecount = 1;
    float inaccuracy = 0.02f;
    float spreadNormal = 0.08f;
    float spreadAim = 0.02f;
    float force = 500;
    float damage = 50;
    float range = 100;
    float smoothdamping = 2;
    int mask = -1;
    std::string fireAnim; ///< clip names of the LegacyAnimation on this object
    std::string reloadAnim;
    std::string readyAnim;
    float fireAnimSpeed = 1.1f;
    const tf::Prefab* shell = nullptr;
    tf::Ref<tf::GameObject> shellPos;
    float shellejectdelay = 0;
    int ammo = 200;                 ///< reserve rounds
    int currentammo = 20;           ///< rounds in the magazine
    tf::Ref<tf::GameObject> muzzle; ///< its particle systems flash on each shot
    tf::Ref<tf::GameObject> SniperBullet;
    tf::Ref<tf::GameObject> clipShell; ///< the magazine model, hidden during half a reload
    tf::Vector3 retractPos;
    tf::Ref<tf::Camera> weaponcamera;
    float nextField = 0;
    float weaponnextfield = 0;
    bool canaim = true;
    bool retract = false;
    bool canfire = true;
    bool canreload = true;
    bool isreloading = false;
    tf::Ref<tf::GameObject> rayfirer; ///< carries the raycastfire
    float frame = 0;                  ///< progress (0..1) of the reload clip, refreshed every frame
    float audioTime = 0;              ///< playback time of myAudioSource, refreshed every frame
    bool Is_Fire = false;
    bool Is_ReadyShoot = true; ///< the rigs set it; a gun set false waits for OnShoot
    float DelayForShoot = 0;   ///< fire interval, seconds
    tf::Ref<tf::GameObject> Gun;
    tf::Ref<tf::GameObject> Scope;
    tf::Ref<tf::GameObject> Hands;
    std::vector<tf::Ref<tf::GameObject>> GunMesh;
    bool Is_ZoomMode = false;
    float ZoomMiltiplier = 0;
    float InfraredTime = 0;

private:
    tf::LegacyAnimation* clips() const;
    bool clip_playing() const;
    /// The view the slider asks for now (no side effects; the tutorial keeps Is_ZoomMode).
    bool zoom_requested() const;
    void follow_slider();
    void ease_fields_of_view(float dt);
    /// The rig's player controller (running, canrun), or null.
    playercontroller* player_controller() const;
    tf::Routine reloading(float seconds);
    tf::Routine show_clip_after(float seconds);
    tf::Routine eject_shell(float delay);

    tf::RoutineId reloading_ = 0;
    tf::RoutineId clip_shown_ = 0;
};
