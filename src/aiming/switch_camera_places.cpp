/*
 * Cycles an object through marker poses by delayed calls made by name. Each step applies its
 * marker and schedules its successor, so the chain keeps itself going. The numbered methods only
 * forward to one shared routine, and the scheduled strings must match the names registered at the
 * end.
 */
#include "aiming/switch_camera_places.hpp"

#include <string>

#include "engine/scene/game_object.hpp"

tf::Ref<SwitchCameraPlaces> SwitchCameraPlaces::myScript;

void SwitchCameraPlaces::awake() {
    myScript = this;
}

void SwitchCameraPlaces::on_enable() {
    invoke("ChangePlace2", kInterval);
}

void SwitchCameraPlaces::change_place(int n) {
    // Steps count from 1, the list from 0. A list that is too short or an empty entry yields no
    // marker.
    const size_t i = static_cast<size_t>(n - 1);
    const tf::GameObject* marker = i < Positions.size() ? Positions[i].get() : nullptr;
    if (MyObj && marker) {
        tf::Transform& t = MyObj->transform();
        const tf::Transform& m = marker->transform();
        if (Is_NeedLocalPosition)
            t.set_local_position(m.local_position());
        else
            t.set_position(m.local_position());
        t.set_local_rotation(m.local_rotation());
    }
    // Stands outside the check, so a missing marker skips a move without ending the cycle. Step 3
    // schedules 4, and 5 wraps to 1.
    invoke("ChangePlace" + std::to_string(n % 5 + 1), kInterval);
}

void SwitchCameraPlaces::ChangePlace1() {
    change_place(1);
}
void SwitchCameraPlaces::ChangePlace2() {
    change_place(2);
}
void SwitchCameraPlaces::ChangePlace3() {
    change_place(3);
}
void SwitchCameraPlaces::ChangePlace4() {
    change_place(4);
}
void SwitchCameraPlaces::ChangePlace5() {
    change_place(5);
}

TF_REGISTER(SwitchCameraPlaces) {
    r.op("ChangePlace1", &SwitchCameraPlaces::ChangePlace1);
    r.op("ChangePlace2", &SwitchCameraPlaces::ChangePlace2);
    r.op("ChangePlace3", &SwitchCameraPlaces::ChangePlace3);
    r.op("ChangePlace4", &SwitchCameraPlaces::ChangePlace4);
    r.op("ChangePlace5", &SwitchCameraPlaces::ChangePlace5);
    r.field("myScript", &SwitchCameraPlaces::myScript);
    r.field("MyObj", &SwitchCameraPlaces::MyObj);
    r.field("Positions", &SwitchCameraPlaces::Positions);
    r.field("Is_NeedLocalPosition", &SwitchCameraPlaces::Is_NeedLocalPosition);
}
