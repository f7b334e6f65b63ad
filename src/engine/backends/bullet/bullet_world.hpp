#pragma once
// Inside the Bullet physics world; private to backends/bullet.
//
//   helpers             conversions to and from Bullet, finite checks, body ids, layer groups
//   Shape, build_shape  a Bullet shape with the data it points into (bullet_shapes.cpp)
//   Character, Body     one slot of the world
//   PairFilter          which broadphase pairs the world keeps
//   TriggerPair         one overlapping trigger pair of a step
//   BulletPhysicsWorld  the world: bodies, settings, motion, queries and simulation in
//                       bullet_physics_world.cpp, triggers in bullet_triggers.cpp, characters in
//                       bullet_character.cpp

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/backends/bullet/bullet_ray_query.hpp"
#include "engine/physics/height_field_ray.hpp"
#include "engine/physics/physics_world.hpp"

namespace tf::bullet {

// Smallest shape dimension; zero-sized shapes break the narrow phase.
inline constexpr float min_size = 1e-4f;

inline btVector3 to_bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion to_bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 from_bt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion from_bt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

inline bool finite(float v) {
    return std::isfinite(v);
}
inline bool finite(Vector3 v) {
    return finite(v.x) && finite(v.y) && finite(v.z);
}
inline bool finite(Quaternion q) {
    return finite(q.x) && finite(q.y) && finite(q.z) && finite(q.w);
}

/// A unit rotation; zero-length or non-finite input gives identity.
inline btQuaternion unit_rotation(Quaternion q) {
    if (!finite(q)) return btQuaternion::getIdentity();
    btQuaternion r = to_bt(q);
    btScalar len2 = r.length2();
    if (len2 < btScalar(1e-12)) return btQuaternion::getIdentity();
    return r / btSqrt(len2);
}

inline BodyId make_id(std::uint32_t slot, std::uint32_t generation) {
    return static_cast<BodyId>((static_cast<std::uint64_t>(generation) << 32) | slot);
}

inline int layer_group(std::uint32_t layer) {
    return static_cast<int>(1u << layer);
}

// --- shapes ---------------------------------------------------------------------------------------

/// A Bullet shape with the data it points into.
struct Shape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::vector<float> heights;
    btVector3 offset{0, 0, 0}; ///< from the body's pose to the Bullet shape's origin, in body axes
    bool concave = false;      ///< triangle mesh or height field: never dynamic
    /// Height fields: our own ray caster, and where its grid corner lies from the Bullet shape's origin
    /// (grid point = Bullet-local point + grid_shift).
    std::unique_ptr<HeightGrid> grid;
    btVector3 grid_shift{0, 0, 0};
};

/// The Bullet shape of a body's shape description at a scale; bad data is reported (naming the
/// body's user value) and replaced by the nearest usable value.
Shape build_shape(const ShapeDesc& desc, Vector3 scale, std::uint64_t user);

// --- bodies ---------------------------------------------------------------------------------------

struct Character {
    float radius = 0.5f;
    float height = 2.0f;
    btVector3 center{0, 1, 0};
    float slope_cos = 0.7071f;
    float step_offset = 0.3f;
    float skin = 0.08f;
    std::uint32_t mask = all_layers;
    Quaternion rotation = Quaternion::identity(); ///< kept for get_pose; the capsule stays upright
    std::unique_ptr<btCapsuleShape> sweep_shape;  ///< the capsule grown by the skin width
    std::unique_ptr<btCollisionObject> probe;     ///< carries sweep_shape for overlap tests
    CollisionFlags flags = CollisionFlags::None;
    btVector3 velocity{0, 0, 0};
    btScalar ground_y = 0; ///< height of the ground stood on after the last grounded move
};

struct Body {
    std::uint32_t generation = 0;
    bool alive = false;
    std::unique_ptr<btRigidBody> object;
    Shape shape;
    ShapeDesc shape_desc;
    Vector3 scale{1, 1, 1};
    BodyKind kind = BodyKind::Static; ///< what it behaves as (a concave shape is never dynamic)
    BodyKind wanted_kind = BodyKind::Static;
    std::uint32_t layer = 0;
    bool trigger = false;
    bool enabled = true;
    bool in_world = false;
    bool was_active = false;
    bool use_gravity = true;
    float mass = 1.0f;
    Freeze constraints = Freeze::None;
    float linear_damping = 0.0f;
    float angular_damping = 0.05f;
    std::uint64_t user = 0;
    std::unique_ptr<Character> character;
};

/// Lets through only pairs that need a contact or a trigger report.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return true;
        bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        return trigger && !(a->isStaticObject() && b->isStaticObject());
    }
};

struct TriggerPair {
    BodyId trigger;
    BodyId other;
    std::uint64_t trigger_user;
    std::uint64_t other_user;
};
/// Ordered by (trigger, other), the order of a step's events.
inline bool operator<(const TriggerPair& a, const TriggerPair& b) {
    return std::tie(a.trigger, a.other) < std::tie(b.trigger, b.other);
}

// --- the world ------------------------------------------------------------------------------------

class BulletPhysicsWorld final : public PhysicsWorld {
public:
    BulletPhysicsWorld();
    ~BulletPhysicsWorld() override;
    btDiscreteDynamicsWorld* bullet() { return &world_; }

    // --- bodies -----------------------------------------------------------------------------------

    BodyId create_body(BodyDesc desc) override;
    void destroy_body(BodyId id) override;
    bool is_valid(BodyId id) const override { return find(id) != nullptr; }
    std::uint64_t user(BodyId id) const override;
    void set_pose(BodyId id, Vector3 position, Quaternion rotation) override;
    void move_kinematic(BodyId id, Vector3 position, Quaternion rotation) override;
    bool get_pose(BodyId id, Vector3& position, Quaternion& rotation) const override;
    void set_layer(BodyId id, std::uint32_t layer) override;
    std::uint32_t layer(BodyId id) const override;
    void set_trigger(BodyId id, bool is_trigger) override;
    void set_enabled(BodyId id, bool enabled) override;
    bool is_enabled(BodyId id) const override;
    void set_shape(BodyId id, ShapeDesc shape) override;
    void set_scale(BodyId id, Vector3 scale) override;

    // --- rigid-body settings ----------------------------------------------------------------------

    void set_kind(BodyId id, BodyKind kind) override;
    BodyKind kind(BodyId id) const override;
    void set_mass(BodyId id, float mass) override;
    void set_use_gravity(BodyId id, bool use_gravity) override;
    void set_constraints(BodyId id, Freeze constraints) override;
    void set_damping(BodyId id, float linear, float angular) override;

    // --- motion -----------------------------------------------------------------------------------

    Vector3 linear_velocity(BodyId id) const override;
    void set_linear_velocity(BodyId id, Vector3 velocity) override;
    Vector3 angular_velocity(BodyId id) const override;
    void set_angular_velocity(BodyId id, Vector3 velocity) override;
    void add_force(BodyId id, Vector3 force, ForceMode mode) override;
    void add_torque(BodyId id, Vector3 torque, ForceMode mode) override;

    // --- queries ----------------------------------------------------------------------------------

    std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float max_distance,
                                      std::uint32_t layer_mask, bool hit_triggers) const override;
    std::vector<RaycastHit> raycast_all(Vector3 origin, Vector3 direction, float max_distance,
                                        std::uint32_t layer_mask, bool hit_triggers) const override;

    // --- simulation -------------------------------------------------------------------------------

    void set_gravity(Vector3 gravity) override;
    Vector3 gravity() const override { return gravity_; }
    void step(float dt) override;
    const std::vector<BodyId>& moved_bodies() const override { return moved_; }
    const std::vector<TriggerEvent>& trigger_events() const override { return events_; }

    // --- characters -------------------------------------------------------------------------------

    CharacterId create_character(CharacterDesc desc) override;
    CollisionFlags move_character(CharacterId id, Vector3 motion, float dt) override;
    bool is_grounded(CharacterId id) const override;
    CollisionFlags collision_flags(CharacterId id) const override;
    Vector3 character_velocity(CharacterId id) const override;

private:
    /// Rebuilds the broadphase tree of still bodies top-down once it has grown by a quarter since the
    /// last rebuild. Bullet moves bodies that stopped into that tree one insertion at a time and tidies
    /// it a percent per step; after a level's scenery arrives all at once, rays through such a tree
    /// visit several times the nodes they need.
    void tidy_still_tree();

    // --- body bookkeeping -------------------------------------------------------------------------

    std::pair<std::uint32_t, Body*> allocate();
    Body* find(BodyId id) { return const_cast<Body*>(std::as_const(*this).find(id)); }
    const Body* find(BodyId id) const;
    const Body& body_of(const btCollisionObject* object) const;
    BodyId id_of(const btCollisionObject* object) const;
    Body* dynamic_body(BodyId id);
    static std::uint32_t sanitize_layer(std::uint32_t layer, const std::string& where);
    static float sanitize_mass(float mass, const std::string& where);
    static float sanitize_damping(float damping, const std::string& where);

    // --- applying settings to the Bullet body -----------------------------------------------------

    /// Places the Bullet body for a pose; `teleport` also resets the pose a kinematic body's step
    /// velocity is measured from.
    void write_pose(Body& b, Vector3 position, Quaternion rotation, bool teleport);
    void after_move(Body& b);
    void add_to_world(Body& b);

    /// Settings that change which pairs the broadphase keeps: out of the world and back in.
    void rebuild(Body& b);
    void reshape(Body& b);
    void apply_kind(Body& b, const std::string& where);
    void apply_mass(Body& b);
    void apply_factors(Body& b);
    void apply_gravity(Body& b);
    void apply_damping(Body& b);
    static btMatrix3x3 world_inertia(const btRigidBody& r);

    // --- queries ----------------------------------------------------------------------------------

    static bool ray_ends(Vector3 origin, Vector3 direction, float max_distance, btVector3& from,
                         btVector3& to, float& length);
    RaycastHit make_hit(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                        float distance) const;

    /// The nearest hit of from..to: the moving bodies, then the terrains (our own walk, which stops at
    /// the first cell hit) up to that hit, then the still bodies up to the nearest so far. A creature
    /// in sight ends the terrain walk early; the ground in front of a look ray ends the walk through
    /// the scenery.
    bullet::RayHit nearest(const btVector3& from, const btVector3& to, const bullet::RayFilter& filter) const;

    /// The nearest hit of from..to below max_fraction on a height field body.
    static bool terrain_ray(const Body& b, const btVector3& from, const btVector3& to, btScalar max_fraction,
                            const bullet::RayFilter& filter, bullet::RayHit& hit);

    // --- triggers ---------------------------------------------------------------------------------

    void update_triggers();

    // --- characters -------------------------------------------------------------------------------

    enum class Pass { Up, Side, Down };

    struct SweepHit {
        bool hit = false;
        btScalar fraction = 1;
        btVector3 normal{0, 0, 0};
        btVector3 point{0, 0, 0};
    };
    SweepHit sweep(const Body& b, const btVector3& from, const btVector3& to) const;

    /// Pushes the grown capsule out of whatever it overlaps (a kinematic body moved into it, a
    /// teleport into a wall).
    void recover(const Body& b, btVector3& center);

    /// Whether the ground under a contact point is flat enough to stand on, and its height. The sweep's
    /// normal at an edge is rounded by the capsule, so there the surface is probed just past the contact.
    bool walkable(const Body& b, const btVector3& center, const btVector3& point, const btVector3& normal,
                  btScalar& ground_y) const;

    /// Where a down pass ended.
    struct Landing {
        bool ground = false; ///< on walkable ground, at height ground_y
        bool steep = false;  ///< last touched ground too steep to stand on
        btScalar ground_y = 0;
    };

    /// Collide and slide along `motion`. Up stops at a ceiling; Side treats steep ground as a wall;
    /// Down stops on walkable ground and slides down steeper ground.
    void slide(const Body& b, btVector3& center, btVector3 motion, Pass pass, CollisionFlags& flags,
               Landing& landing) const;

    /// One move in three passes: rise (by the step offset while walking on ground), slide sideways,
    /// fall back by what was risen plus the downward motion. False when the step put the character
    /// where a step may not go: onto ground too steep to stand on, or higher than the step offset
    /// above the ground it stood on (the edge of a tall ledge).
    bool attempt_move(Body& b, btVector3& center, const btVector3& motion, bool use_step,
                      CollisionFlags& flags) const;

    // Declaration order is construction order: the world needs the others.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    // Mutable: Bullet's ray walk keeps its traversal stack in the broadphase.
    mutable btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    PairFilter filter_;

    std::vector<Body> bodies_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> terrains_; ///< slots of height field bodies
    int still_leaves_ = 0;                ///< leaves of the still bodies' tree at its last rebuild
    Vector3 gravity_{0, -9.81f, 0};
    float damping_dt_ = 0.02f;
    std::vector<BodyId> moved_;
    std::vector<TriggerEvent> events_;
    std::vector<TriggerPair> previous_, current_;
};

} // namespace tf::bullet
