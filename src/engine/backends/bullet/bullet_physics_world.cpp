#include "engine/backends/bullet/bullet_physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/backends/bullet/bullet_ray_query.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/height_field_ray.hpp"

namespace tf {
namespace {

// Rays longer than this lose centimetres to float precision at the far end.
constexpr float max_ray_distance = 100000.0f;
// Smallest shape dimension; zero-sized shapes break the narrow phase.
constexpr float min_size = 1e-4f;
// Bullet's default convex margin; boxes use less when they are thinner than twice this.
constexpr float default_margin = 0.04f;
constexpr float hull_margin = 0.01f;
// Below these speeds for two seconds a dynamic body falls asleep (Bullet's defaults, 0.8 and 1.0, put
// slowly sliding bodies to sleep).
constexpr float sleep_linear = 0.25f;
constexpr float sleep_angular = 0.25f;
// Characters: extra gap along a hit normal after each contact, so that the next sweep starts clear.
constexpr float contact_offset = 0.001f;
// Characters: penetration deeper than this is pushed out before a move.
constexpr float penetration_tolerance = 0.0005f;
constexpr int slide_iterations = 4;
constexpr int recover_iterations = 4;
// Characters: the ground under a contact is probed by a short ray this far above it.
constexpr float ground_probe_height = 0.05f;
constexpr float ground_probe_nudge = 0.01f;

btVector3 to_bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion to_bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 from_bt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion from_bt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

bool finite(float v) {
    return std::isfinite(v);
}
bool finite(Vector3 v) {
    return finite(v.x) && finite(v.y) && finite(v.z);
}
bool finite(Quaternion q) {
    return finite(q.x) && finite(q.y) && finite(q.z) && finite(q.w);
}

/// A unit rotation; zero-length or non-finite input gives identity.
btQuaternion unit_rotation(Quaternion q) {
    if (!finite(q)) return btQuaternion::getIdentity();
    btQuaternion r = to_bt(q);
    btScalar len2 = r.length2();
    if (len2 < btScalar(1e-12)) return btQuaternion::getIdentity();
    return r / btSqrt(len2);
}

BodyId make_id(std::uint32_t slot, std::uint32_t generation) {
    return static_cast<BodyId>((static_cast<std::uint64_t>(generation) << 32) | slot);
}

int layer_group(std::uint32_t layer) {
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

class ShapeBuilder {
public:
    explicit ShapeBuilder(std::uint64_t user) : where_("physics body (user " + std::to_string(user) + ")") {}

    Shape build(const ShapeDesc& desc, Vector3 scale) {
        Shape out;
        Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
        Vector3 center = desc.center;
        if (!finite(center)) {
            bad("non-finite shape centre, using zero");
            center = {};
        }
        std::visit([&](const auto& g) { make(out, g, scale, s); }, desc.geometry);
        out.offset += btVector3(center.x * scale.x, center.y * scale.y, center.z * scale.z);
        return out;
    }

private:
    void bad(const std::string& what) const { report_bad_data(where_, what); }

    float size(float v, const char* what) const {
        if (!finite(v) || v < 0) {
            bad(std::string("bad ") + what + ", using the smallest size");
            return min_size;
        }
        return std::max(v, min_size);
    }

    void make(Shape& out, const BoxShape& box, Vector3, Vector3 s) {
        btVector3 he(size(box.half_extents.x, "box half extent") * s.x,
                     size(box.half_extents.y, "box half extent") * s.y,
                     size(box.half_extents.z, "box half extent") * s.z);
        he.setMax(btVector3(min_size, min_size, min_size));
        auto shape = std::make_unique<btBoxShape>(he);
        btScalar thinnest = std::min({he.x(), he.y(), he.z()});
        shape->setMargin(std::min(btScalar(default_margin), thinnest * btScalar(0.5)));
        out.shape = std::move(shape);
    }

    void make(Shape& out, const SphereShape& sphere, Vector3, Vector3 s) {
        float r = size(sphere.radius, "sphere radius") * std::max({s.x, s.y, s.z});
        out.shape = std::make_unique<btSphereShape>(std::max(r, min_size));
    }

    void make(Shape& out, const CapsuleShape& capsule, Vector3, Vector3 s) {
        int axis = capsule.axis;
        if (axis < 0 || axis > 2) {
            bad("capsule axis " + std::to_string(axis) + " is not 0, 1 or 2, using y");
            axis = 1;
        }
        float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
        float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float r = std::max(size(capsule.radius, "capsule radius") * across, min_size);
        float h = size(capsule.height, "capsule height") * along;
        float cylinder = std::max(0.0f, h - 2 * r);
        if (axis == 0)
            out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1)
            out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else
            out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    }

    void make(Shape& out, const MeshShape& mesh, Vector3 scale, Vector3) {
        out.vertices.reserve(mesh.vertices.size() * 3);
        bool reported = false;
        for (Vector3 v : mesh.vertices) {
            if (!finite(v)) {
                if (!reported) bad("non-finite mesh vertex, using zero");
                reported = true;
                v = {};
            }
            out.vertices.push_back(v.x * scale.x);
            out.vertices.push_back(v.y * scale.y);
            out.vertices.push_back(v.z * scale.z);
        }
        if (mesh.convex) {
            if (mesh.vertices.empty()) {
                bad("convex mesh without vertices, using a point");
                out.shape = std::make_unique<btSphereShape>(min_size);
                return;
            }
            auto hull = std::make_unique<btConvexHullShape>(out.vertices.data(),
                                                            static_cast<int>(mesh.vertices.size()),
                                                            static_cast<int>(3 * sizeof(btScalar)));
            hull->optimizeConvexHull();
            hull->setMargin(hull_margin);
            out.shape = std::move(hull);
            return;
        }
        out.concave = true;
        std::size_t whole = mesh.indices.size() / 3 * 3;
        if (whole != mesh.indices.size()) bad("mesh index count is not a multiple of 3, dropping the rest");
        std::size_t dropped = 0;
        out.indices.reserve(whole);
        for (std::size_t i = 0; i < whole; i += 3) {
            std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) {
                ++dropped;
                continue;
            }
            out.indices.push_back(static_cast<int>(a));
            out.indices.push_back(static_cast<int>(b));
            out.indices.push_back(static_cast<int>(c));
        }
        if (dropped) bad(std::to_string(dropped) + " mesh triangles index past the vertices, dropped");
        if (out.indices.empty()) {
            if (!mesh.vertices.empty() || !mesh.indices.empty())
                bad("mesh without triangles, it collides with nothing");
            out.shape = std::make_unique<btEmptyShape>();
            return;
        }
        out.mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(out.indices.size() / 3), out.indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(mesh.vertices.size()), out.vertices.data(),
            static_cast<int>(3 * sizeof(btScalar)));
        out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true, true);
    }

    void make(Shape& out, const HeightFieldShape& field, Vector3, Vector3 s) {
        out.concave = true;
        if (field.width < 2 || field.depth < 2) {
            bad("height field of " + std::to_string(field.width) + " x " + std::to_string(field.depth) +
                " samples (at least 2 x 2), it collides with nothing");
            out.shape = std::make_unique<btEmptyShape>();
            return;
        }
        std::size_t count = static_cast<std::size_t>(field.width) * static_cast<std::size_t>(field.depth);
        out.heights = field.heights;
        if (out.heights.size() != count) {
            bad("height field has " + std::to_string(out.heights.size()) + " heights for " +
                std::to_string(count) + " samples; missing ones are 0, extra ones dropped");
            out.heights.resize(count, 0.0f);
        }
        float lo = field.min_height, hi = field.max_height;
        if (!finite(lo) || !finite(hi)) lo = hi = 0.0f;
        if (lo > hi) std::swap(lo, hi);
        bool reported = false;
        for (float& h : out.heights) {
            if (!finite(h)) {
                if (!reported) bad("non-finite height, using 0");
                reported = true;
                h = 0.0f;
            }
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
        // A perfectly flat field would get a bounding box without thickness.
        if (hi - lo < 0.01f) hi = lo + 0.01f;
        float cx = size(field.cell_x, "height field cell size");
        float cz = size(field.cell_z, "height field cell size");
        auto shape = std::make_unique<btHeightfieldTerrainShape>(field.width, field.depth, out.heights.data(),
                                                                 lo, hi, 1, false);
        shape->setLocalScaling(btVector3(cx * s.x, s.y, cz * s.z));
        shape->buildAccelerator(); // for Bullet's own rays (the character's ground probe)
        // Bullet centres the grid on its bounding box; our local origin is the first sample's corner at
        // height 0.
        out.offset = btVector3(0.5f * (field.width - 1) * cx * s.x, 0.5f * (lo + hi) * s.y,
                               0.5f * (field.depth - 1) * cz * s.z);
        out.shape = std::move(shape);
        std::vector<float> scaled = out.heights;
        for (float& h : scaled)
            h *= s.y;
        out.grid = std::make_unique<HeightGrid>(field.width, field.depth, std::move(scaled),
                                                std::max(cx * s.x, min_size), std::max(cz * s.z, min_size));
        out.grid_shift = out.offset;
    }

    std::string where_;
};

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

/// What a character's sweeps and probes collide with: solid static and kinematic bodies in its mask.
bullet::RayFilter character_filter(const btCollisionObject* self, std::uint32_t mask) {
    bullet::RayFilter f;
    f.layer_mask = mask;
    f.solid_static_only = true;
    f.ignore = self;
    return f;
}

bool accepts(const bullet::RayFilter& filter, const btBroadphaseProxy* proxy) {
    return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                          proxy->m_collisionFilterGroup);
}

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self,
                  std::uint32_t mask)
        : ClosestConvexResultCallback(from, to), filter(character_filter(self, mask)),
          direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return accepts(filter, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        btVector3 normal = normal_in_world
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Touching something we move away from or along is no hit (the start pose is in contact).
        if (normal.dot(direction) > btScalar(-1e-4)) return btScalar(1);
        return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
    }
    bullet::RayFilter filter;
    btVector3 direction;
};

/// The deepest penetration of the probe, and the direction that pushes it out.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* probe_, const btCollisionObject* self, std::uint32_t mask)
        : probe(probe_), filter(character_filter(self, mask)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return accepts(filter, proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        btScalar d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            push = a->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
    const btCollisionObject* probe;
    bullet::RayFilter filter;
    btScalar deepest = 0;
    btVector3 push{0, 0, 0};
};

struct TriggerPair {
    BodyId trigger;
    BodyId other;
    std::uint64_t trigger_user;
    std::uint64_t other_user;
};
bool operator<(const TriggerPair& a, const TriggerPair& b) {
    return std::tie(a.trigger, a.other) < std::tie(b.trigger, b.other);
}
bool same_pair(const TriggerPair& a, const TriggerPair& b) {
    return a.trigger == b.trigger && a.other == b.other;
}

/// Bullet damps v ← v (1 - d)^dt; this picks d so that one step of dt gives v ← v / (1 + c dt).
btScalar bullet_damping(float c, float dt) {
    if (!(c > 0) || !(dt > 0)) return 0;
    double f = 1.0 / (1.0 + static_cast<double>(c) * dt);
    return static_cast<btScalar>(1.0 - std::pow(f, 1.0 / dt));
}

// --- the world ------------------------------------------------------------------------------------

class BulletPhysicsWorld final : public PhysicsWorld {
public:
    BulletPhysicsWorld() {
        broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
        // Only awake bodies get their bounding boxes refreshed each step; everything we move by
        // hand is refreshed at once. New pairs are searched for once in the step rather than at every
        // move (queries read the tree, never the pairs).
        world_.setForceUpdateAllAabbs(false);
        broadphase_.m_deferedcollide = true;
        world_.setGravity(to_bt(gravity_));
    }

    ~BulletPhysicsWorld() override {
        for (Body& b : bodies_)
            if (b.alive && b.in_world) world_.removeRigidBody(b.object.get());
    }

    btDiscreteDynamicsWorld* bullet() { return &world_; }

    // --- bodies -----------------------------------------------------------------------------------

    BodyId create_body(BodyDesc desc) override {
        auto [slot, b] = allocate();
        std::string where = "physics body (user " + std::to_string(desc.user) + ")";
        b->user = desc.user;
        b->layer = sanitize_layer(desc.layer, where);
        b->trigger = desc.is_trigger;
        b->enabled = desc.enabled;
        b->use_gravity = desc.use_gravity;
        b->mass = sanitize_mass(desc.mass, where);
        b->constraints = desc.constraints;
        b->linear_damping = sanitize_damping(desc.linear_damping, where);
        b->angular_damping = sanitize_damping(desc.angular_damping, where);
        b->scale = finite(desc.scale) ? desc.scale : Vector3{1, 1, 1};
        if (!finite(desc.scale)) report_bad_data(where, "non-finite scale, using 1");
        b->shape_desc = std::move(desc.shape);
        b->shape = ShapeBuilder(b->user).build(b->shape_desc, b->scale);
        b->wanted_kind = desc.kind;

        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b->shape.shape.get());
        b->object = std::make_unique<btRigidBody>(info);
        b->object->setUserIndex(static_cast<int>(slot));
        b->object->setSleepingThresholds(sleep_linear, sleep_angular);
        Vector3 position = desc.position;
        if (!finite(position)) {
            report_bad_data(where, "non-finite position, using zero");
            position = {};
        }
        write_pose(*b, position, desc.rotation, true);
        apply_kind(*b, where);
        if (b->enabled) add_to_world(*b);
        if (b->shape.grid) terrains_.push_back(slot);
        return make_id(slot, b->generation);
    }

    void destroy_body(BodyId id) override {
        Body* b = find(id);
        if (!b) return;
        if (b->in_world) world_.removeRigidBody(b->object.get());
        std::uint32_t slot = static_cast<std::uint32_t>(b->object->getUserIndex());
        std::erase(terrains_, slot);
        std::uint32_t generation = b->generation + 1;
        *b = Body{};
        b->generation = generation == 0 ? 1 : generation;
        free_.push_back(slot);
    }

    bool is_valid(BodyId id) const override { return find(id) != nullptr; }

    std::uint64_t user(BodyId id) const override {
        const Body* b = find(id);
        return b ? b->user : 0;
    }

    void set_pose(BodyId id, Vector3 position, Quaternion rotation) override {
        Body* b = find(id);
        if (!b || !finite(position)) return;
        write_pose(*b, position, rotation, true);
        after_move(*b);
    }

    void move_kinematic(BodyId id, Vector3 position, Quaternion rotation) override {
        Body* b = find(id);
        if (!b || !finite(position)) return;
        write_pose(*b, position, rotation, b->kind != BodyKind::Kinematic || b->character != nullptr);
        after_move(*b);
    }

    bool get_pose(BodyId id, Vector3& position, Quaternion& rotation) const override {
        const Body* b = find(id);
        if (!b) return false;
        const btTransform& t = b->object->getWorldTransform();
        if (b->character) {
            position = from_bt(t.getOrigin() - b->shape.offset);
            rotation = b->character->rotation;
        } else {
            position = from_bt(t.getOrigin() - t.getBasis() * b->shape.offset);
            rotation = from_bt(t.getRotation());
        }
        return true;
    }

    void set_layer(BodyId id, std::uint32_t layer) override {
        Body* b = find(id);
        if (!b) return;
        b->layer = sanitize_layer(layer, "physics body (user " + std::to_string(b->user) + ")");
        // Pairs do not depend on layers, so the proxy's group can change in place.
        if (btBroadphaseProxy* proxy = b->object->getBroadphaseHandle())
            proxy->m_collisionFilterGroup = layer_group(b->layer);
    }

    std::uint32_t layer(BodyId id) const override {
        const Body* b = find(id);
        return b ? b->layer : 0;
    }

    void set_trigger(BodyId id, bool is_trigger) override {
        Body* b = find(id);
        if (!b || b->trigger == is_trigger) return;
        b->trigger = is_trigger;
        rebuild(*b);
    }

    void set_enabled(BodyId id, bool enabled) override {
        Body* b = find(id);
        if (!b || b->enabled == enabled) return;
        b->enabled = enabled;
        if (enabled)
            add_to_world(*b);
        else if (b->in_world) {
            world_.removeRigidBody(b->object.get());
            b->in_world = false;
        }
    }

    bool is_enabled(BodyId id) const override {
        const Body* b = find(id);
        return b && b->enabled;
    }

    void set_shape(BodyId id, ShapeDesc shape) override {
        Body* b = find(id);
        if (!b || b->character) return;
        b->shape_desc = std::move(shape);
        reshape(*b);
    }

    void set_scale(BodyId id, Vector3 scale) override {
        Body* b = find(id);
        if (!b || b->character || !finite(scale)) return;
        b->scale = scale;
        reshape(*b);
    }

    // --- rigid-body settings ----------------------------------------------------------------------

    void set_kind(BodyId id, BodyKind kind) override {
        Body* b = find(id);
        if (!b || b->character || b->wanted_kind == kind) return;
        b->wanted_kind = kind;
        rebuild(*b);
    }

    BodyKind kind(BodyId id) const override {
        const Body* b = find(id);
        return b ? b->kind : BodyKind::Static;
    }

    void set_mass(BodyId id, float mass) override {
        Body* b = find(id);
        if (!b || b->character) return;
        b->mass = sanitize_mass(mass, "physics body (user " + std::to_string(b->user) + ")");
        if (b->kind == BodyKind::Dynamic) {
            apply_mass(*b);
            b->object->activate(true);
        }
    }

    void set_use_gravity(BodyId id, bool use_gravity) override {
        Body* b = find(id);
        if (!b || b->character) return;
        b->use_gravity = use_gravity;
        apply_gravity(*b);
        if (b->kind == BodyKind::Dynamic) b->object->activate(true);
    }

    void set_constraints(BodyId id, Freeze constraints) override {
        Body* b = find(id);
        if (!b || b->character) return;
        b->constraints = constraints;
        apply_factors(*b);
        if (b->kind == BodyKind::Dynamic) b->object->activate(true);
    }

    void set_damping(BodyId id, float linear, float angular) override {
        Body* b = find(id);
        if (!b || b->character) return;
        std::string where = "physics body (user " + std::to_string(b->user) + ")";
        b->linear_damping = sanitize_damping(linear, where);
        b->angular_damping = sanitize_damping(angular, where);
        apply_damping(*b);
    }

    // --- motion -----------------------------------------------------------------------------------

    Vector3 linear_velocity(BodyId id) const override {
        const Body* b = find(id);
        if (!b) return {};
        if (b->character) return from_bt(b->character->velocity);
        return from_bt(b->object->getLinearVelocity());
    }

    void set_linear_velocity(BodyId id, Vector3 velocity) override {
        Body* b = dynamic_body(id);
        if (!b || !finite(velocity)) return;
        b->object->setLinearVelocity(to_bt(velocity) * b->object->getLinearFactor());
        b->object->activate(true);
    }

    Vector3 angular_velocity(BodyId id) const override {
        const Body* b = find(id);
        if (!b || b->character) return {};
        return from_bt(b->object->getAngularVelocity());
    }

    void set_angular_velocity(BodyId id, Vector3 velocity) override {
        Body* b = dynamic_body(id);
        if (!b || !finite(velocity)) return;
        b->object->setAngularVelocity(to_bt(velocity) * b->object->getAngularFactor());
        b->object->activate(true);
    }

    void add_force(BodyId id, Vector3 force, ForceMode mode) override {
        Body* b = dynamic_body(id);
        if (!b || !finite(force)) return;
        btRigidBody& r = *b->object;
        btVector3 f = to_bt(force);
        switch (mode) {
        case ForceMode::Force:
            r.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            r.applyCentralForce(f * b->mass);
            break;
        case ForceMode::Impulse:
            r.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            r.applyCentralImpulse(f * b->mass);
            break;
        }
        r.activate(true);
    }

    void add_torque(BodyId id, Vector3 torque, ForceMode mode) override {
        Body* b = dynamic_body(id);
        if (!b || !finite(torque)) return;
        btRigidBody& r = *b->object;
        btVector3 t = to_bt(torque);
        switch (mode) {
        case ForceMode::Force:
            r.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            r.applyTorque(world_inertia(r) * t);
            break;
        case ForceMode::Impulse:
            r.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            r.setAngularVelocity(r.getAngularVelocity() + t * r.getAngularFactor());
            break;
        }
        r.activate(true);
    }

    // --- queries ----------------------------------------------------------------------------------

    std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float max_distance,
                                      std::uint32_t layer_mask, bool hit_triggers) const override {
        btVector3 from, to;
        float length;
        if (layer_mask == 0 || !ray_ends(origin, direction, max_distance, from, to, length))
            return std::nullopt;
        bullet::RayFilter filter;
        filter.layer_mask = layer_mask;
        filter.hit_triggers = hit_triggers;
        bullet::RayHit hit = nearest(from, to, filter);
        if (!hit.object) return std::nullopt;
        return make_hit(hit.object, from.lerp(to, hit.fraction), hit.normal, hit.fraction * length);
    }

    std::vector<RaycastHit> raycast_all(Vector3 origin, Vector3 direction, float max_distance,
                                        std::uint32_t layer_mask, bool hit_triggers) const override {
        std::vector<RaycastHit> out;
        btVector3 from, to;
        float length;
        if (layer_mask == 0 || !ray_ends(origin, direction, max_distance, from, to, length)) return out;
        bullet::RayFilter filter;
        filter.layer_mask = layer_mask;
        filter.hit_triggers = hit_triggers;
        std::vector<bullet::RayHit> hits;
        bullet::all_hits(broadphase_, from, to, filter, hits);
        for (std::uint32_t slot : terrains_) {
            bullet::RayHit h;
            if (terrain_ray(bodies_[slot], from, to, 1, filter, h)) hits.push_back(h);
        }
        out.reserve(hits.size());
        for (const bullet::RayHit& h : hits)
            out.push_back(make_hit(h.object, from.lerp(to, h.fraction), h.normal, h.fraction * length));
        std::sort(out.begin(), out.end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        return out;
    }

    // --- simulation -------------------------------------------------------------------------------

    void set_gravity(Vector3 gravity) override {
        if (!finite(gravity)) {
            report_bad_data("physics world", "non-finite gravity ignored");
            return;
        }
        gravity_ = gravity;
        world_.setGravity(to_bt(gravity));
        for (Body& b : bodies_)
            if (b.alive && b.kind == BodyKind::Dynamic) {
                apply_gravity(b);
                b.object->activate(true);
            }
    }

    Vector3 gravity() const override { return gravity_; }

    void step(float dt) override {
        events_.clear();
        moved_.clear();
        if (!(dt > 0) || !finite(dt)) return;
        if (dt != damping_dt_) {
            damping_dt_ = dt;
            for (Body& b : bodies_)
                if (b.alive) apply_damping(b);
        }
        world_.stepSimulation(dt, 0, dt);
        for (std::uint32_t slot = 0; slot < bodies_.size(); ++slot) {
            Body& b = bodies_[slot];
            if (!b.alive || b.kind != BodyKind::Dynamic || !b.in_world) continue;
            bool active = b.object->isActive();
            if (active || b.was_active) moved_.push_back(make_id(slot, b.generation));
            b.was_active = active;
        }
        update_triggers();
    }

    const std::vector<BodyId>& moved_bodies() const override { return moved_; }
    const std::vector<TriggerEvent>& trigger_events() const override { return events_; }

    // --- characters -------------------------------------------------------------------------------

    CharacterId create_character(CharacterDesc desc) override {
        std::string where = "character (user " + std::to_string(desc.user) + ")";
        auto c = std::make_unique<Character>();
        c->radius = std::max(finite(desc.radius) && desc.radius > 0 ? desc.radius : 0.5f, min_size);
        if (!(desc.radius > 0) || !finite(desc.radius)) report_bad_data(where, "bad radius, using 0.5");
        c->height = finite(desc.height) ? std::max(desc.height, 2 * c->radius) : 2 * c->radius;
        if (!finite(desc.center)) {
            report_bad_data(where, "non-finite centre, using zero");
            desc.center = {};
        }
        c->center = to_bt(desc.center);
        float slope = finite(desc.slope_limit) ? std::clamp(desc.slope_limit, 0.0f, 180.0f) : 45.0f;
        c->slope_cos = std::cos(slope * static_cast<float>(SIMD_PI) / 180.0f) - 1e-4f;
        c->step_offset = finite(desc.step_offset) ? std::clamp(desc.step_offset, 0.0f, c->height) : 0.0f;
        c->skin = finite(desc.skin_width) ? std::max(desc.skin_width, 0.001f) : 0.08f;
        c->mask = desc.collision_mask;
        c->sweep_shape = std::make_unique<btCapsuleShape>(c->radius + c->skin, c->height - 2 * c->radius);
        c->probe = std::make_unique<btCollisionObject>();
        c->probe->setCollisionShape(c->sweep_shape.get());
        c->probe->setUserIndex(-1);

        BodyDesc body;
        body.shape.geometry = CapsuleShape{c->radius, c->height, 1};
        body.shape.center = desc.center;
        body.position = desc.position;
        body.layer = desc.layer;
        body.kind = BodyKind::Kinematic;
        body.enabled = desc.enabled;
        body.user = desc.user;
        BodyId id = create_body(std::move(body));
        find(id)->character = std::move(c);
        return id;
    }

    CollisionFlags move_character(CharacterId id, Vector3 motion, float dt) override {
        Body* b = find(id);
        if (!b || !b->character || !b->in_world) return CollisionFlags::None;
        Character& c = *b->character;
        if (!finite(motion)) {
            report_bad_data("character (user " + std::to_string(b->user) + ")", "non-finite motion ignored");
            motion = {};
        }
        btTransform t = b->object->getWorldTransform();
        btVector3 start = t.getOrigin();
        btVector3 center = start;
        recover(*b, center);
        btVector3 recovered = center;
        CollisionFlags flags = CollisionFlags::None;
        if (!attempt_move(*b, center, to_bt(motion), true, flags)) {
            // The step went somewhere a step may not go: walk without stepping instead.
            center = recovered;
            flags = CollisionFlags::None;
            attempt_move(*b, center, to_bt(motion), false, flags);
        }
        t.setOrigin(center);
        b->object->setWorldTransform(t);
        world_.updateSingleAabb(b->object.get());
        c.flags = flags;
        c.velocity = dt > 0 && finite(dt) ? (center - start) / dt : btVector3(0, 0, 0);
        return flags;
    }

    bool is_grounded(CharacterId id) const override {
        return has(collision_flags(id), CollisionFlags::Below);
    }

    CollisionFlags collision_flags(CharacterId id) const override {
        const Body* b = find(id);
        return b && b->character ? b->character->flags : CollisionFlags::None;
    }

    Vector3 character_velocity(CharacterId id) const override {
        const Body* b = find(id);
        return b && b->character ? from_bt(b->character->velocity) : Vector3{};
    }

private:
    // --- body bookkeeping -------------------------------------------------------------------------

    std::pair<std::uint32_t, Body*> allocate() {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(bodies_.size());
            bodies_.emplace_back();
            bodies_.back().generation = 1;
        }
        Body* b = &bodies_[slot];
        b->alive = true;
        return {slot, b};
    }

    Body* find(BodyId id) { return const_cast<Body*>(std::as_const(*this).find(id)); }
    const Body* find(BodyId id) const {
        auto value = static_cast<std::uint64_t>(id);
        auto slot = static_cast<std::uint32_t>(value & 0xFFFFFFFFu);
        auto generation = static_cast<std::uint32_t>(value >> 32);
        if (generation == 0 || slot >= bodies_.size()) return nullptr;
        const Body& b = bodies_[slot];
        return b.alive && b.generation == generation ? &b : nullptr;
    }
    const Body& body_of(const btCollisionObject* object) const {
        return bodies_[static_cast<std::size_t>(object->getUserIndex())];
    }
    BodyId id_of(const btCollisionObject* object) const {
        auto slot = static_cast<std::uint32_t>(object->getUserIndex());
        return make_id(slot, bodies_[slot].generation);
    }
    Body* dynamic_body(BodyId id) {
        Body* b = find(id);
        return b && b->kind == BodyKind::Dynamic && !b->character ? b : nullptr;
    }

    static std::uint32_t sanitize_layer(std::uint32_t layer, const std::string& where) {
        if (layer < 32) return layer;
        report_bad_data(where, "layer " + std::to_string(layer) + " is not 0..31, using 0");
        return 0;
    }
    static float sanitize_mass(float mass, const std::string& where) {
        if (finite(mass) && mass > 0) return mass;
        report_bad_data(where, "mass must be positive, using 1");
        return 1.0f;
    }
    static float sanitize_damping(float damping, const std::string& where) {
        if (finite(damping) && damping >= 0) return damping;
        report_bad_data(where, "damping must not be negative, using 0");
        return 0.0f;
    }

    // --- applying settings to the Bullet body -----------------------------------------------------

    /// Places the Bullet body for a pose; `teleport` also resets the pose a kinematic body's step
    /// velocity is measured from.
    void write_pose(Body& b, Vector3 position, Quaternion rotation, bool teleport) {
        btTransform t;
        if (b.character) {
            b.character->rotation = from_bt(unit_rotation(rotation));
            t = btTransform(btQuaternion::getIdentity(), to_bt(position) + b.shape.offset);
        } else {
            btQuaternion q = unit_rotation(rotation);
            t = btTransform(q, to_bt(position) + quatRotate(q, b.shape.offset));
        }
        b.object->setWorldTransform(t);
        if (teleport) b.object->setInterpolationWorldTransform(t);
    }

    void after_move(Body& b) {
        if (!b.in_world) return;
        world_.updateSingleAabb(b.object.get());
        if (b.kind == BodyKind::Dynamic) b.object->activate(true);
    }

    void add_to_world(Body& b) {
        if (b.in_world) return;
        world_.addRigidBody(b.object.get(), layer_group(b.layer), -1);
        b.in_world = true;
        if (b.kind == BodyKind::Kinematic)
            b.object->forceActivationState(DISABLE_DEACTIVATION);
        else if (b.kind == BodyKind::Dynamic)
            b.object->activate(true);
        b.was_active = false;
    }

    /// Settings that change which pairs the broadphase keeps: out of the world and back in.
    void rebuild(Body& b) {
        bool was_in = b.in_world;
        if (was_in) {
            world_.removeRigidBody(b.object.get());
            b.in_world = false;
        }
        apply_kind(b, "physics body (user " + std::to_string(b.user) + ")");
        if (was_in) add_to_world(b);
    }

    void reshape(Body& b) {
        Vector3 position;
        Quaternion rotation;
        get_pose(make_id(static_cast<std::uint32_t>(b.object->getUserIndex()), b.generation), position,
                 rotation);
        bool was_in = b.in_world;
        if (was_in) {
            world_.removeRigidBody(b.object.get());
            b.in_world = false;
        }
        b.shape = ShapeBuilder(b.user).build(b.shape_desc, b.scale);
        b.object->setCollisionShape(b.shape.shape.get());
        auto slot = static_cast<std::uint32_t>(b.object->getUserIndex());
        std::erase(terrains_, slot);
        if (b.shape.grid) terrains_.push_back(slot);
        write_pose(b, position, rotation, true);
        apply_kind(b, "physics body (user " + std::to_string(b.user) + ")");
        if (was_in) add_to_world(b);
    }

    void apply_kind(Body& b, const std::string& where) {
        BodyKind kind = b.wanted_kind;
        if (kind == BodyKind::Dynamic && b.shape.concave) {
            report_bad_data(where, "a concave mesh or height field cannot be dynamic, using kinematic");
            kind = BodyKind::Kinematic;
        }
        b.kind = kind;
        btRigidBody& r = *b.object;
        int flags = r.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // We keep every body's gravity ourselves (Bullet refreshes it only for awake bodies).
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (kind == BodyKind::Dynamic) {
            apply_mass(b);
            r.setCollisionFlags(flags);
            r.forceActivationState(ACTIVE_TAG);
            r.setDeactivationTime(0);
        } else {
            r.setMassProps(0, btVector3(0, 0, 0));
            r.updateInertiaTensor();
            r.setCollisionFlags(flags | (kind == BodyKind::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                                     : btCollisionObject::CF_STATIC_OBJECT));
            r.setLinearVelocity(btVector3(0, 0, 0));
            r.setAngularVelocity(btVector3(0, 0, 0));
            r.forceActivationState(kind == BodyKind::Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        }
        r.clearForces();
        apply_factors(b);
        apply_gravity(b);
        apply_damping(b);
    }

    void apply_mass(Body& b) {
        btVector3 inertia(0, 0, 0);
        b.shape.shape->calculateLocalInertia(b.mass, inertia);
        b.object->setMassProps(b.mass, inertia);
        b.object->updateInertiaTensor();
        apply_gravity(b);
    }

    void apply_factors(Body& b) {
        auto axis = [&](Freeze f) { return has(b.constraints, f) ? btScalar(0) : btScalar(1); };
        btRigidBody& r = *b.object;
        r.setLinearFactor(
            btVector3(axis(Freeze::PositionX), axis(Freeze::PositionY), axis(Freeze::PositionZ)));
        r.setAngularFactor(
            btVector3(axis(Freeze::RotationX), axis(Freeze::RotationY), axis(Freeze::RotationZ)));
        r.setLinearVelocity(r.getLinearVelocity() * r.getLinearFactor());
        r.setAngularVelocity(r.getAngularVelocity() * r.getAngularFactor());
    }

    void apply_gravity(Body& b) {
        bool on = b.use_gravity && b.kind == BodyKind::Dynamic;
        b.object->setGravity(on ? to_bt(gravity_) : btVector3(0, 0, 0));
    }

    void apply_damping(Body& b) {
        b.object->setDamping(bullet_damping(b.linear_damping, damping_dt_),
                             bullet_damping(b.angular_damping, damping_dt_));
    }

    static btMatrix3x3 world_inertia(const btRigidBody& r) {
        btVector3 inv = r.getInvInertiaDiagLocal();
        btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                          inv.z() > 0 ? 1 / inv.z() : 0);
        const btMatrix3x3& basis = r.getWorldTransform().getBasis();
        return basis.scaled(inertia) * basis.transpose();
    }

    // --- queries ----------------------------------------------------------------------------------

    static bool ray_ends(Vector3 origin, Vector3 direction, float max_distance, btVector3& from,
                         btVector3& to, float& length) {
        if (!finite(origin) || !finite(direction) || !(max_distance > 0)) return false;
        btVector3 dir = to_bt(direction);
        btScalar len2 = dir.length2();
        if (!(len2 > btScalar(1e-20))) return false;
        length = std::min(max_distance, max_ray_distance);
        from = to_bt(origin);
        to = from + dir * (length / btSqrt(len2));
        return true;
    }

    RaycastHit make_hit(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                        float distance) const {
        RaycastHit hit;
        hit.point = from_bt(point);
        hit.normal = from_bt(normal.length2() > 0 ? normal.normalized() : normal);
        hit.distance = distance;
        hit.body = id_of(object);
        hit.user = body_of(object).user;
        return hit;
    }

    /// The nearest hit of from..to: everything but terrains through the broadphase, then the terrains
    /// (our own walk, which stops at the first cell hit) up to that hit. A creature in sight ends the
    /// terrain walk early; a creature-first order costs less over the rays a game casts than cutting
    /// the broadphase ray at the terrain hit.
    bullet::RayHit nearest(const btVector3& from, const btVector3& to,
                           const bullet::RayFilter& filter) const {
        bullet::RayHit best = bullet::nearest_hit(broadphase_, from, to, filter);
        for (std::uint32_t slot : terrains_) {
            bullet::RayHit h;
            if (terrain_ray(bodies_[slot], from, to, best.fraction, filter, h)) best = h;
        }
        return best;
    }

    /// The nearest hit of from..to below max_fraction on a height field body.
    static bool terrain_ray(const Body& b, const btVector3& from, const btVector3& to, btScalar max_fraction,
                            const bullet::RayFilter& filter, bullet::RayHit& hit) {
        if (!b.in_world || !filter.accepts(b.object.get(), layer_group(b.layer))) return false;
        const btTransform& t = b.object->getWorldTransform();
        btVector3 a = t.invXform(from) + b.shape.grid_shift;
        btVector3 z = t.invXform(to) + b.shape.grid_shift;
        float fraction;
        Vector3 n;
        if (!b.shape.grid->raycast(from_bt(a), from_bt(z - a), max_fraction, fraction, n)) return false;
        hit = {b.object.get(), fraction, t.getBasis() * to_bt(n)};
        return true;
    }

    // --- triggers ---------------------------------------------------------------------------------

    void update_triggers() {
        current_.clear();
        int manifolds = dispatcher_.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (a->hasContactResponse() && b->hasContactResponse()) continue;
            if (a->getUserIndex() < 0 || b->getUserIndex() < 0) continue;
            bool touching = false;
            for (int j = 0; j < m->getNumContacts() && !touching; ++j)
                touching = m->getContactPoint(j).getDistance() < 0;
            if (!touching) continue;
            BodyId ia = id_of(a), ib = id_of(b);
            // The trigger first; the lower id first when both are triggers.
            bool a_first = a->hasContactResponse() ? false : (b->hasContactResponse() || ia < ib);
            if (!a_first) {
                std::swap(a, b);
                std::swap(ia, ib);
            }
            current_.push_back({ia, ib, body_of(a).user, body_of(b).user});
        }
        std::sort(current_.begin(), current_.end());
        current_.erase(std::unique(current_.begin(), current_.end(), same_pair), current_.end());

        auto event = [&](const TriggerPair& p, TriggerPhase phase) {
            events_.push_back({p.trigger, p.other, p.trigger_user, p.other_user, phase});
        };
        std::size_t i = 0, j = 0;
        while (i < previous_.size() || j < current_.size()) {
            if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j]))
                event(previous_[i++], TriggerPhase::Exit);
            else if (i == previous_.size() || current_[j] < previous_[i])
                event(current_[j++], TriggerPhase::Enter);
            else {
                event(current_[j++], TriggerPhase::Stay);
                ++i;
            }
        }
        previous_.swap(current_);
    }

    // --- characters -------------------------------------------------------------------------------

    enum class Pass { Up, Side, Down };

    struct SweepHit {
        bool hit = false;
        btScalar fraction = 1;
        btVector3 normal{0, 0, 0};
        btVector3 point{0, 0, 0};
    };

    SweepHit sweep(const Body& b, const btVector3& from, const btVector3& to) const {
        SweepCallback cb(from, to, b.object.get(), b.character->mask);
        btTransform t0(btQuaternion::getIdentity(), from), t1(btQuaternion::getIdentity(), to);
        world_.convexSweepTest(b.character->sweep_shape.get(), t0, t1, cb);
        SweepHit hit;
        if (!cb.hasHit()) return hit;
        hit.hit = true;
        hit.fraction = cb.m_closestHitFraction;
        hit.normal = cb.m_hitNormalWorld.normalized();
        hit.point = cb.m_hitPointWorld;
        return hit;
    }

    /// Pushes the grown capsule out of whatever it overlaps (a kinematic body moved into it, a
    /// teleport into a wall).
    void recover(const Body& b, btVector3& center) {
        const Character& c = *b.character;
        for (int i = 0; i < recover_iterations; ++i) {
            c.probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
            PenetrationCallback cb(c.probe.get(), b.object.get(), c.mask);
            world_.contactTest(c.probe.get(), cb);
            if (cb.deepest > -penetration_tolerance) return;
            center += cb.push * (-cb.deepest + contact_offset);
        }
    }

    /// Whether the ground under a contact point is flat enough to stand on, and its height. The sweep's
    /// normal at an edge is rounded by the capsule, so there the surface is probed just past the contact.
    bool walkable(const Body& b, const btVector3& center, const btVector3& point, const btVector3& normal,
                  btScalar& ground_y) const {
        const Character& c = *b.character;
        ground_y = point.y();
        if (normal.y() >= c.slope_cos) return true;
        btVector3 outward = point - center;
        outward.setY(0);
        if (outward.length2() > btScalar(1e-12)) outward.normalize();
        btVector3 from = point + outward * ground_probe_nudge + btVector3(0, ground_probe_height, 0);
        btVector3 to = from - btVector3(0, 2 * ground_probe_height, 0);
        bullet::RayHit ray = nearest(from, to, character_filter(b.object.get(), c.mask));
        if (!ray.object || ray.normal.y() < c.slope_cos) return false;
        ground_y = from.lerp(to, ray.fraction).y();
        return true;
    }

    /// Where a down pass ended.
    struct Landing {
        bool ground = false; ///< on walkable ground, at height ground_y
        bool steep = false;  ///< last touched ground too steep to stand on
        btScalar ground_y = 0;
    };

    /// Collide and slide along `motion`. Up stops at a ceiling; Side treats steep ground as a wall;
    /// Down stops on walkable ground and slides down steeper ground.
    void slide(const Body& b, btVector3& center, btVector3 motion, Pass pass, CollisionFlags& flags,
               Landing& landing) const {
        const Character& c = *b.character;
        const btVector3 original = motion;
        btVector3 previous_normal(0, 0, 0);
        for (int i = 0; i < slide_iterations; ++i) {
            btScalar length = motion.length();
            if (length < btScalar(1e-6)) return;
            SweepHit hit = sweep(b, center, center + motion);
            if (!hit.hit) {
                center += motion;
                return;
            }
            btVector3 normal = hit.normal;
            btScalar fraction = hit.fraction;
            center += motion * fraction + normal * contact_offset;
            flags = flags | (pass == Pass::Up     ? CollisionFlags::Above
                             : pass == Pass::Side ? CollisionFlags::Sides
                                                  : CollisionFlags::Below);
            if (pass == Pass::Up) return;
            if (pass == Pass::Down) {
                landing.ground = walkable(b, center, hit.point, normal, landing.ground_y);
                landing.steep = !landing.ground;
                if (landing.ground) return;
            }
            if (pass == Pass::Side && normal.y() < c.slope_cos) {
                // Walls, steep ground and ceilings block sideways motion without lifting it.
                normal.setY(0);
                if (normal.length2() < btScalar(1e-8)) return;
                normal.normalize();
            }
            btVector3 remaining = motion * (1 - fraction);
            remaining -= normal * remaining.dot(normal);
            if (i > 0 && remaining.dot(previous_normal) < 0) {
                // Wedged between two planes: only their crease is left.
                btVector3 crease = previous_normal.cross(normal);
                if (crease.length2() < btScalar(1e-8)) return;
                crease.normalize();
                remaining = crease * remaining.dot(crease);
            }
            if (remaining.dot(original) <= 0) return;
            previous_normal = normal;
            motion = remaining;
        }
    }

    /// One move in three passes: rise (by the step offset while walking on ground), slide sideways,
    /// fall back by what was risen plus the downward motion. False when the step put the character
    /// where a step may not go: onto ground too steep to stand on, or higher than the step offset
    /// above the ground it stood on (the edge of a tall ledge).
    bool attempt_move(Body& b, btVector3& center, const btVector3& motion, bool use_step,
                      CollisionFlags& flags) const {
        Character& c = *b.character;
        btVector3 side(motion.x(), 0, motion.z());
        btScalar vertical = motion.y();
        bool walking = side.length2() > btScalar(1e-12) && has(c.flags, CollisionFlags::Below);
        btScalar lift = use_step && walking ? c.step_offset : 0;
        btScalar start_y = center.y();
        Landing landing;
        btScalar up = lift + std::max<btScalar>(vertical, 0);
        if (up > 0) slide(b, center, btVector3(0, up, 0), Pass::Up, flags, landing);
        btScalar risen = center.y() - start_y;
        slide(b, center, side, Pass::Side, flags, landing);
        btScalar down = std::max<btScalar>(0, risen - vertical);
        landing = {};
        if (down > 0) slide(b, center, btVector3(0, -down, 0), Pass::Down, flags, landing);
        if (lift > 0) {
            bool climbed = center.y() > start_y + btScalar(1e-4);
            if (landing.steep && climbed) return false;
            if (landing.ground && landing.ground_y > c.ground_y + c.step_offset + btScalar(1e-3))
                return false;
        }
        if (landing.ground) c.ground_y = landing.ground_y;
        return true;
    }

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
    Vector3 gravity_{0, -9.81f, 0};
    float damping_dt_ = 0.02f;
    std::vector<BodyId> moved_;
    std::vector<TriggerEvent> events_;
    std::vector<TriggerPair> previous_, current_;
};

} // namespace

std::unique_ptr<PhysicsWorld> make_bullet_physics_world() {
    return std::make_unique<BulletPhysicsWorld>();
}

btDiscreteDynamicsWorld* bullet_world_of(PhysicsWorld& world) {
    auto* bullet = dynamic_cast<BulletPhysicsWorld*>(&world);
    return bullet ? bullet->bullet() : nullptr;
}

} // namespace tf
