#pragma once
// The physics world: collision bodies, ray casts, rigid-body motion, triggers, character controllers.
//
//   shapes       BoxShape, SphereShape, CapsuleShape, MeshShape, HeightFieldShape, in a ShapeDesc
//   bodies       BodyKind, Freeze, BodyDesc, BodyId; create_body / destroy_body / is_valid
//   pose         set_pose (teleport), move_kinematic (reached by the next step), get_pose
//   settings     layer, trigger, enabled, kind, mass, gravity, constraints, damping, shape, scale
//   motion       velocities, add_force / add_torque with a ForceMode
//   queries      raycast (nearest hit), raycast_all (one hit per body, nearest first)
//   simulation   step(dt), moved_bodies(), trigger_events(), gravity
//   characters   CharacterDesc, create_character, move_character (collide and slide), is_grounded,
//                character_velocity, collision_flags
//
// The world knows nothing of scenes. Each body carries a layer (0..31) and a user value the component
// layer uses to find its collider; ray hits and trigger events hand both back. Coordinates pass through
// unchanged (left-handed, y up; the simulation does not care about handedness).
//
// Ids: a destroyed body's id stays invalid (slots are reused with a new generation). Calls with an
// invalid id, or with BodyId::none, do nothing and return false / a zero value: the component layer may
// hold an id for a frame after its body went away.

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

namespace tf {

// --- shapes -------------------------------------------------------------------------------------

/// A box of the given half extents.
struct BoxShape {
    Vector3 half_extents{0.5f, 0.5f, 0.5f};
};

struct SphereShape {
    float radius = 0.5f;
};

/// A capsule along a local axis; height is the full length including both caps (a height below
/// 2 × radius gives a sphere).
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
    int axis = 1; ///< 0 = x, 1 = y, 2 = z
};

/// A triangle mesh. Concave meshes are for static and kinematic bodies only; `convex` uses the
/// vertices' convex hull instead (indices ignored), which dynamic bodies may carry.
struct MeshShape {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices; ///< three per triangle
    bool convex = false;
};

/// A terrain grid. Sample (i, k), i = 0..width-1 along x and k = 0..depth-1 along z, is heights[k *
/// width + i] and sits at local (i × cell_x, height, k × cell_z): the grid's corner is the local
/// origin. Heights outside min_height..max_height widen that range (it bounds the grid).
struct HeightFieldShape {
    int width = 0; ///< samples along x (at least 2)
    int depth = 0; ///< samples along z (at least 2)
    std::vector<float> heights;
    float cell_x = 1.0f;
    float cell_z = 1.0f;
    float min_height = 0.0f;
    float max_height = 0.0f;
};

/// A body's shape with its local offset from the body's pose (a collider's centre).
struct ShapeDesc {
    std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape, HeightFieldShape> geometry = BoxShape{};
    Vector3 center{};
};

// --- bodies -------------------------------------------------------------------------------------

/// Static: never moves by itself (set_pose moves it). Kinematic: moved only by set_pose /
/// move_kinematic, pushes dynamic bodies, ignores forces. Dynamic: simulated.
enum class BodyKind : std::uint8_t { Static, Kinematic, Dynamic };

/// Frozen axes of a dynamic body (world axes), combinable with |.
enum class Freeze : std::uint8_t {
    None = 0,
    PositionX = 1,
    PositionY = 2,
    PositionZ = 4,
    RotationX = 8,
    RotationY = 16,
    RotationZ = 32,
    Position = 7,
    Rotation = 56,
    All = 63,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
/// True when every axis of `flags` is frozen in `set`.
constexpr bool has(Freeze set, Freeze flags) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flags)) ==
           static_cast<std::uint8_t>(flags);
}

/// How add_force / add_torque read their vector: Force (mass × distance / s², spread over the next
/// step), Acceleration (distance / s², mass ignored), Impulse (mass × distance / s, at once),
/// VelocityChange (distance / s, at once, mass ignored). For torque read angle for distance.
enum class ForceMode : std::uint8_t { Force, Acceleration, Impulse, VelocityChange };

/// Handle of a body or character; BodyId::none is no body.
enum class BodyId : std::uint64_t { none = 0 };
/// Characters are bodies: destroy_body, get_pose, set_layer, set_enabled and ray hits treat them alike.
using CharacterId = BodyId;

struct BodyDesc {
    ShapeDesc shape;
    Vector3 position{};
    Quaternion rotation = Quaternion::identity();
    Vector3 scale{1, 1, 1};  ///< applied to the shape and its centre (spheres take the largest axis)
    std::uint32_t layer = 0; ///< 0..31
    bool is_trigger = false; ///< reports overlaps, never collides
    bool enabled = true;     ///< a disabled body is out of the world: no hits, no contacts, no overlaps
    BodyKind kind = BodyKind::Static;
    float mass = 1.0f; ///< dynamic bodies only; kept while the body is of another kind
    bool use_gravity = true;
    Freeze constraints = Freeze::None;
    float linear_damping = 0.0f;   ///< per second: each step v ← v / (1 + linear_damping × dt)
    float angular_damping = 0.05f; ///< the same for the angular velocity
    std::uint64_t user = 0;        ///< handed back in hits and events
};

// --- queries and events -------------------------------------------------------------------------

struct RaycastHit {
    Vector3 point;
    Vector3 normal;     ///< unit surface normal, facing the ray's origin
    float distance = 0; ///< from the ray's origin to point
    BodyId body = BodyId::none;
    std::uint64_t user = 0;
};

/// Every layer, for ray masks and character collision masks.
inline constexpr std::uint32_t all_layers = 0xFFFFFFFFu;

enum class TriggerPhase : std::uint8_t { Enter, Stay, Exit };

/// One overlapping pair in one step. `trigger` is a trigger body (the lower id when both are);
/// the users are copied so an Exit for a destroyed body can still be delivered. Overlaps are
/// reported when at least one of the two is kinematic, dynamic or a character.
struct TriggerEvent {
    BodyId trigger = BodyId::none;
    BodyId other = BodyId::none;
    std::uint64_t trigger_user = 0;
    std::uint64_t other_user = 0;
    TriggerPhase phase = TriggerPhase::Enter;
};

// --- characters ---------------------------------------------------------------------------------

/// An upright capsule moved by collide and slide. Its position is the foot point of the owner's
/// transform; the capsule's middle is position + center (world axes: the capsule never tilts).
struct CharacterDesc {
    float radius = 0.5f;
    float height = 2.0f; ///< full capsule height, caps included
    Vector3 center{0, 1, 0};
    float slope_limit = 45.0f; ///< degrees; steeper ground is a wall that the character slides down
    float step_offset = 0.3f;  ///< ledges up to this height are climbed while walking
    float skin_width = 0.08f;  ///< gap kept between the capsule and what it touches
    Vector3 position{};
    std::uint32_t layer = 0;
    std::uint32_t collision_mask = all_layers; ///< layers the character collides with
    bool enabled = true;
    std::uint64_t user = 0;
};

/// Where the last move touched something: the rising part (Above), the sideways part (Sides) or the
/// falling part (Below, the ground).
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool has(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) != 0;
}

// --- the world ----------------------------------------------------------------------------------

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;

    // Bodies. Bad shape data (negative sizes, a height field whose sample count does not match,
    // indices out of range) is reported and replaced by the nearest usable value.

    /// Adds a body; always returns a valid id.
    virtual BodyId create_body(BodyDesc desc) = 0;
    /// Removes a body or character; its trigger pairs end with Exit at the next step.
    virtual void destroy_body(BodyId id) = 0;
    virtual bool is_valid(BodyId id) const = 0;
    virtual std::uint64_t user(BodyId id) const = 0;

    /// Teleports a body (velocity kept for dynamic bodies, no push for kinematic ones).
    virtual void set_pose(BodyId id, Vector3 position, Quaternion rotation) = 0;
    /// Kinematic bodies: reaches the pose at the next step with the velocity that takes, so it
    /// pushes what it meets. Other kinds: same as set_pose.
    virtual void move_kinematic(BodyId id, Vector3 position, Quaternion rotation) = 0;
    /// The body's pose (the owner's transform, not the shape's centre); false for an invalid id.
    virtual bool get_pose(BodyId id, Vector3& position, Quaternion& rotation) const = 0;

    virtual void set_layer(BodyId id, std::uint32_t layer) = 0;
    virtual std::uint32_t layer(BodyId id) const = 0;
    virtual void set_trigger(BodyId id, bool is_trigger) = 0;
    virtual void set_enabled(BodyId id, bool enabled) = 0;
    virtual bool is_enabled(BodyId id) const = 0;
    virtual void set_shape(BodyId id, ShapeDesc shape) = 0;
    virtual void set_scale(BodyId id, Vector3 scale) = 0;

    // Rigid-body settings; they may change at any time (a static collider can become dynamic).

    /// A concave mesh or height field cannot be dynamic: asking for it is reported and gives kinematic.
    virtual void set_kind(BodyId id, BodyKind kind) = 0;
    virtual BodyKind kind(BodyId id) const = 0;
    virtual void set_mass(BodyId id, float mass) = 0;
    virtual void set_use_gravity(BodyId id, bool use_gravity) = 0;
    virtual void set_constraints(BodyId id, Freeze constraints) = 0;
    virtual void set_damping(BodyId id, float linear, float angular) = 0;

    // Motion of dynamic bodies (kinematic bodies report the velocity of their last step; forces on
    // static and kinematic bodies are ignored). Frozen axes stay at zero.

    virtual Vector3 linear_velocity(BodyId id) const = 0;
    virtual void set_linear_velocity(BodyId id, Vector3 velocity) = 0;
    /// Radians per second about each world axis.
    virtual Vector3 angular_velocity(BodyId id) const = 0;
    virtual void set_angular_velocity(BodyId id, Vector3 velocity) = 0;
    virtual void add_force(BodyId id, Vector3 force, ForceMode mode = ForceMode::Force) = 0;
    virtual void add_torque(BodyId id, Vector3 torque, ForceMode mode = ForceMode::Force) = 0;

    // Ray casts. The direction is normalized here (a zero direction hits nothing); a max distance
    // beyond 100000 is cut to it. Only bodies whose layer bit is in layer_mask are hit; triggers only
    // when asked. A ray that starts inside a box, sphere, capsule or convex mesh does not hit it;
    // concave meshes and height fields are surfaces, hit from either side. Hits are exact to float
    // precision at any range.

    virtual std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float max_distance,
                                              std::uint32_t layer_mask = all_layers,
                                              bool hit_triggers = false) const = 0;
    /// The nearest hit on each body along the ray, nearest first.
    virtual std::vector<RaycastHit> raycast_all(Vector3 origin, Vector3 direction, float max_distance,
                                                std::uint32_t layer_mask = all_layers,
                                                bool hit_triggers = false) const = 0;

    // Simulation.

    /// Default (0, -9.81, 0).
    virtual void set_gravity(Vector3 gravity) = 0;
    virtual Vector3 gravity() const = 0;
    /// Advances exactly dt seconds in one step (no sub-steps); a dt of 0 or less does nothing.
    virtual void step(float dt) = 0;
    /// Dynamic bodies whose pose the last step changed (awake, or fallen asleep in it).
    virtual const std::vector<BodyId>& moved_bodies() const = 0;
    /// The trigger events of the last step, ordered by (trigger, other).
    virtual const std::vector<TriggerEvent>& trigger_events() const = 0;

    // Characters. They collide with static and kinematic bodies and other characters (never
    // triggers or dynamic bodies, which they push instead), and overlap triggers.

    virtual CharacterId create_character(CharacterDesc desc) = 0;
    /// Moves by `motion` with collide and slide, climbing steps up to step_offset and ground up to
    /// slope_limit; dt (the caller's frame time) gives character_velocity. Teleport with set_pose.
    virtual CollisionFlags move_character(CharacterId id, Vector3 motion, float dt) = 0;
    /// The last move touched ground below.
    virtual bool is_grounded(CharacterId id) const = 0;
    virtual CollisionFlags collision_flags(CharacterId id) const = 0;
    /// Distance actually moved by the last move divided by its dt.
    virtual Vector3 character_velocity(CharacterId id) const = 0;
};

} // namespace tf
