#pragma once
// playercontroller: the gun rig's first-person body: walks and runs with the keyboard axes along
// the camera's yaw, jumps, falls, plays footsteps and drives the arms animator ("grounded",
// "speed", "jump"). The weapon reads `running` and clears `canrun` while aiming.
//
//   creation         reference := a new empty object (it carries the camera's yaw only)
//   each physics step
//     axes           forward from the camera's yaw, right = (forward.z, 0, -forward.x)
//     health         at 0 or below the object is destroyed
//     isenabled      clear: the character controller off and nothing else
//     grounded       "Jump" past nextjump: up at jumpHeight, next jump jumpinterval later; a
//                    footstep (random clip, pitch 0.98 + 0.1 x random) every 3 / speed seconds
//                    from 0.5 units per second up; standing still never steps
//     airborne       gravity; the next jump no sooner than jumpinterval after landing
//     speed          "Fire2" with canrun: runspeed (running), else speed
//   Damage(d)        hitpoints -= d

#include <memory>
#include <vector>

#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

namespace tf {
class AudioClip;
class AudioSource;
} // namespace tf

class playercontroller : public tf::Component {
    TF_COMPONENT(playercontroller, tf::Component)
public:
    void awake() override;
    void fixed_update() override;
    void on_destroy() override;

    void Damage(float damage);

    tf::Ref<tf::GameObject> mycamera;
    tf::Ref<tf::GameObject> reference;
    float jumpHeight = 2;
    float jumpinterval = 1.5f;
    float nextjump = 1.2f;
    float hitpoints = 100;
    float stepinterval = 0;
    float nextstep = 1;
    float gravity = 20;
    float speed = 4;
    float runspeed = 8;
    float dampTime = 2;
    std::vector<std::shared_ptr<tf::AudioClip>> footSounds;
    tf::Vector3 forward = tf::Vector3::forward();
    tf::Vector3 right;
    tf::Vector3 moveDirection;
    tf::Ref<tf::GameObject> weaponRoot;
    bool running = false;
    bool canrun = true;
    bool isenabled = true;
    tf::Ref<tf::AudioSource> myAudioSource;
};
