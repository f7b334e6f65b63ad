// Characters: upright capsules moved by sweep-based collide and slide, with steps and slopes.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/backends/bullet/bullet_world.hpp"
#include "engine/core/log.hpp"

namespace tf::bullet {
namespace {

// Extra gap along a hit normal after each contact, so that the next sweep starts clear.
constexpr float contact_offset = 0.001f;
// Penetration deeper than this is pushed out before a move.
constexpr float penetration_tolerance = 0.0005f;
// Upper limit on sweeps in one pass of slide; motion still left after the fourth contact is
// dropped.
constexpr int slide_iterations = 4;
// Upper limit on push-outs before a move; overlap still left after the fourth is carried into the
// sweeps.
constexpr int recover_iterations = 4;
// The ground under a contact is probed by a short ray this far above it.
constexpr float ground_probe_height = 0.05f;
// Sideways shift of the ground probe, away from the capsule's axis, so that the ray comes down
// just beyond an edge and not right on it.
constexpr float ground_probe_nudge = 0.01f;

/// What a character's sweeps and probes collide with: solid static and kinematic bodies in its mask.
bullet::RayFilter character_filter(const btCollisionObject* self, std::uint32_t mask) {
    bullet::RayFilter f;
    f.layer_mask = mask;
    f.solid_static_only = true;
    // The character's own body is kinematic too, so without this every sweep would hit the capsule
    // it starts in.
    f.ignore = self;
    return f;
}

// Takes the group from the proxy, which set_layer changes in place, so a new layer counts from the
// next sweep on.
bool accepts(const bullet::RayFilter& filter, const btBroadphaseProxy* proxy) {
    return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                          proxy->m_collisionFilterGroup);
}

// Keeps the nearest blocking hit of one sweep. The two ends must differ, since the direction is
// normalized here; slide sees to that by stopping at motions shorter than 1e-6.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self,
                  std::uint32_t mask)
        : ClosestConvexResultCallback(from, to), filter(character_filter(self, mask)),
          direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return accepts(filter, proxy); }
    // Bullet calls this for each candidate. Returning 1 without calling the base leaves the
    // closest fraction as it was, so farther hits can still be found. On a floor with normal
    // (0,1,0), moving along (1,0,0) gives a dot product of 0 and is skipped, while moving along
    // (0,-1,0) gives -1 and counts.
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
        // The limit starts at 0, so contacts that are merely near, with a positive distance, are
        // never recorded and push stays zero.
        if (d < deepest) {
            deepest = d;
            // Bullet's contact normal points from B towards A. The probe may come as either one,
            // so the sign is flipped when it is B, and push always leads the probe outwards.
            push = a->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
    const btCollisionObject* probe;
    bullet::RayFilter filter;
    btScalar deepest = 0;
    btVector3 push{0, 0, 0};
};

} // namespace

// Checks the description, builds the sweep shape and probe, then makes an ordinary kinematic body
// and hangs the character on it. The returned id therefore works with the general body methods as
// well.
CharacterId BulletPhysicsWorld::create_character(CharacterDesc desc) {
    std::string where = "character (user " + std::to_string(desc.user) + ")";
    auto c = std::make_unique<Character>();
    c->radius = std::max(finite(desc.radius) && desc.radius > 0 ? desc.radius : 0.5f, min_size);
    if (!(desc.radius > 0) || !finite(desc.radius)) report_bad_data(where, "bad radius, using 0.5");
    // Height counts both round caps, so it can't be less than two radii; at exactly that the
    // capsule is a sphere.
    c->height = finite(desc.height) ? std::max(desc.height, 2 * c->radius) : 2 * c->radius;
    if (!finite(desc.center)) {
        report_bad_data(where, "non-finite centre, using zero");
        desc.center = {};
    }
    c->center = to_bt(desc.center);
    float slope = finite(desc.slope_limit) ? std::clamp(desc.slope_limit, 0.0f, 180.0f) : 45.0f;
    // Compared with the y of a unit normal. The small margin lets a slope exactly at the limit
    // pass despite rounding: 45 degrees gives about 0.7071 - 0.0001 = 0.7070.
    c->slope_cos = std::cos(slope * static_cast<float>(SIMD_PI) / 180.0f) - 1e-4f;
    c->step_offset = finite(desc.step_offset) ? std::clamp(desc.step_offset, 0.0f, c->height) : 0.0f;
    c->skin = finite(desc.skin_width) ? std::max(desc.skin_width, 0.001f) : 0.08f;
    c->mask = desc.collision_mask;
    // Only the radius grows by the skin; the straight part keeps its length. With radius 0.5,
    // height 2 and skin 0.08, the swept capsule has radius 0.58, a straight part of 1 and a full
    // height of 2.16.
    c->sweep_shape = std::make_unique<btCapsuleShape>(c->radius + c->skin, c->height - 2 * c->radius);
    // Carries the sweep shape for contactTest in recover, so overlaps can be tested at trial
    // positions without moving the real body.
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
    // The id is fresh, so find can't return null. The character is attached only now, so the pose
    // set inside create_body went through the branch for plain bodies.
    find(id)->character = std::move(c);
    return id;
}

// Pushes the capsule out of overlaps, tries the move with stepping, and falls back to a move
// without it. A body that is unknown, disabled or no character returns None and keeps its last
// flags and velocity.
CollisionFlags BulletPhysicsWorld::move_character(CharacterId id, Vector3 motion, float dt) {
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
    // Kept so that a second attempt starts from the pushed-out position and doesn't have to
    // recover again.
    btVector3 recovered = center;
    CollisionFlags flags = CollisionFlags::None;
    if (!attempt_move(*b, center, to_bt(motion), true, flags)) {
        // The step went somewhere a step may not go: walk without stepping instead.
        center = recovered;
        flags = CollisionFlags::None;
        // The result can be ignored: attempt_move refuses only when it has lifted the capsule, and
        // without stepping the lift is 0.
        attempt_move(*b, center, to_bt(motion), false, flags);
    }
    t.setOrigin(center);
    b->object->setWorldTransform(t);
    world_.updateSingleAabb(b->object.get());
    // Stored only after both attempts, because attempt_move reads the previous move's flags to
    // tell whether the character was on the ground.
    c.flags = flags;
    // Measured from the position before recovery, so blocked motion doesn't count but a push-out
    // does. Covering 0.1 units in 0.02 s gives 5; a zero, negative or non-finite dt gives zero.
    c.velocity = dt > 0 && finite(dt) ? (center - start) / dt : btVector3(0, 0, 0);
    return flags;
}

// Tells how the last move ended; it doesn't probe the ground afresh.
bool BulletPhysicsWorld::is_grounded(CharacterId id) const {
    return has(collision_flags(id), CollisionFlags::Below);
}

CollisionFlags BulletPhysicsWorld::collision_flags(CharacterId id) const {
    const Body* b = find(id);
    return b && b->character ? b->character->flags : CollisionFlags::None;
}

Vector3 BulletPhysicsWorld::character_velocity(CharacterId id) const {
    const Body* b = find(id);
    return b && b->character ? from_bt(b->character->velocity) : Vector3{};
}

// Both transforms have identity rotation, since the capsule stays upright. The fraction is the
// share of the way from one end to the other, which slide uses to split the motion.
BulletPhysicsWorld::SweepHit BulletPhysicsWorld::sweep(const Body& b, const btVector3& from,
                                                       const btVector3& to) const {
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

// Each round cures only the deepest overlap, as pushing out of one body may change the others; a
// corner can take several rounds. A depth of 0.02 moves the centre by 0.021.
void BulletPhysicsWorld::recover(const Body& b, btVector3& center) {
    const Character& c = *b.character;
    for (int i = 0; i < recover_iterations; ++i) {
        c.probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
        PenetrationCallback cb(c.probe.get(), b.object.get(), c.mask);
        world_.contactTest(c.probe.get(), cb);
        if (cb.deepest > -penetration_tolerance) return;
        center += cb.push * (-cb.deepest + contact_offset);
    }
}

// Decides whether a contact can be stood on and gives the ground's height. The round bottom
// touches a step's edge with a tilted normal although the top is flat, so a steep contact gets a
// second look with a ray. When the answer is false, ground_y is the height of the contact.
bool BulletPhysicsWorld::walkable(const Body& b, const btVector3& center, const btVector3& point,
                                  const btVector3& normal, btScalar& ground_y) const {
    const Character& c = *b.character;
    ground_y = point.y();
    if (normal.y() >= c.slope_cos) return true;
    btVector3 outward = point - center;
    outward.setY(0);
    // A contact straight under the centre has no outward direction; the tiny vector is then left
    // as it is and the ray goes almost straight through the contact.
    if (outward.length2() > btScalar(1e-12)) outward.normalize();
    btVector3 from = point + outward * ground_probe_nudge + btVector3(0, ground_probe_height, 0);
    btVector3 to = from - btVector3(0, 2 * ground_probe_height, 0);
    bullet::RayHit ray = nearest(from, to, character_filter(b.object.get(), c.mask));
    if (!ray.object || ray.normal.y() < c.slope_cos) return false;
    // The ray runs from 0.05 above the contact to 0.05 below it, so a fraction of 0.5 means ground
    // level with the contact.
    ground_y = from.lerp(to, ray.fraction).y();
    return true;
}

// Moves the centre along the motion, and at each contact turns what is left along the surface. The
// pass decides which flag is set and how a contact is treated; only the Down pass fills in
// landing, and its last contact wins.
void BulletPhysicsWorld::slide(const Body& b, btVector3& center, btVector3 motion, Pass pass,
                               CollisionFlags& flags, Landing& landing) const {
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
        // Stops at the contact and backs off a little along the normal, or the next sweep would
        // begin touching the surface.
        center += motion * fraction + normal * contact_offset;
        flags = flags | (pass == Pass::Up     ? CollisionFlags::Above
                         : pass == Pass::Side ? CollisionFlags::Sides
                                              : CollisionFlags::Below);
        if (pass == Pass::Up) return;
        if (pass == Pass::Down) {
            // Walkable ground ends the fall, so a character doesn't creep down gentle slopes. On
            // steep ground the loop goes on and the rest of the fall slides downhill.
            landing.ground = walkable(b, center, hit.point, normal, landing.ground_y);
            landing.steep = !landing.ground;
            if (landing.ground) return;
        }
        // A walkable slope keeps its full normal, so sideways motion is turned uphill along it.
        if (pass == Pass::Side && normal.y() < c.slope_cos) {
            // Walls, steep ground and ceilings block sideways motion without lifting it.
            normal.setY(0);
            if (normal.length2() < btScalar(1e-8)) return;
            normal.normalize();
        }
        // Takes away the part that points into the surface. Motion (1,0,0) stopped at 0.25 by a
        // wall with normal (-0.707,0,0.707) leaves (0.75,0,0), which becomes about
        // (0.375,0,0.375).
        btVector3 remaining = motion * (1 - fraction);
        remaining -= normal * remaining.dot(normal);
        if (i > 0 && remaining.dot(previous_normal) < 0) {
            // Wedged between two planes: only their crease is left.
            btVector3 crease = previous_normal.cross(normal);
            if (crease.length2() < btScalar(1e-8)) return;
            crease.normalize();
            remaining = crease * remaining.dot(crease);
        }
        // Never slides back against the motion asked for; without this the capsule could jitter in
        // a corner.
        if (remaining.dot(original) <= 0) return;
        previous_normal = normal;
        motion = remaining;
    }
}

// Moves up, then sideways, then down. Returns false when a step ended where it may not, leaving
// center and flags changed for the caller to reset; ground_y is written only on success.
bool BulletPhysicsWorld::attempt_move(Body& b, btVector3& center, const btVector3& motion, bool use_step,
                                      CollisionFlags& flags) const {
    Character& c = *b.character;
    btVector3 side(motion.x(), 0, motion.z());
    btScalar vertical = motion.y();
    // Stepping needs sideways motion and ground contact in the previous move, so a character in
    // the air isn't lifted onto ledges.
    bool walking = side.length2() > btScalar(1e-12) && has(c.flags, CollisionFlags::Below);
    btScalar lift = use_step && walking ? c.step_offset : 0;
    btScalar start_y = center.y();
    Landing landing;
    btScalar up = lift + std::max<btScalar>(vertical, 0);
    if (up > 0) slide(b, center, btVector3(0, up, 0), Pass::Up, flags, landing);
    btScalar risen = center.y() - start_y;
    slide(b, center, side, Pass::Side, flags, landing);
    // Takes back the height really gained, which a ceiling may have cut short, plus any fall asked
    // for. A lift of 0.3 with vertical motion -0.1 goes down 0.4. Height won on a slope in the
    // sideways pass isn't counted in risen.
    btScalar down = std::max<btScalar>(0, risen - vertical);
    landing = {};
    if (down > 0) slide(b, center, btVector3(0, -down, 0), Pass::Down, flags, landing);
    if (lift > 0) {
        bool climbed = center.y() > start_y + btScalar(1e-4);
        if (landing.steep && climbed) return false;
        // The round bottom can come to rest on an edge higher than the step allows, so the ground
        // itself is compared with the last ground stood on. From height 0 with a step of 0.3,
        // ground above 0.301 is refused.
        if (landing.ground && landing.ground_y > c.ground_y + c.step_offset + btScalar(1e-3)) return false;
    }
    if (landing.ground) c.ground_y = landing.ground_y;
    return true;
}

} // namespace tf::bullet
