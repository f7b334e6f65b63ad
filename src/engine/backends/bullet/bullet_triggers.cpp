// Trigger overlaps: read from the contact manifolds after each step, compared with the last step's.
#include <algorithm>
#include <tuple>

#include "engine/backends/bullet/bullet_world.hpp"

namespace tf::bullet {
namespace {

// Leaves the user values out, so identity rests on the two ids alone.
bool same_pair(const TriggerPair& a, const TriggerPair& b) {
    return a.trigger == b.trigger && a.other == b.other;
}

} // namespace

// Rebuilds the current overlaps and merges them with the last call's to append events. Relies on
// previous_ being sorted and free of duplicates, as the swap at the end leaves it.
void BulletPhysicsWorld::update_triggers() {
    current_.clear();
    int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a->hasContactResponse() && b->hasContactResponse()) continue;
        // Objects with a negative user index are skipped before id_of and body_of are asked about
        // them.
        if (a->getUserIndex() < 0 || b->getUserIndex() < 0) continue;
        bool touching = false;
        // Bullet also keeps points that are slightly apart; only a negative distance is real
        // overlap.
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
    // Both unique and the merge need sorted input. A pair left in twice would report Stay and then
    // a false Enter.
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end(), same_pair), current_.end());

    auto event = [&](const TriggerPair& p, TriggerPhase phase) {
        events_.push_back({p.trigger, p.other, p.trigger_user, p.other_user, phase});
    };
    // With A, B before and B, C now, this gives Exit A, Stay B, Enter C. Exit uses the stored
    // record and looks up no body.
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

} // namespace tf::bullet
