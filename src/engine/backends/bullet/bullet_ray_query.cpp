#include "engine/backends/bullet/bullet_ray_query.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tf::bullet {
namespace {

/// Entry distance of the unit ray o + d t (box frame) into the box of half extents he, with the face's
/// normal; no hit from inside.
bool ray_box(const btVector3& o, const btVector3& d, const btVector3& he, btScalar max_t, btScalar& t,
             btVector3& normal) {
    if (std::fabs(o.x()) <= he.x() && std::fabs(o.y()) <= he.y() && std::fabs(o.z()) <= he.z()) return false;
    btScalar enter = -BT_LARGE_FLOAT, leave = max_t;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (o[i] < -he[i] || o[i] > he[i]) return false;
            continue;
        }
        btScalar a = (-he[i] - o[i]) / d[i], b = (he[i] - o[i]) / d[i];
        btScalar s = -1; // moving up the axis, the ray enters through the negative face
        if (a > b) {
            std::swap(a, b);
            s = 1;
        }
        if (a > enter) {
            enter = a;
            axis = i;
            side = s;
        }
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    if (axis < 0 || enter < 0) return false;
    t = enter;
    normal.setZero();
    normal[axis] = side;
    return true;
}

/// Entry distance of the unit ray o + d t into the sphere (c, r); no hit from inside. Uses the
/// ray's closest approach, which keeps its precision on long rays.
bool ray_sphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, btScalar max_t,
                btScalar& t) {
    btVector3 oc = c - o;
    if (oc.length2() <= r * r) return false;
    btScalar along = oc.dot(d);
    if (along < 0) return false;
    btScalar h2 = r * r - (oc - d * along).length2();
    if (h2 < 0) return false;
    t = along - btSqrt(h2);
    return t >= 0 && t <= max_t;
}

/// Entry into a capsule along local `axis` (radius r, half height hh of its middle part).
bool ray_capsule(const btVector3& o, const btVector3& d, int axis, btScalar r, btScalar hh, btScalar max_t,
                 btScalar& t, btVector3& normal) {
    btVector3 nearest(0, 0, 0);
    nearest[axis] = std::clamp(o[axis], -hh, hh);
    if ((o - nearest).length2() <= r * r) return false;
    bool found = false;
    btScalar best = max_t;
    // The side, as an infinite cylinder cut to the middle part.
    btVector3 op = o, dp = d;
    op[axis] = 0;
    dp[axis] = 0;
    btScalar dd = dp.length2();
    if (dd > btScalar(1e-12)) {
        btScalar mid = -op.dot(dp) / dd;
        btScalar h2 = r * r - (op + dp * mid).length2();
        if (h2 >= 0) {
            btScalar s = mid - btSqrt(h2 / dd);
            btScalar height = o[axis] + d[axis] * s;
            if (s >= 0 && s <= best && std::fabs(height) <= hh) {
                best = s;
                normal = (op + dp * s) / r;
                found = true;
            }
        }
    }
    // The caps.
    for (btScalar end : {-hh, hh}) {
        btVector3 c(0, 0, 0);
        c[axis] = end;
        btScalar s;
        if (ray_sphere(o, d, c, r, best, s) && (!found || s < best)) {
            best = s;
            normal = (o + d * s - c) / r;
            found = true;
        }
    }
    t = best;
    return found;
}

/// Where the ray enters the box mins..maxs within 0..max_t (the entry is 0 from inside); false when it
/// misses. `inv` holds the direction's reciprocals, a huge finite value for a zero component.
inline bool ray_enters(const btVector3& o, const btVector3& inv, const btVector3& mins, const btVector3& maxs,
                       btScalar max_t, btScalar& enter) {
    btScalar lo = 0, hi = max_t;
    for (int i = 0; i < 3; ++i) {
        btScalar a = (mins[i] - o[i]) * inv[i], b = (maxs[i] - o[i]) * inv[i];
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    }
    enter = lo;
    return lo <= hi;
}

/// The broadphase tree's nodes still waiting in a walk; kept per thread so that a steady run of rays
/// allocates nothing.
std::vector<std::pair<const btDbvtNode*, btScalar>>& walk_stack() {
    thread_local std::vector<std::pair<const btDbvtNode*, btScalar>> stack;
    return stack;
}

/// Walks the broadphase trees along the ray and tests each accepted object. A nearest-hit walk visits
/// the nearer child first and leaves out every node that starts beyond the nearest hit found so far;
/// Bullet's own tree walk keeps the whole ray to the end and so visits every proxy along it.
struct RayWalk {
    RayWalk(const btVector3& from_, const btVector3& to_, const RayFilter& filter_, std::vector<RayHit>* all_)
        : from(from_), to(to_), filter(filter_), all(all_) {
        dir = to - from;
        length = dir.length();
        dir /= length;
        for (int i = 0; i < 3; ++i)
            inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    }

    /// How far along the ray a hit still counts.
    btScalar limit() const { return all || !nearest.object ? length : nearest.fraction * length; }

    void walk(const btDbvt& tree) {
        if (!tree.m_root) return;
        auto& stack = walk_stack();
        stack.clear();
        btScalar enter;
        if (!ray_enters(from, inverse, tree.m_root->volume.Mins(), tree.m_root->volume.Maxs(), length, enter))
            return;
        stack.emplace_back(tree.m_root, enter);
        while (!stack.empty()) {
            auto [node, entry] = stack.back();
            stack.pop_back();
            if (entry > limit()) continue;
            if (node->isleaf()) {
                process(static_cast<const btBroadphaseProxy*>(node->data));
                continue;
            }
            btScalar max_t = limit(), e0, e1;
            const btDbvtNode* a = node->childs[0];
            const btDbvtNode* b = node->childs[1];
            bool in_a = ray_enters(from, inverse, a->volume.Mins(), a->volume.Maxs(), max_t, e0);
            bool in_b = ray_enters(from, inverse, b->volume.Mins(), b->volume.Maxs(), max_t, e1);
            if (in_a && in_b) {
                // The nearer child on top, visited first.
                if (e0 < e1) {
                    stack.emplace_back(b, e1);
                    stack.emplace_back(a, e0);
                } else {
                    stack.emplace_back(a, e0);
                    stack.emplace_back(b, e1);
                }
            } else if (in_a) {
                stack.emplace_back(a, e0);
            } else if (in_b) {
                stack.emplace_back(b, e1);
            }
        }
    }

    void process(const btBroadphaseProxy* proxy) {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.accepts(object, proxy->m_collisionFilterGroup)) return;
        btScalar t;
        btVector3 normal(0, 0, 0);
        if (!test(object, limit(), t, normal)) return;
        RayHit hit{object, t / length, normal};
        if (all)
            all->push_back(hit);
        else if (hit.fraction < nearest.fraction || !nearest.object)
            nearest = hit;
    }

    bool test(const btCollisionObject* object, btScalar limit, btScalar& t, btVector3& normal) const {
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& frame = object->getWorldTransform();
        switch (shape->getShapeType()) {
        case TERRAIN_SHAPE_PROXYTYPE:
            return false; // walked by the world itself
        case BOX_SHAPE_PROXYTYPE: {
            auto* box = static_cast<const btBoxShape*>(shape);
            btVector3 n(0, 0, 0);
            if (!ray_box(frame.invXform(from), frame.getBasis().transpose() * dir,
                         box->getHalfExtentsWithMargin(), limit, t, n))
                return false;
            normal = frame.getBasis() * n;
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            auto* sphere = static_cast<const btSphereShape*>(shape);
            if (!ray_sphere(from, dir, frame.getOrigin(), sphere->getRadius(), limit, t)) return false;
            normal = (from + dir * t - frame.getOrigin()).normalized();
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* capsule = static_cast<const btCapsuleShape*>(shape);
            btVector3 n(0, 0, 0);
            if (!ray_capsule(frame.invXform(from), frame.getBasis().transpose() * dir, capsule->getUpAxis(),
                             capsule->getRadius(), capsule->getHalfHeight(), limit, t, n))
                return false;
            normal = frame.getBasis() * n;
            return true;
        }
        default: {
            // Meshes and hulls: Bullet's own test of this one object, limited to what is still nearer.
            btCollisionWorld::ClosestRayResultCallback one(from, to);
            one.m_closestHitFraction = limit / length;
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to),
                                            const_cast<btCollisionObject*>(object), shape, frame, one);
            if (!one.hasHit() || one.m_closestHitFraction <= 0) return false;
            t = one.m_closestHitFraction * length;
            normal = one.m_hitNormalWorld.normalized();
            return true;
        }
        }
    }

    btVector3 from, to, dir, inverse;
    btScalar length;
    const RayFilter& filter;
    std::vector<RayHit>* all;
    RayHit nearest;
};

} // namespace

RayHit nearest_hit(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                   const RayFilter& filter, const ExtraHits* extra) {
    if ((to - from).length2() < btScalar(1e-18)) return {};
    RayWalk walk(from, to, filter, nullptr);
    // The moving bodies first (few, and often what a ray is aimed at), then the caller's own shapes (the
    // ground), then the still scenery, the largest tree, cut at the nearest of those.
    walk.walk(broadphase.m_sets[0]);
    if (extra) extra->nearer(walk.nearest);
    walk.walk(broadphase.m_sets[1]);
    return walk.nearest;
}

void all_hits(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
              const RayFilter& filter, std::vector<RayHit>& out) {
    if ((to - from).length2() < btScalar(1e-18)) return;
    RayWalk walk(from, to, filter, &out);
    walk.walk(broadphase.m_sets[0]);
    walk.walk(broadphase.m_sets[1]);
}

} // namespace tf::bullet
