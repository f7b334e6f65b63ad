#pragma once
// ShellCasing: a spent case thrown clear of the gun on a ballistic arc, with no physics body.
//
//   launch     at its first update the case takes its start point and turns `velocity` (in its
//              own axes at that moment, default 1.2 right, 2 up, -0.3 back, metres per second) into
//              world axes
//   flight     position = start + v t + g t^2 / 2 with g = (0, -gravity, 0) (default 9.81) and t
//              the game time flown; it tumbles at `spin` degrees per second about its own axes
//   lifetime   the object destroys itself once t reaches `lifetime` (default 1.2 s)
//
// It has no collider and draws from no random numbers, so it never changes a hunt.

#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

class ShellCasing : public tf::Component {
    TF_COMPONENT(ShellCasing, tf::Component)
public:
    tf::Vector3 velocity{1.2f, 2.0f, -0.3f};
    tf::Vector3 spin{720, 360, 0};
    float gravity = 9.81f;
    float lifetime = 1.2f;

    /// Game time flown so far.
    float flown() const { return flown_; }

    void update() override;

private:
    bool launched_ = false;
    tf::Vector3 start_{};
    tf::Vector3 world_velocity_{};
    tf::Quaternion start_rotation_ = tf::Quaternion::identity();
    float flown_ = 0;
};
