/*
 * Runs operations on components by name once their time comes, either once or repeatedly. Each
 * call sits in a reusable slot of calls_, which is linked into its owner's list for cancelling and
 * placed in a binary heap ordered by due time. run() takes the due calls either one at a time from
 * the top or as a sorted batch. Calls that must wait for a later run are set aside in held_ and
 * put back at the end. Callbacks may add or cancel calls at any point, so the heap is kept sound
 * before each one.
 */
#include "engine/schedule/invoker.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/registry.hpp"

namespace tf {

Invoker::Invoker() {
    // Takes up id 0, so intern() hands out ids from 1.
    names_.emplace_back();
}

// ---- names --------------------------------------------------------------------------------------

uint32_t Invoker::intern(std::string_view name) {
    if (auto it = name_ids_.find(name); it != name_ids_.end()) return it->second;
    const auto id = static_cast<uint32_t>(names_.size());
    names_.emplace_back(name);
    name_ids_.emplace(names_.back(), id);
    return id;
}

// Only looks up, so asking about or cancelling a name that was never used does not grow the table.
uint32_t Invoker::name_id(std::string_view name) const {
    auto it = name_ids_.find(name);
    return it == name_ids_.end() ? none : it->second;
}

// ---- the heap -----------------------------------------------------------------------------------

bool Invoker::before(uint32_t a, uint32_t b) const {
    const Call& x = calls_[a];
    const Call& y = calls_[b];
    // Equal due times fall back to seq, so calls due together run in the order they were
    // scheduled.
    return x.due != y.due ? x.due < y.due : x.seq < y.seq;
}

// Writes both directions of the link. release() finds a call's heap entry through heap_pos, so a
// slot moved without updating it would remove the wrong entry.
void Invoker::place(uint32_t pos, uint32_t slot) {
    heap_[pos] = slot;
    calls_[slot].heap_pos = pos;
}

void Invoker::sift_up(uint32_t pos) {
    // The slot is held aside while later parents move down, then written once at the end. The
    // parent of positions 5 and 6 is 2.
    const uint32_t slot = heap_[pos];
    while (pos > 0) {
        const uint32_t up = (pos - 1) / 2;
        if (!before(slot, heap_[up])) break;
        place(pos, heap_[up]);
        pos = up;
    }
    place(pos, slot);
}

void Invoker::sift_down(uint32_t pos) {
    const uint32_t slot = heap_[pos];
    const auto n = static_cast<uint32_t>(heap_.size());
    for (;;) {
        uint32_t child = 2 * pos + 1;
        if (child >= n) break;
        // Takes the earlier of the two children; lifting the later one would put it above a
        // sibling that is due first.
        if (child + 1 < n && before(heap_[child + 1], heap_[child])) ++child;
        if (!before(heap_[child], slot)) break;
        place(pos, heap_[child]);
        pos = child;
    }
    place(pos, slot);
}

void Invoker::heap_push(uint32_t slot) {
    heap_.push_back(slot);
    sift_up(static_cast<uint32_t>(heap_.size() - 1));
}

void Invoker::heap_remove(uint32_t pos) {
    const uint32_t last = heap_.back();
    heap_.pop_back();
    // The removed entry was itself the last, so there is no gap to fill.
    if (pos == heap_.size()) return;
    place(pos, last);
    // The entry filling the gap may come from another branch, so it can be due before its new
    // parent as well as after its new children.
    if (pos > 0 && before(last, heap_[(pos - 1) / 2]))
        sift_up(pos);
    else
        sift_down(pos);
}

// ---- calls --------------------------------------------------------------------------------------

void Invoker::add(Component& c, std::string_view op, double due, double period) {
    uint32_t slot;
    if (free_ != none) {
        slot = free_;
        // Free slots are chained through next, the same field that links an owner's calls while a
        // slot is in use.
        free_ = calls_[slot].next;
    } else {
        slot = static_cast<uint32_t>(calls_.size());
        calls_.emplace_back();
    }
    Call& call = calls_[slot];
    call.owner = &c;
    call.name = intern(op);
    // Looked up when the call is asked for. A missing operation is still queued and is reported
    // when it comes due.
    call.operation = c.class_info().find_operation(op);
    call.due = due;
    call.period = period;
    // Also identifies this use of the slot, so run() can tell a reused slot from the call it
    // remembered.
    call.seq = next_seq_++;
    call.live = true;
    call.prev = none;
    call.next = c.invoke_head_;
    if (call.next != none) calls_[call.next].prev = slot;
    c.invoke_head_ = slot;
    heap_push(slot);
    ++live_;
}

void Invoker::release(uint32_t slot) {
    Call& call = calls_[slot];
    if (!call.live) return;
    call.live = false;
    // A held call is already off the heap and has no position to remove.
    if (call.heap_pos != held) heap_remove(call.heap_pos);
    call.heap_pos = none;
    if (call.prev != none)
        calls_[call.prev].next = call.next;
    else
        call.owner->invoke_head_ = call.next;
    if (call.next != none) calls_[call.next].prev = call.prev;
    call.owner = nullptr;
    call.operation = nullptr;
    call.prev = none;
    call.next = free_;
    free_ = slot;
    --live_;
}

void Invoker::invoke(Component& c, std::string_view op, double now, double delay) {
    // The negative period marks a one-time call, while invoke_repeating() clamps to 0 or more, so
    // a period of 0 still repeats. A negative delay counts as none.
    add(c, op, now + std::max(0.0, delay), -1);
}

void Invoker::invoke_repeating(Component& c, std::string_view op, double now, double delay, double period) {
    add(c, op, now + std::max(0.0, delay), std::max(0.0, period));
}

void Invoker::cancel(const Component& c, std::string_view op) {
    const uint32_t name = name_id(op);
    if (name == none) return;
    // The next link is read before release(), which reuses that field for the free list.
    for (uint32_t s = c.invoke_head_; s != none;) {
        const uint32_t next = calls_[s].next; // release() only unlinks s
        if (calls_[s].name == name) release(s);
        s = next;
    }
}

void Invoker::cancel_all(const Component& c) {
    while (c.invoke_head_ != none)
        release(c.invoke_head_);
}

bool Invoker::is_invoking(const Component& c, std::string_view op) const {
    const uint32_t name = name_id(op);
    if (name == none) return false;
    for (uint32_t s = c.invoke_head_; s != none; s = calls_[s].next)
        if (calls_[s].name == name) return true;
    return false;
}

bool Invoker::is_invoking(const Component& c) const {
    return c.invoke_head_ != none;
}

void Invoker::rebuild_heap() {
    // std's heaps keep the greatest first and lay out children at 2i + 1 and 2i + 2, as ours do.
    std::make_heap(heap_.begin(), heap_.end(), [this](uint32_t a, uint32_t b) { return before(b, a); });
    // make_heap moves slots without going through place(), so the positions are written afresh.
    for (uint32_t pos = 0; pos < heap_.size(); ++pos)
        calls_[heap_[pos]].heap_pos = pos;
}

void Invoker::collect_due(double now) {
    due_.clear();
    if (heap_.empty() || calls_[heap_[0]].due > now) return;
    // The due calls form a subtree from the root: a parent is never due later than its children.
    // Walked level by level, the heap is read front to back.
    walk_.assign(1, 0);
    const auto n = static_cast<uint32_t>(heap_.size());
    // With due times 1, 3, 2, 9, 4, 5 in heap order and now at 3, the first three are collected
    // and the other three stop the walk. The result is in heap order, not in order of time.
    for (size_t i = 0; i < walk_.size(); ++i) {
        const uint32_t pos = walk_[i];
        const Call& call = calls_[heap_[pos]];
        if (call.due > now) continue;
        due_.push_back({call.due, call.seq, heap_[pos]});
        if (2 * pos + 1 < n) walk_.push_back(2 * pos + 1);
        if (2 * pos + 2 < n) walk_.push_back(2 * pos + 2);
    }
}

void Invoker::run_call(uint32_t slot, double now, bool at_top) {
    Call& call = calls_[slot];
    Component* owner = call.owner;
    if (!owner->alive()) {
        release(slot);
        return;
    }
    // Copied out because release() clears the operation, and a callback that adds calls may move
    // calls_ and leave the reference dangling.
    const uint32_t name = call.name;
    const Operation* operation = call.operation;
    if (call.period >= 0) {
        // Counting from the due time keeps a steady beat: due at 1.0 with period 0.5, a run at 1.2
        // gives 1.5. A run at 1.7 has already passed 1.5, so the missed beat is dropped and the
        // next is 2.2.
        double next = call.due + call.period;
        if (next <= now) next = now + std::max(call.period, 1e-9);
        call.due = next;
        call.seq = next_seq_++;
        // The due time only grew, so an entry at the top can only move down. In a batch the slot
        // is off the heap and waits in held_.
        if (at_top)
            sift_down(0);
        else
            held_.push_back({slot, call.seq});
    } else {
        release(slot);
    }
    // Checked after rescheduling: on an inactive object a repeating call keeps its beat, while a
    // one-time call is already released and is lost.
    if (!owner->game_object().active_in_hierarchy()) return;
    if (!operation) {
        report_bad_data(owner->class_info().name + "." + names_[name],
                        "delayed call of an operation the class does not have");
        return;
    }
    Engine::current().guarded("delayed call", owner, [&] {
        OpResult r = operation->call(owner, Arg{});
        // An operation that returns a routine has it started as a coroutine on the owner.
        if (r.routine) owner->start_coroutine(std::move(*r.routine));
    });
}

void Invoker::run_one_by_one(double now, uint64_t phase_seq) {
    while (!heap_.empty() && calls_[heap_[0]].due <= now) {
        const uint32_t slot = heap_[0];
        Call& call = calls_[slot];
        if (call.seq >= phase_seq) {
            // Asked for during this phase: it runs in a later frame at the earliest.
            heap_remove(0);
            call.heap_pos = held;
            held_.push_back({slot, call.seq});
            continue;
        }
        run_call(slot, now, true);
    }
}

void Invoker::run_batch(double now) {
    // Off the heap together: what stays is rebuilt in one pass before any call runs, so calls asked
    // for or cancelled from inside the callbacks find a sound heap.
    for (const Due& d : due_)
        calls_[d.slot].heap_pos = held;
    size_t kept = 0;
    for (uint32_t slot : heap_)
        if (calls_[slot].heap_pos != held) heap_[kept++] = slot;
    heap_.resize(kept);
    rebuild_heap();
    // No test against the phase is needed here: due_ was fixed before the first callback, so newly
    // asked calls just wait in the heap.
    std::sort(due_.begin(), due_.end(),
              [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (const Due& d : due_) {
        const Call& call = calls_[d.slot];
        // Cancelled by an earlier callback of this phase (its slot may serve a newer call by now).
        if (!call.live || call.seq != d.seq || call.heap_pos != held) continue;
        run_call(d.slot, now, false);
    }
}

void Invoker::run(double now) {
    // Calls asked for or rescheduled from here on get this seq or a higher one.
    const uint64_t phase_seq = next_seq_;
    held_.clear();
    collect_due(now);
    // Separate removals cost a sift each, while a batch pays for one pass over the heap, so it
    // needs enough calls and at least a quarter of the heap: 250 due out of 1000 meets the second
    // test.
    if (due_.size() >= batch_from && due_.size() * 4 >= heap_.size())
        run_batch(now);
    else
        run_one_by_one(now, phase_seq);
    bool any = false;
    for (const Held& h : held_) {
        Call& call = calls_[h.slot];
        // A callback may have cancelled the held call, and its slot may already serve another one.
        if (!call.live || call.seq != h.seq || call.heap_pos != held) continue;
        // A few calls are pushed singly; many are appended and put in order by one rebuild.
        if (held_.size() < batch_from) {
            heap_push(h.slot);
        } else {
            heap_.push_back(h.slot);
            any = true;
        }
    }
    if (any) rebuild_heap();
    held_.clear();
    due_.clear();
}

} // namespace tf
