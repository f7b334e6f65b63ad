/*
 * Drives component coroutines through a table of reusable slots. Starting a routine takes a slot,
 * chains it to its owner and resumes it at once; the wait it suspends on is then armed and its id
 * joins the ready list, which each phase tests and compacts. An awaited routine gets a slot of its
 * own, and its parent stays off that list until the inner one is killed. Normal ends, errors and
 * stops all go through the same kill step, which defers freeing while the running depth is above
 * zero.
 */
#include "engine/schedule/routine_scheduler.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/engine.hpp"

namespace tf {

RoutineScheduler::RoutineScheduler() {
    // Takes index 0 for the empty name, so real names start at 1 and an error report can index the
    // table for a nameless routine too.
    names_.emplace_back();
}

RoutineScheduler::~RoutineScheduler() {
    clear();
}

void RoutineScheduler::clear() {
    for (Slot& s : slots_)
        if (s.handle) s.handle.destroy();
    slots_.clear();
    ready_.clear();
    doomed_.clear();
    heads_.clear();
    free_ = none;
    live_ = 0;
}

// ---- places, ids, chains ------------------------------------------------------------------------

uint64_t RoutineScheduler::id_of(uint32_t index) const {
    // Generation in the high half, slot index plus one in the low half: slot 4 in generation 1
    // gives 0x100000005. The plus one keeps 0 from ever being an id, so it can mean "nothing
    // started".
    return (static_cast<uint64_t>(slots_[index].generation) << 32) | (index + 1u);
}

const RoutineScheduler::Slot* RoutineScheduler::find(uint64_t id) const {
    const uint64_t index = (id & 0xffffffffu) - 1u; // id 0 wraps to a huge index
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    if (s.generation != static_cast<uint32_t>(id >> 32) || !s.handle || s.dead) return nullptr;
    return &s;
}

uint32_t RoutineScheduler::intern(std::string_view name) {
    // The empty name is never put in the map, so stopping by "" finds nothing and leaves nameless
    // routines alone.
    if (name.empty()) return 0;
    if (auto it = name_ids_.find(name); it != name_ids_.end()) return it->second;
    const auto id = static_cast<uint32_t>(names_.size());
    names_.emplace_back(name);
    name_ids_.emplace(names_.back(), id);
    return id;
}

uint32_t RoutineScheduler::allocate(Component* owner, Routine::Handle handle, uint32_t name) {
    uint32_t index;
    if (free_ != none) {
        index = free_;
        free_ = slots_[index].next;
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // The generation is left as it is: release has already raised it, and resetting it here would
    // let ids of the previous occupant match again.
    Slot& s = slots_[index];
    s.handle = handle;
    s.owner = owner;
    s.name = name;
    s.parent = s.child = s.prev = s.next = none;
    s.dead = s.queued = s.blocked = false;
    link(index);
    ++live_;
    return index;
}

// Puts the slot at the front of its owner's chain, so the newest routine is the head.
void RoutineScheduler::link(uint32_t index) {
    Slot& s = slots_[index];
    auto [it, added] = heads_.try_emplace(s.owner, index);
    if (added) return;
    s.next = it->second;
    slots_[it->second].prev = index;
    it->second = index;
}

void RoutineScheduler::unlink(uint32_t index) {
    Slot& s = slots_[index];
    if (s.prev != none) {
        slots_[s.prev].next = s.next;
    } else {
        // No predecessor means this is the head, so the map must move to the next slot or drop the
        // owner. The lookup needs the slot's owner, hence unlinking comes before release clears
        // it.
        auto it = heads_.find(s.owner);
        if (s.next != none)
            it->second = s.next;
        else
            heads_.erase(it);
    }
    if (s.next != none) slots_[s.next].prev = s.prev;
    s.prev = s.next = none;
}

void RoutineScheduler::enqueue(uint32_t index) {
    Slot& s = slots_[index];
    if (s.queued) return;
    s.queued = true;
    ready_.push_back(id_of(index));
}

// ---- starting and stopping ------------------------------------------------------------------------

uint64_t RoutineScheduler::start(Component* owner, Routine routine, std::string_view name,
                                 const TimeState& time) {
    if (!routine.valid() || routine.done()) return 0;
    const uint32_t index = allocate(owner, routine.release(), intern(name));
    // Taken before the first resume, which may finish the routine and free the slot. The caller
    // then holds an id whose generation no longer matches, and it reads as not running.
    const uint64_t id = id_of(index);
    resume(index, time);
    return id;
}

void RoutineScheduler::start_child(uint32_t parent, Routine child, const TimeState& time) {
    if (!child.valid() || child.done()) {
        enqueue(parent); // nothing to await: the parent goes on in the next phase
        return;
    }
    const uint32_t index = allocate(slots_[parent].owner, child.release(), 0);
    // Both links and the blocked mark must stand before the child runs: it may finish without
    // waiting, and its kill then finds the parent through them and unblocks it.
    slots_[index].parent = parent;
    slots_[parent].child = index;
    slots_[parent].blocked = true;
    resume(index, time);
}

void RoutineScheduler::kill(uint32_t index) {
    Slot& s = slots_[index];
    if (s.dead || !s.handle) return;
    // Marked before the child is killed, so the child sees a dead parent and does not wake it, and
    // a second kill of the same slot returns early.
    s.dead = true;
    --live_;
    unlink(index);
    if (s.child != none) kill(s.child); // the inner routine dies with the one awaiting it
    // Looked up again because killing the child can destroy its frame, whose locals may call back
    // and make the slot table grow.
    Slot& me = slots_[index];
    if (me.parent != none) {
        Slot& p = slots_[me.parent];
        p.child = none;
        if (!p.dead) {
            p.blocked = false;
            enqueue(me.parent); // the inner routine ended: wake the one awaiting it
        }
        me.parent = none;
    }
    // A coroutine frame may be on the stack (a routine stopping itself or the routine that
    // started it): free frames only once no routine runs.
    if (running_ == 0)
        release(index);
    else
        doomed_.push_back(index);
}

void RoutineScheduler::release(uint32_t index) {
    Slot& s = slots_[index];
    Routine::Handle h = s.handle;
    s.handle = {};
    s.owner = nullptr;
    s.name = 0;
    s.dead = false;
    s.queued = false; // a stale entry in ready_ no longer matches the generation
    s.blocked = false;
    s.child = s.parent = s.prev = none;
    ++s.generation;
    s.next = free_;
    free_ = index;
    if (h) h.destroy(); // last: the frame's locals may call back into the scheduler
}

void RoutineScheduler::release_doomed() {
    while (!doomed_.empty()) {
        const uint32_t index = doomed_.back();
        // Off the list before release, since destroying a frame can re-enter the scheduler.
        doomed_.pop_back();
        release(index);
    }
}

void RoutineScheduler::stop(uint64_t id) {
    if (find(id)) kill(static_cast<uint32_t>((id & 0xffffffffu) - 1u));
}

void RoutineScheduler::stop_named(const Component* owner, std::string_view name) {
    auto n = name_ids_.find(name);
    auto head = heads_.find(owner);
    if (n == name_ids_.end() || head == heads_.end()) return;
    // Matches are gathered first because kill unlinks a slot and clears the link the walk would
    // follow.
    scratch_.clear();
    for (uint32_t i = head->second; i != none; i = slots_[i].next)
        if (slots_[i].name == n->second && slots_[i].parent == none) scratch_.push_back(i);
    for (uint32_t i : scratch_)
        kill(i);
}

void RoutineScheduler::stop_all(const Component* owner) {
    // Each kill takes at least the head off the owner's chain.
    for (auto it = heads_.find(owner); it != heads_.end(); it = heads_.find(owner))
        kill(it->second);
}

bool RoutineScheduler::is_running(uint64_t id) const {
    return find(id) != nullptr;
}

// ---- the phase ----------------------------------------------------------------------------------

void RoutineScheduler::arm(Routine::promise_type& p, const TimeState& time) {
    RoutineWait& w = p.wait;
    if (w.armed) return;
    w.armed = true;
    switch (w.kind) {
    case WaitKind::Seconds:
        w.amount = time.time_as_double() + w.amount;
        break;
    case WaitKind::RealSeconds:
        w.amount = time.real_time_since_startup() + w.amount;
        break;
    case WaitKind::NextFrame:
        w.frame = static_cast<uint64_t>(time.frame_count());
        break;
    default:
        break;
    }
}

void RoutineScheduler::resume(uint32_t index, const TimeState& time) {
    const Routine::Handle h = slots_[index].handle;
    // A depth, not a flag: a routine may start another from its body, and frames are freed only
    // when the outermost resume has returned.
    ++running_;
    h.resume();
    --running_;
    auto& p = h.promise();
    if (p.error) {
        std::exception_ptr e = std::exchange(p.error, nullptr);
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            const Slot& s = slots_[index];
            Component* owner = s.owner && s.owner->alive() ? s.owner : nullptr;
            const std::string what = "coroutine " + names_[s.name];
            Engine::current().report_callback_error(what.c_str(), owner, ex.what());
        }
        kill(index);
    } else if (h.done() || slots_[index].dead) {
        kill(index);
    } else {
        arm(p, time);
        if (p.wait.kind == WaitKind::Child) {
            Routine child = p.wait.child ? std::move(*p.wait.child) : Routine();
            p.wait.child.reset();
            start_child(index, std::move(child), time);
        } else {
            enqueue(index);
        }
    }
    if (running_ == 0) release_doomed();
}

bool RoutineScheduler::ready(const Slot& s, const TimeState& time) const {
    const RoutineWait& w = s.handle.promise().wait;
    // Frozen game time holds back everything but real-time waits and polled requests; an Until
    // predicate is not even called.
    const bool frozen = time.time_scale() == 0;
    switch (w.kind) {
    case WaitKind::None:
        return !frozen;
    case WaitKind::Seconds:
        return !frozen && time.time_as_double() >= w.amount;
    case WaitKind::RealSeconds:
        return time.real_time_since_startup() >= w.amount;
    case WaitKind::NextFrame:
        // Strictly greater, so a wait asked for in frame 100 before that frame's phase holds until
        // 101.
        return !frozen && static_cast<uint64_t>(time.frame_count()) > w.frame;
    case WaitKind::Until:
        return !frozen && (!w.predicate || w.predicate());
    case WaitKind::Poll:
        return !w.predicate || w.predicate();
    case WaitKind::Child:
        return !frozen && !s.blocked; // queued again when the inner routine ended
    }
    return false;
}

void RoutineScheduler::run(const TimeState& time) {
    // One pass; entries added meanwhile (routines started or woken) wait for the next phase.
    const size_t n = ready_.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t id = ready_[i];
        const auto index = static_cast<uint32_t>((id & 0xffffffffu) - 1u);
        const auto generation = static_cast<uint32_t>(id >> 32);
        {
            Slot& s = slots_[index];
            if (s.generation != generation || !s.handle) continue; // freed
            if (!s.owner || !s.owner->alive()) {
                kill(index);
                continue;
            }
        }
        bool go = false;
        ++running_; // a predicate may stop routines, its own among them
        try {
            go = ready(slots_[index], time);
        } catch (const std::exception& e) {
            Engine::current().report_callback_error("coroutine wait", slots_[index].owner, e.what());
            // The depth is still raised, so this only dooms the slot; the release below frees it
            // and the generation test then skips it.
            kill(index);
        }
        --running_;
        release_doomed();
        if (slots_[index].generation != generation) continue; // stopped by the predicate
        if (!go) {
            ready_[kept++] = id;
            continue;
        }
        resume(index, time); // keeps its queued mark, so it is not added twice
        const Slot& s = slots_[index];
        if (s.generation != generation) continue; // ended
        // A child that finished at once has already cleared the mark, so the parent keeps its
        // entry. Otherwise the entry is dropped and the queued mark cleared, or the child's end
        // could not queue the parent again.
        if (s.blocked) {
            slots_[index].queued = false; // sleeps until its inner routine ends
            continue;
        }
        ready_[kept++] = id;
    }
    // Closes the gap between kept entries and those added during the pass: with 5 at the start, 3
    // kept and 2 added, positions 3 and 4 go and the new ones move down.
    ready_.erase(ready_.begin() + static_cast<std::ptrdiff_t>(kept),
                 ready_.begin() + static_cast<std::ptrdiff_t>(n));
}

} // namespace tf
