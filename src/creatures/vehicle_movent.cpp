/*
 * Times the ride against the path controller's duration and moves through driving, braking and
 * arrival. The timer and two flags carry the phase from frame to frame, and the final step is a
 * delayed call by registered name.
 */
#include "creatures/vehicle_movent.hpp"

#include "audio/sound_manager.hpp"
#include "engine/kit/spline_controller.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"

tf::Ref<VehicleMovent> VehicleMovent::myScript;

namespace {

tf::AudioSource* vehicle_sound() {
    Sound_Manager* s = Sound_Manager::_instance.get();
    return s ? s->Sound_VehicleMovement.get() : nullptr;
}

} // namespace

void VehicleMovent::awake() {
    myScript = this;
}

void VehicleMovent::start() {
    Is_Rotate = true;
    if (tf::AudioSource* s = vehicle_sound()) s->Play();
}

void VehicleMovent::update() {
    const tf::SplineController* route = tf::SplineController::last_created();
    // Without a path controller the ride lasts 0 s, so with the timer starting at 0 braking and
    // arrival both happen on the first update.
    const float ride = route ? route->ride_time : 0;
    const float dt = tf::game_time().delta_time();
    TimerTime += dt;
    if (TimerTime >= ride - 2) {
        for (const tf::Ref<tf::GameObject>& light : Back_Lights) {
            if (light) light->set_active(true);
            // This sits outside the null test, so an empty slot slows the wheels too: two entries
            // at dt 0.02 take off 0.044 a frame.
            mf_Speed -= 1.1f * dt;
        }
        if (tf::AudioSource* s = vehicle_sound()) s->set_pitch(0.5f);
    }
    if (TimerTime >= ride) {
        Is_Rotate = false;
        // StartLev lets the delayed call be scheduled once, however many frames follow the
        // arrival.
        if (StartLev) return;
        StartLev = true;
        invoke("StartLevel", 0.5f);
    }
    if (Is_Rotate)
        for (const tf::Ref<tf::GameObject>& wheel : Wheels)
            if (wheel) wheel->transform().rotate(tf::Vector3::right(), mf_Speed, tf::Space::Self);
}

void VehicleMovent::StartLevel() {
    if (Camera) Camera->set_active(false);
    if (Part_Dust) Part_Dust->set_active(false);
}

TF_REGISTER(VehicleMovent) {
    r.op("StartLevel", &VehicleMovent::StartLevel);
    r.field("myScript", &VehicleMovent::myScript);
    r.field("TimerTime", &VehicleMovent::TimerTime);
    r.field("mf_Speed", &VehicleMovent::mf_Speed);
    r.field("Wheels", &VehicleMovent::Wheels);
    r.field("Camera", &VehicleMovent::Camera);
    r.field("Part_Dust", &VehicleMovent::Part_Dust);
    r.field("Back_Lights", &VehicleMovent::Back_Lights);
    r.field("Is_Rotate", &VehicleMovent::Is_Rotate);
    r.field("StartLev", &VehicleMovent::StartLev);
}
