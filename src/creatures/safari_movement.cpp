/*
 * Moves the vehicle toward a target in a repeating step rather than in a per-frame update. Start
 * publishes the instance and schedules the step under the same name it is registered with below,
 * so the two strings must stay equal. Each step handles sound, then motion, then wheels.
 */
#include "creatures/safari_movement.hpp"

#include "audio/sound_manager.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "hunt/game_manager.hpp"

tf::Ref<Safari_Movement> Safari_Movement::_instance;

void Safari_Movement::start() {
    _instance = this;
    invoke_repeating("Move_Vehicle", mf_Delay, 0.01f);
}

void Safari_Movement::Move_Vehicle() {
    if (Sound_Manager* s = Sound_Manager::_instance.get())
        if (s->Sound_VehicleMovement && !s->Sound_VehicleMovement->isPlaying())
            s->Sound_VehicleMovement->Play();
    if (!Safari_Target) return;
    tf::Transform& t = transform();
    const tf::Vector3 goal = Safari_Target->transform().position();
    const GameManager* gm = GameManager::myScript.get();
    // With no game manager the jeep still drives; only a reported level fail holds it.
    if (!gm || gm->m_CurrentGameState != GameManager::GameState::Level_Fail) {
        Is_WheelRot = true;
        t.set_position(
            tf::Vector3::move_towards(t.position(), goal, mf_Speed * tf::game_time().delta_time()));
    }
    // During a fail the flag keeps its last value, so wheels that were turning go on turning short
    // of the goal.
    if (t.position() == goal) {
        Is_WheelRot = false;
    } else if (Is_WheelRot) {
        for (const tf::Ref<tf::GameObject>& wheel : Wheels)
            if (wheel) wheel->transform().rotate(tf::Vector3::right(), WheelStep, tf::Space::Self);
    }
}

TF_REGISTER(Safari_Movement) {
    r.op("Move_Vehicle", &Safari_Movement::Move_Vehicle);
    r.field("_instance", &Safari_Movement::_instance);
    r.field("Safari_Target", &Safari_Movement::Safari_Target);
    r.field("mf_Speed", &Safari_Movement::mf_Speed);
    r.field("mf_Delay", &Safari_Movement::mf_Delay);
    r.field("Wheels", &Safari_Movement::Wheels);
    r.field("Is_WheelRot", &Safari_Movement::Is_WheelRot);
}
