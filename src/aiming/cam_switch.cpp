/*
 * Alternates two cameras through a chain of delayed calls: enabling schedules Cam2_On, and each
 * handler then switches the pair and schedules the other.
 */
#include "aiming/cam_switch.hpp"

#include "engine/scene/game_object.hpp"

tf::Ref<CamSwitch> CamSwitch::myScript;

void CamSwitch::awake() {
    myScript = this;
}

void CamSwitch::on_enable() {
    invoke("Cam2_On", kFirstWait);
}

void CamSwitch::Cam2_On() {
    // Switching on comes first, so with both cameras assigned there is no moment with both off.
    if (Cam2) Cam2->set_active(true);
    if (Cam1) Cam1->set_active(false);
    invoke("Cam1_On", kInterval);
}

void CamSwitch::Cam1_On() {
    if (Cam1) Cam1->set_active(true);
    if (Cam2) Cam2->set_active(false);
    invoke("Cam2_On", kInterval);
}

TF_REGISTER(CamSwitch) {
    r.op("Cam1_On", &CamSwitch::Cam1_On);
    r.op("Cam2_On", &CamSwitch::Cam2_On);
    r.field("myScript", &CamSwitch::myScript);
    r.field("Cam1", &CamSwitch::Cam1);
    r.field("Cam2", &CamSwitch::Cam2);
}
