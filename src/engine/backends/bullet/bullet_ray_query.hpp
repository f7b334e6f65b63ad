#pragma once
// Ray queries over a Bullet tree broadphase, for the Bullet physics world.
//
//   RayFilter     which collision objects a ray sees (layer mask, triggers, one object left out, solid
//                 static and kinematic bodies only)
//   RayHit        object, fraction along the ray, unit normal facing the ray's origin
//   ExtraHits     shapes the caller tests itself, between the broadphase's two trees
//   nearest_hit   the nearest hit
//   all_hits      the nearest hit on every object the ray meets
//
// Boxes, spheres and capsules get exact analytic tests (Bullet's convex ray casts are off by
// centimetres on long rays, and some report a hit at the origin from inside a shape); meshes and hulls
// go through Bullet's own per-object test. Height fields are skipped: the world walks those itself
// (HeightGrid) through ExtraHits. A ray that starts inside a primitive does not hit it.

#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

namespace tf::bullet {

struct RayFilter {
    std::uint32_t layer_mask = 0xFFFFFFFFu; ///< against the broadphase group, 1 << layer
    bool hit_triggers = false;
    bool solid_static_only = false; ///< only static and kinematic bodies with contact response
    const btCollisionObject* ignore = nullptr;

    bool accepts(const btCollisionObject* object, int group) const {
        if ((static_cast<std::uint32_t>(group) & layer_mask) == 0 || object == ignore) return false;
        if (solid_static_only) return object->hasContactResponse() && object->isStaticOrKinematicObject();
        return hit_triggers || object->hasContactResponse();
    }
};

struct RayHit {
    const btCollisionObject* object = nullptr;
    btScalar fraction = 1;
    btVector3 normal{0, 1, 0};
};

/// Hits on shapes the broadphase walk leaves out (height fields). Asked once per ray, after the moving
/// bodies and before the still ones, with the nearest hit so far (object null when none); it replaces
/// that hit by a nearer one of its own, so that the walk through the still bodies stops there.
struct ExtraHits {
    virtual void nearer(RayHit& best) const = 0;

protected:
    ~ExtraHits() = default;
};

/// The nearest hit of from..to (object is null when there is none), `extra` included.
RayHit nearest_hit(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                   const RayFilter& filter, const ExtraHits* extra = nullptr);

/// Appends the nearest hit on each object along from..to, in no particular order.
void all_hits(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
              const RayFilter& filter, std::vector<RayHit>& out);

} // namespace tf::bullet
