/*
 * Runs a physics world on top of Bullet. Bodies sit in a table of slots, and callers hold ids that
 * join a slot with a generation, so an id outlives its body harmlessly and simply finds nothing.
 * Settings are kept in the body's record and pushed to its Bullet object by the apply helpers; a
 * change of kind, trigger state or shape takes the object out of the world and puts it back. A
 * step advances Bullet once, then notes which bodies moved and updates triggers. Ray queries join
 * hits from the broadphase tree with those from grid terrains, which are tested one by one.
 */
#include "engine/backends/bullet/bullet_physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/bullet/bullet_world.hpp"
#include "engine/core/log.hpp"

namespace tf {
namespace bullet {
namespace {

// Rays longer than this lose centimetres to float precision at the far end.
constexpr float max_ray_distance = 100000.0f;
// Below these speeds for two seconds a dynamic body falls asleep (Bullet's defaults, 0.8 and 1.0, put
// slowly sliding bodies to sleep).
constexpr float sleep_linear = 0.25f;
constexpr float sleep_angular = 0.25f;
// Below this many still bodies, Bullet's own insertion keeps the tree good enough for rays.
constexpr int rebuild_min_leaves = 64;

/// Bullet damps v ← v (1 - d)^dt; this picks d so that one step of dt gives v ← v / (1 + c dt).
btScalar bullet_damping(float c, float dt) {
    // Written as negated tests so that NaN also ends here; a dt of zero would otherwise divide by
    // zero below.
    if (!(c > 0) || !(dt > 0)) return 0;
    // With c = 1 and dt = 0.5, f is 0.667 and d is 1 - 0.667^2 = 0.556; Bullet then scales the
    // velocity by 0.444^0.5 = 0.667, which is f again.
    double f = 1.0 / (1.0 + static_cast<double>(c) * dt);
    return static_cast<btScalar>(1.0 - std::pow(f, 1.0 / dt));
}

} // namespace

BulletPhysicsWorld::BulletPhysicsWorld() {
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    // Only awake bodies get their bounding boxes refreshed each step; everything we move by
    // hand is refreshed at once. New pairs are searched for once in the step rather than at every
    // move (queries read the tree, never the pairs).
    world_.setForceUpdateAllAabbs(false);
    broadphase_.m_deferedcollide = true;
    world_.setGravity(to_bt(gravity_));
}

// Bullet's world holds plain pointers to the bodies, so those still in it are taken out before
// their owners go.
BulletPhysicsWorld::~BulletPhysicsWorld() {
    for (Body& b : bodies_)
        if (b.alive && b.in_world) world_.removeRigidBody(b.object.get());
}

// --- bodies --------------------------------------------------------------------------------------

BodyId BulletPhysicsWorld::create_body(BodyDesc desc) {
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
    b->shape = build_shape(b->shape_desc, b->scale, b->user);
    b->wanted_kind = desc.kind;

    // Mass 0 is a placeholder until apply_kind sets the real one. There is no motion state, so
    // poses are read from and written to the object directly.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b->shape.shape.get());
    b->object = std::make_unique<btRigidBody>(info);
    // The way back from a Bullet object to its record; body_of and id_of rely on it.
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
    // Disabled terrains are listed too; terrain_ray skips them while they are out of the world.
    if (b->shape.grid) terrains_.push_back(slot);
    return make_id(slot, b->generation);
}

void BulletPhysicsWorld::destroy_body(BodyId id) {
    Body* b = find(id);
    if (!b) return;
    if (b->in_world) world_.removeRigidBody(b->object.get());
    // Must be read before the record is reset below, which frees the Bullet object.
    std::uint32_t slot = static_cast<std::uint32_t>(b->object->getUserIndex());
    std::erase(terrains_, slot);
    // A new generation makes old ids of this slot fail in find. Generation 0 marks an invalid id,
    // so 4294967295 wraps to 1 and not to 0.
    std::uint32_t generation = b->generation + 1;
    *b = Body{};
    b->generation = generation == 0 ? 1 : generation;
    free_.push_back(slot);
}

// An unknown id gives 0, which can't be told apart from a body whose user value is 0.
std::uint64_t BulletPhysicsWorld::user(BodyId id) const {
    const Body* b = find(id);
    return b ? b->user : 0;
}

// A jump: Bullet sees no motion between the old pose and the new one, and a dynamic body keeps its
// velocity.
void BulletPhysicsWorld::set_pose(BodyId id, Vector3 position, Quaternion rotation) {
    Body* b = find(id);
    if (!b || !finite(position)) return;
    write_pose(*b, position, rotation, true);
    after_move(*b);
}

void BulletPhysicsWorld::move_kinematic(BodyId id, Vector3 position, Quaternion rotation) {
    Body* b = find(id);
    if (!b || !finite(position)) return;
    // For a plain kinematic body the interpolation pose stays behind. Bullet derives the body's
    // velocity from the gap in the next step, so that it pushes and carries what it touches. Other
    // bodies, and characters, are just placed.
    write_pose(*b, position, rotation, b->kind != BodyKind::Kinematic || b->character != nullptr);
    after_move(*b);
}

// Undoes write_pose: the Bullet object sits at the shape's centre, and the offset is taken off to
// give the caller's position. An unknown id returns false and leaves both outputs untouched.
bool BulletPhysicsWorld::get_pose(BodyId id, Vector3& position, Quaternion& rotation) const {
    const Body* b = find(id);
    if (!b) return false;
    const btTransform& t = b->object->getWorldTransform();
    if (b->character) {
        position = from_bt(t.getOrigin() - b->shape.offset);
        // A character's Bullet object never turns, so the rotation comes from the copy kept by
        // write_pose.
        rotation = b->character->rotation;
    } else {
        position = from_bt(t.getOrigin() - t.getBasis() * b->shape.offset);
        rotation = from_bt(t.getRotation());
    }
    return true;
}

// Outside the world there is no proxy to change; add_to_world then uses the stored layer later.
void BulletPhysicsWorld::set_layer(BodyId id, std::uint32_t layer) {
    Body* b = find(id);
    if (!b) return;
    b->layer = sanitize_layer(layer, "physics body (user " + std::to_string(b->user) + ")");
    // Pairs do not depend on layers, so the proxy's group can change in place.
    if (btBroadphaseProxy* proxy = b->object->getBroadphaseHandle())
        proxy->m_collisionFilterGroup = layer_group(b->layer);
}

std::uint32_t BulletPhysicsWorld::layer(BodyId id) const {
    const Body* b = find(id);
    return b ? b->layer : 0;
}

void BulletPhysicsWorld::set_trigger(BodyId id, bool is_trigger) {
    Body* b = find(id);
    if (!b || b->trigger == is_trigger) return;
    b->trigger = is_trigger;
    // The trigger state is a collision flag set in apply_kind, so the body goes through a full
    // rebuild.
    rebuild(*b);
}

// Only takes the body in or out of Bullet's world; the record, id, pose and settings stay, and
// setters go on working while it is disabled.
void BulletPhysicsWorld::set_enabled(BodyId id, bool enabled) {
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

bool BulletPhysicsWorld::is_enabled(BodyId id) const {
    const Body* b = find(id);
    return b && b->enabled;
}

void BulletPhysicsWorld::set_shape(BodyId id, ShapeDesc shape) {
    Body* b = find(id);
    // Characters are refused, since their sweep shape is built once in create_character and would
    // no longer match the body.
    if (!b || b->character) return;
    b->shape_desc = std::move(shape);
    reshape(*b);
}

void BulletPhysicsWorld::set_scale(BodyId id, Vector3 scale) {
    Body* b = find(id);
    if (!b || b->character || !finite(scale)) return;
    b->scale = scale;
    reshape(*b);
}

// --- rigid-body settings -------------------------------------------------------------------------

void BulletPhysicsWorld::set_kind(BodyId id, BodyKind kind) {
    Body* b = find(id);
    // Compares with the kind asked for, not the one in force: a concave body asked to be dynamic
    // runs as kinematic, and asking again changes nothing.
    if (!b || b->character || b->wanted_kind == kind) return;
    b->wanted_kind = kind;
    rebuild(*b);
}

// Gives the kind in force, which can differ from the one asked for when the shape is concave.
BodyKind BulletPhysicsWorld::kind(BodyId id) const {
    const Body* b = find(id);
    return b ? b->kind : BodyKind::Static;
}

void BulletPhysicsWorld::set_mass(BodyId id, float mass) {
    Body* b = find(id);
    if (!b || b->character) return;
    // Stored for every kind of body; a static or kinematic one uses it once it becomes dynamic.
    b->mass = sanitize_mass(mass, "physics body (user " + std::to_string(b->user) + ")");
    if (b->kind == BodyKind::Dynamic) {
        apply_mass(*b);
        b->object->activate(true);
    }
}

void BulletPhysicsWorld::set_use_gravity(BodyId id, bool use_gravity) {
    Body* b = find(id);
    if (!b || b->character) return;
    b->use_gravity = use_gravity;
    apply_gravity(*b);
    // A sleeping body would otherwise hang in place until something touched it.
    if (b->kind == BodyKind::Dynamic) b->object->activate(true);
}

void BulletPhysicsWorld::set_constraints(BodyId id, Freeze constraints) {
    Body* b = find(id);
    if (!b || b->character) return;
    b->constraints = constraints;
    // Also stops motion already under way on the axes that are now frozen.
    apply_factors(*b);
    if (b->kind == BodyKind::Dynamic) b->object->activate(true);
}

void BulletPhysicsWorld::set_damping(BodyId id, float linear, float angular) {
    Body* b = find(id);
    if (!b || b->character) return;
    std::string where = "physics body (user " + std::to_string(b->user) + ")";
    b->linear_damping = sanitize_damping(linear, where);
    b->angular_damping = sanitize_damping(angular, where);
    // Uses the dt of the last step; if the next step has another dt, step converts the damping
    // again.
    apply_damping(*b);
}

// --- motion --------------------------------------------------------------------------------------

Vector3 BulletPhysicsWorld::linear_velocity(BodyId id) const {
    const Body* b = find(id);
    if (!b) return {};
    // For a character this is the speed measured in its last move, not a value kept by Bullet.
    if (b->character) return from_bt(b->character->velocity);
    return from_bt(b->object->getLinearVelocity());
}

void BulletPhysicsWorld::set_linear_velocity(BodyId id, Vector3 velocity) {
    Body* b = dynamic_body(id);
    if (!b || !finite(velocity)) return;
    // Frozen axes have factor 0: with Y frozen, (1,2,3) becomes (1,0,3).
    b->object->setLinearVelocity(to_bt(velocity) * b->object->getLinearFactor());
    b->object->activate(true);
}

Vector3 BulletPhysicsWorld::angular_velocity(BodyId id) const {
    const Body* b = find(id);
    if (!b || b->character) return {};
    return from_bt(b->object->getAngularVelocity());
}

void BulletPhysicsWorld::set_angular_velocity(BodyId id, Vector3 velocity) {
    Body* b = dynamic_body(id);
    if (!b || !finite(velocity)) return;
    b->object->setAngularVelocity(to_bt(velocity) * b->object->getAngularFactor());
    b->object->activate(true);
}

// Force and Acceleration gather until the next step and act over its dt, while Impulse and
// VelocityChange alter the velocity at once. Bullet divides by mass, so the two modes that ignore
// mass multiply by it first: an acceleration of 3 on mass 2 is applied as a force of 6.
void BulletPhysicsWorld::add_force(BodyId id, Vector3 force, ForceMode mode) {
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

void BulletPhysicsWorld::add_torque(BodyId id, Vector3 torque, ForceMode mode) {
    Body* b = dynamic_body(id);
    if (!b || !finite(torque)) return;
    btRigidBody& r = *b->object;
    btVector3 t = to_bt(torque);
    switch (mode) {
    case ForceMode::Force:
        r.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Torque is inertia times angular acceleration, and inertia depends on how the body is
        // turned, so it is worked out in world axes.
        r.applyTorque(world_inertia(r) * t);
        break;
    case ForceMode::Impulse:
        r.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        // Set directly, which needs no inertia; the factor keeps frozen axes still, as Bullet
        // doesn't apply it in this call.
        r.setAngularVelocity(r.getAngularVelocity() + t * r.getAngularFactor());
        break;
    }
    r.activate(true);
}

// --- queries -------------------------------------------------------------------------------------

std::optional<RaycastHit> BulletPhysicsWorld::raycast(Vector3 origin, Vector3 direction, float max_distance,
                                                      std::uint32_t layer_mask, bool hit_triggers) const {
    btVector3 from, to;
    float length;
    // An empty mask can match nothing, so the tree isn't walked at all.
    if (layer_mask == 0 || !ray_ends(origin, direction, max_distance, from, to, length)) return std::nullopt;
    bullet::RayFilter filter;
    filter.layer_mask = layer_mask;
    filter.hit_triggers = hit_triggers;
    bullet::RayHit hit = nearest(from, to, filter);
    if (!hit.object) return std::nullopt;
    // The fraction is turned into a distance with the clamped length from ray_ends, not with the
    // caller's max_distance.
    return make_hit(hit.object, from.lerp(to, hit.fraction), hit.normal, hit.fraction * length);
}

std::vector<RaycastHit> BulletPhysicsWorld::raycast_all(Vector3 origin, Vector3 direction, float max_distance,
                                                        std::uint32_t layer_mask, bool hit_triggers) const {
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
        // The limit is the whole ray, since a nearer hit must not hide a farther one here.
        if (terrain_ray(bodies_[slot], from, to, 1, filter, h)) hits.push_back(h);
    }
    out.reserve(hits.size());
    for (const bullet::RayHit& h : hits)
        out.push_back(make_hit(h.object, from.lerp(to, h.fraction), h.normal, h.fraction * length));
    // Terrain hits were added after the tree's, so only this sort puts the nearest first.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

// --- simulation ----------------------------------------------------------------------------------

void BulletPhysicsWorld::set_gravity(Vector3 gravity) {
    if (!finite(gravity)) {
        report_bad_data("physics world", "non-finite gravity ignored");
        return;
    }
    gravity_ = gravity;
    world_.setGravity(to_bt(gravity));
    // Bodies ignore the world's gravity, so each dynamic one gets the new value and is woken to
    // feel it.
    for (Body& b : bodies_)
        if (b.alive && b.kind == BodyKind::Dynamic) {
            apply_gravity(b);
            b.object->activate(true);
        }
}

void BulletPhysicsWorld::step(float dt) {
    // Cleared before dt is checked, so a refused step reports nothing and not the previous step's
    // results again.
    events_.clear();
    moved_.clear();
    if (!(dt > 0) || !finite(dt)) return;
    // Bullet's damping value depends on dt, so it is converted again for all living bodies when dt
    // changes, before the step uses it.
    if (dt != damping_dt_) {
        damping_dt_ = dt;
        for (Body& b : bodies_)
            if (b.alive) apply_damping(b);
    }
    // Zero substeps make Bullet take one step of exactly dt, with no leftover time carried over
    // and no interpolation.
    world_.stepSimulation(dt, 0, dt);
    tidy_still_tree();
    for (std::uint32_t slot = 0; slot < bodies_.size(); ++slot) {
        Body& b = bodies_[slot];
        if (!b.alive || b.kind != BodyKind::Dynamic || !b.in_world) continue;
        bool active = b.object->isActive();
        // A body that has just fallen asleep is reported once more, so that callers get its final
        // resting pose.
        if (active || b.was_active) moved_.push_back(make_id(slot, b.generation));
        b.was_active = active;
    }
    update_triggers();
}

// Rebuilds the tree of still bodies once it has grown by a quarter, which spreads the cost of a
// rebuild over many insertions.
void BulletPhysicsWorld::tidy_still_tree() {
    btDbvt& still = broadphase_.m_sets[1];
    // Follows the count down when bodies leave, so growth is measured from the lowest count since
    // the last rebuild.
    still_leaves_ = std::min(still_leaves_, still.m_leaves);
    // Starting from 80 leaves, 99 is still left alone (19 < 20), while 100 sets off a rebuild.
    if (still.m_leaves < rebuild_min_leaves || still.m_leaves - still_leaves_ < still_leaves_ / 4) return;
    still.optimizeTopDown();
    still_leaves_ = still.m_leaves;
    broadphase_.m_fixedleft = 0; // nothing left for Bullet's own step-by-step tidying
}

// --- body bookkeeping ----------------------------------------------------------------------------

std::pair<std::uint32_t, Body*> BulletPhysicsWorld::allocate() {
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

const Body* BulletPhysicsWorld::find(BodyId id) const {
    auto value = static_cast<std::uint64_t>(id);
    // The low half of an id is the slot and the high half the generation: 0x0000000300000005 is
    // slot 5 in its third generation.
    auto slot = static_cast<std::uint32_t>(value & 0xFFFFFFFFu);
    auto generation = static_cast<std::uint32_t>(value >> 32);
    if (generation == 0 || slot >= bodies_.size()) return nullptr;
    const Body& b = bodies_[slot];
    return b.alive && b.generation == generation ? &b : nullptr;
}

// Only for objects made by create_body, whose user index is a slot. A character's probe has -1 and
// must not come here.
const Body& BulletPhysicsWorld::body_of(const btCollisionObject* object) const {
    return bodies_[static_cast<std::size_t>(object->getUserIndex())];
}

BodyId BulletPhysicsWorld::id_of(const btCollisionObject* object) const {
    auto slot = static_cast<std::uint32_t>(object->getUserIndex());
    return make_id(slot, bodies_[slot].generation);
}

// The gate for velocities, forces and torques: unknown ids, static and kinematic bodies and
// characters give null, and the callers then do nothing.
Body* BulletPhysicsWorld::dynamic_body(BodyId id) {
    Body* b = find(id);
    return b && b->kind == BodyKind::Dynamic && !b->character ? b : nullptr;
}

std::uint32_t BulletPhysicsWorld::sanitize_layer(std::uint32_t layer, const std::string& where) {
    if (layer < 32) return layer;
    report_bad_data(where, "layer " + std::to_string(layer) + " is not 0..31, using 0");
    return 0;
}

float BulletPhysicsWorld::sanitize_mass(float mass, const std::string& where) {
    // The finite test catches NaN and infinity; zero is refused too, since Bullet takes mass 0 to
    // mean a body that can't move.
    if (finite(mass) && mass > 0) return mass;
    report_bad_data(where, "mass must be positive, using 1");
    return 1.0f;
}

float BulletPhysicsWorld::sanitize_damping(float damping, const std::string& where) {
    if (finite(damping) && damping >= 0) return damping;
    report_bad_data(where, "damping must not be negative, using 0");
    return 0.0f;
}

// --- applying settings to the Bullet body --------------------------------------------------------

void BulletPhysicsWorld::write_pose(Body& b, Vector3 position, Quaternion rotation, bool teleport) {
    btTransform t;
    if (b.character) {
        b.character->rotation = from_bt(unit_rotation(rotation));
        t = btTransform(btQuaternion::getIdentity(), to_bt(position) + b.shape.offset);
    } else {
        btQuaternion q = unit_rotation(rotation);
        t = btTransform(q, to_bt(position) + quatRotate(q, b.shape.offset));
    }
    b.object->setWorldTransform(t);
    // Moving both poses together means Bullet finds no gap between them and derives no velocity
    // from the jump.
    if (teleport) b.object->setInterpolationWorldTransform(t);
}

// Refreshes the bounding box at once so that queries before the next step find the body in its new
// place. Outside the world there is no box, and add_to_world will make one.
void BulletPhysicsWorld::after_move(Body& b) {
    if (!b.in_world) return;
    world_.updateSingleAabb(b.object.get());
    if (b.kind == BodyKind::Dynamic) b.object->activate(true);
}

void BulletPhysicsWorld::add_to_world(Body& b) {
    if (b.in_world) return;
    // The mask has every bit set, so Bullet's group test rules nothing out here; the overlap
    // filter set in the constructor decides on pairs.
    world_.addRigidBody(b.object.get(), layer_group(b.layer), -1);
    b.in_world = true;
    // Bullet passes over sleeping bodies when it derives kinematic velocities and refreshes boxes,
    // so a kinematic body must never fall asleep.
    if (b.kind == BodyKind::Kinematic)
        b.object->forceActivationState(DISABLE_DEACTIVATION);
    else if (b.kind == BodyKind::Dynamic)
        b.object->activate(true);
    // Forgets activity from an earlier stay in the world, so that step doesn't report a move
    // because of it.
    b.was_active = false;
}

// Bullet sorts a body as static or moving when it is added, so the kind must change while the body
// is out. A disabled body stays out.
void BulletPhysicsWorld::rebuild(Body& b) {
    bool was_in = b.in_world;
    if (was_in) {
        world_.removeRigidBody(b.object.get());
        b.in_world = false;
    }
    apply_kind(b, "physics body (user " + std::to_string(b.user) + ")");
    if (was_in) add_to_world(b);
}

void BulletPhysicsWorld::reshape(Body& b) {
    Vector3 position;
    Quaternion rotation;
    // Read before the shape changes, because the pose is worked out with the old shape's offset.
    get_pose(make_id(static_cast<std::uint32_t>(b.object->getUserIndex()), b.generation), position, rotation);
    bool was_in = b.in_world;
    if (was_in) {
        world_.removeRigidBody(b.object.get());
        b.in_world = false;
    }
    b.shape = build_shape(b.shape_desc, b.scale, b.user);
    b.object->setCollisionShape(b.shape.shape.get());
    auto slot = static_cast<std::uint32_t>(b.object->getUserIndex());
    // Erased first in either case, so a terrain that stays one isn't listed twice and a former one
    // drops out.
    std::erase(terrains_, slot);
    if (b.shape.grid) terrains_.push_back(slot);
    write_pose(b, position, rotation, true);
    // Inertia depends on the shape, and so does the kind: a body that had to be kinematic for its
    // concave mesh becomes dynamic here once it gets a convex shape.
    apply_kind(b, "physics body (user " + std::to_string(b.user) + ")");
    if (was_in) add_to_world(b);
}

// Turns the wanted kind into the one in force and resets everything that hangs on it: flags, mass,
// activation, forces, factors, gravity and damping. Call it with the body out of the world, as
// rebuild and reshape do.
void BulletPhysicsWorld::apply_kind(Body& b, const std::string& where) {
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
        // Comes after the mass, because Bullet's setMassProps changes the static flag itself; the
        // flags worked out above must have the last word.
        r.setCollisionFlags(flags);
        r.forceActivationState(ACTIVE_TAG);
        r.setDeactivationTime(0);
    } else {
        r.setMassProps(0, btVector3(0, 0, 0));
        r.updateInertiaTensor();
        r.setCollisionFlags(flags | (kind == BodyKind::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                                 : btCollisionObject::CF_STATIC_OBJECT));
        // Speed left from a dynamic past would otherwise still act on bodies in contact.
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
        r.forceActivationState(kind == BodyKind::Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
    // Drops forces gathered under the old kind, which the next step would still apply.
    r.clearForces();
    apply_factors(b);
    apply_gravity(b);
    apply_damping(b);
}

void BulletPhysicsWorld::apply_mass(Body& b) {
    btVector3 inertia(0, 0, 0);
    b.shape.shape->calculateLocalInertia(b.mass, inertia);
    b.object->setMassProps(b.mass, inertia);
    b.object->updateInertiaTensor();
    // Bullet stores gravity as a force worked out from the mass at that time. If the mass goes
    // from 1 to 4 under gravity 9.8, that force must rise from 9.8 to 39.2, or the body would fall
    // too slowly.
    apply_gravity(b);
}

void BulletPhysicsWorld::apply_factors(Body& b) {
    auto axis = [&](Freeze f) { return has(b.constraints, f) ? btScalar(0) : btScalar(1); };
    btRigidBody& r = *b.object;
    r.setLinearFactor(btVector3(axis(Freeze::PositionX), axis(Freeze::PositionY), axis(Freeze::PositionZ)));
    r.setAngularFactor(btVector3(axis(Freeze::RotationX), axis(Freeze::RotationY), axis(Freeze::RotationZ)));
    // The factors hold back only later changes, so speed already present on a frozen axis is
    // removed here.
    r.setLinearVelocity(r.getLinearVelocity() * r.getLinearFactor());
    r.setAngularVelocity(r.getAngularVelocity() * r.getAngularFactor());
}

// Bodies that aren't dynamic get zero whatever their setting says; the setting is kept for when
// they turn dynamic.
void BulletPhysicsWorld::apply_gravity(Body& b) {
    bool on = b.use_gravity && b.kind == BodyKind::Dynamic;
    b.object->setGravity(on ? to_bt(gravity_) : btVector3(0, 0, 0));
}

void BulletPhysicsWorld::apply_damping(Body& b) {
    b.object->setDamping(bullet_damping(b.linear_damping, damping_dt_),
                         bullet_damping(b.angular_damping, damping_dt_));
}

// Turns the inertia along the body's own axes into world axes, as R * I * R^T. Bullet keeps the
// inverses, so 0.5 becomes 2; an inverse of 0 gives 0, so such an axis gets no torque and nothing
// is divided by zero.
btMatrix3x3 BulletPhysicsWorld::world_inertia(const btRigidBody& r) {
    btVector3 inv = r.getInvInertiaDiagLocal();
    btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                      inv.z() > 0 ? 1 / inv.z() : 0);
    const btMatrix3x3& basis = r.getWorldTransform().getBasis();
    return basis.scaled(inertia) * basis.transpose();
}

// --- ray helpers ---------------------------------------------------------------------------------

bool BulletPhysicsWorld::ray_ends(Vector3 origin, Vector3 direction, float max_distance, btVector3& from,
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

RaycastHit BulletPhysicsWorld::make_hit(const btCollisionObject* object, const btVector3& point,
                                        const btVector3& normal, float distance) const {
    RaycastHit hit;
    hit.point = from_bt(point);
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    hit.normal = from_bt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.body = id_of(object);
    hit.user = body_of(object).user;
    return hit;
}

// Finds the first hit among tree and terrains. The terrains take part through a callback that gets
// the best hit so far, so both sources end in one result.
bullet::RayHit BulletPhysicsWorld::nearest(const btVector3& from, const btVector3& to,
                                           const bullet::RayFilter& filter) const {
    struct Terrains final : bullet::ExtraHits {
        const BulletPhysicsWorld& world;
        const btVector3 &from, &to;
        const bullet::RayFilter& filter;
        Terrains(const BulletPhysicsWorld& w, const btVector3& f, const btVector3& t,
                 const bullet::RayFilter& r)
            : world(w), from(f), to(t), filter(r) {}
        void nearer(bullet::RayHit& best) const override {
            for (std::uint32_t slot : world.terrains_) {
                bullet::RayHit h;
                // The best fraction so far is the limit, so a terrain replaces the hit only from
                // within that range; with no hit yet the whole ray counts.
                if (terrain_ray(world.bodies_[slot], from, to, best.object ? best.fraction : 1, filter, h))
                    best = h;
            }
        }
    };
    if (terrains_.empty()) return bullet::nearest_hit(broadphase_, from, to, filter);
    Terrains terrains(*this, from, to, filter);
    return bullet::nearest_hit(broadphase_, from, to, filter, &terrains);
}

bool BulletPhysicsWorld::terrain_ray(const Body& b, const btVector3& from, const btVector3& to,
                                     btScalar max_fraction, const bullet::RayFilter& filter,
                                     bullet::RayHit& hit) {
    if (!b.in_world || !filter.accepts(b.object.get(), layer_group(b.layer))) return false;
    const btTransform& t = b.object->getWorldTransform();
    // Rays are tested in the grid's own space. The shift is added to both ends, so it moves the
    // start but cancels out in the direction z - a.
    btVector3 a = t.invXform(from) + b.shape.grid_shift;
    btVector3 z = t.invXform(to) + b.shape.grid_shift;
    float fraction;
    Vector3 n;
    if (!b.shape.grid->raycast(from_bt(a), from_bt(z - a), max_fraction, fraction, n)) return false;
    // The fraction needs no conversion, as moving and turning the ray keeps proportions along it;
    // only the normal is turned back into world axes.
    hit = {b.object.get(), fraction, t.getBasis() * to_bt(n)};
    return true;
}

} // namespace bullet

std::unique_ptr<PhysicsWorld> make_bullet_physics_world() {
    return std::make_unique<bullet::BulletPhysicsWorld>();
}

btDiscreteDynamicsWorld* bullet_world_of(PhysicsWorld& world) {
    // Gives null for a world that runs on some other backend, so callers must check before using
    // the pointer.
    auto* bullet = dynamic_cast<bullet::BulletPhysicsWorld*>(&world);
    return bullet ? bullet->bullet() : nullptr;
}

} // namespace tf
