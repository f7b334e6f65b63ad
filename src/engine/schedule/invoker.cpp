#include "engine/schedule/invoker.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/engine.hpp"

namespace tf {

uint32_t Invoker::add(Component& c, std::string_view op, double due, double period) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(calls_.size());
        calls_.emplace_back();
    }
    Call& call = calls_[slot];
    call.owner = &c;
    call.life = c.life();
    call.op = std::string(op);
    call.due = due;
    call.period = period;
    call.seq = next_seq_++;
    call.live = true;
    queue_.push({due, call.seq, slot});
    auto& mine = by_owner_[&c];
    call.owner_pos = static_cast<uint32_t>(mine.size());
    mine.push_back(slot);
    ++live_;
    return slot;
}

void Invoker::release(uint32_t slot) {
    Call& call = calls_[slot];
    if (!call.live) return;
    call.live = false;
    auto it = by_owner_.find(call.owner);
    if (it != by_owner_.end()) {
        // Swap-remove: the last call of this owner takes the freed place.
        auto& v = it->second;
        uint32_t last = v.back();
        v[call.owner_pos] = last;
        calls_[last].owner_pos = call.owner_pos;
        v.pop_back();
        if (v.empty()) by_owner_.erase(it);
    }
    call.life.reset();
    call.op.clear();
    --live_;
    // The slot is reused once its queue entry has been popped (see run()).
}

void Invoker::invoke(Component& c, std::string_view op, double now, double delay) {
    add(c, op, now + std::max(0.0, delay), -1);
}

void Invoker::invoke_repeating(Component& c, std::string_view op, double now, double delay, double period) {
    add(c, op, now + std::max(0.0, delay), std::max(0.0, period));
}

void Invoker::cancel(const Component& c, std::string_view op) {
    auto it = by_owner_.find(&c);
    if (it == by_owner_.end()) return;
    std::vector<uint32_t> slots = it->second;
    for (uint32_t s : slots)
        if (calls_[s].op == op) release(s);
}

void Invoker::cancel_all(const Component& c) {
    auto it = by_owner_.find(&c);
    if (it == by_owner_.end()) return;
    std::vector<uint32_t> slots = it->second;
    for (uint32_t s : slots)
        release(s);
}

bool Invoker::is_invoking(const Component& c, std::string_view op) const {
    auto it = by_owner_.find(&c);
    if (it == by_owner_.end()) return false;
    for (uint32_t s : it->second)
        if (calls_[s].op == op) return true;
    return false;
}

bool Invoker::is_invoking(const Component& c) const {
    return by_owner_.count(&c) != 0;
}

void Invoker::run(double now) {
    const uint64_t phase_seq = next_seq_;
    std::vector<Entry> later;
    while (!queue_.empty() && queue_.top().due <= now) {
        Entry e = queue_.top();
        queue_.pop();
        Call& call = calls_[e.slot];
        if (!call.live || call.seq != e.seq) {
            // Cancelled (or the slot was reused by a newer call with its own entry).
            if (!call.live) free_.push_back(e.slot);
            continue;
        }
        if (e.seq >= phase_seq) {
            // Asked for during this phase: it runs in a later frame at the earliest.
            later.push_back(e);
            continue;
        }
        if (!call.life || !call.life->alive) {
            release(e.slot);
            free_.push_back(e.slot);
            continue;
        }
        Component* owner = call.owner;
        std::string op = call.op;
        bool repeating = call.period >= 0;
        if (repeating) {
            double next = call.due + call.period;
            if (next <= now) next = now + std::max(call.period, 1e-9);
            call.due = next;
            call.seq = next_seq_++;
            queue_.push({next, call.seq, e.slot});
        } else {
            release(e.slot);
            free_.push_back(e.slot);
        }
        if (!owner->game_object().active_in_hierarchy()) continue;
        const Operation* operation = owner->class_info().find_operation(op);
        if (!operation) {
            report_bad_data(owner->class_info().name + "." + op,
                            "delayed call of an operation the class does not have");
            continue;
        }
        Engine::current().guarded("delayed call", owner, [&] {
            OpResult r = operation->call(owner, Arg{});
            if (r.routine) owner->start_coroutine(std::move(*r.routine));
        });
    }
    for (const Entry& e : later)
        queue_.push(e);
}

} // namespace tf
