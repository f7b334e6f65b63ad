#pragma once
// GunSway: the gun lags a little behind the view as the player looks around.
//
//   input        look movement of the frame: the "Mouse X" / "Mouse Y" axes (touch drags drive them
//                too while touches stand in for the mouse)
//   amounts      position_amount (local units per axis unit, default 0.02) up to max_position
//                (0.06); rotation_amount (degrees per axis unit, 4) up to max_rotation (5)
//   smoothing    smooth: how fast the gun settles on its sway, per second (default 6;
//                0 = no smoothing); frame-rate independent (fraction 1 - e^(-smooth dt))
//   aiming       aiming (default off): while set the sway is scaled by aim_factor (default 0.1;
//                0 turns it off in scope view)
//   offsets      position_offset(), rotation_offset(): the sway applied now
//
// Looking right shifts the gun left and turns it left; looking up lowers it and pitches it down.
// The sway is an offset on top of whatever else moves the gun: it is put on in late_update and taken
// off again at the start of the next frame (GunSwaySystem), so during updates the gun's local pose
// is its own (the weapon's aim/hip moves may write it freely) and only what is drawn sways. Sway
// runs on scaled time (it holds still while the game is paused) and goes away when disabled.

#include <vector>

#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/engine.hpp"

namespace tf {

class GunSway : public Component {
    TF_COMPONENT(GunSway, Component)
public:
    bool aiming = false;
    float aim_factor = 0.1f;
    float position_amount = 0.02f;
    float max_position = 0.06f;
    float rotation_amount = 4;
    float max_rotation = 5;
    float smooth = 6;

    /// Local position offset applied now.
    Vector3 position_offset() const { return position_offset_; }
    /// Local rotation offset applied now, as Euler angles (pitch, yaw, 0) in degrees.
    Vector3 rotation_offset() const { return rotation_euler_; }

    void late_update() override;
    void on_enable() override;
    void on_disable() override;

    /// Takes the offset off the transform (the offset itself is kept for smoothing).
    void take_off();

private:
    bool applied_ = false;

    Vector3 position_offset_{};
    Vector3 rotation_euler_{};
};

/// Takes every sway off at the start of each frame.
class GunSwaySystem : public EngineSystem {
public:
    void add(GunSway& s);
    void remove(GunSway& s);
    void run_phase(Phase phase, Engine& engine) override;

private:
    std::vector<Ref<GunSway>> sways_;
};

/// The running engine's GunSwaySystem.
GunSwaySystem& gun_sway_system();

} // namespace tf
