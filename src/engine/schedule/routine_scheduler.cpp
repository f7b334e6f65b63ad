#include "engine/schedule/routine_scheduler.hpp"

#include <algorithm>

#include "engine/scene/component.hpp"
#include "engine/scene/engine.hpp"

namespace tf {

RoutineScheduler::~RoutineScheduler() {
    clear();
}

void RoutineScheduler::clear() {
    for (Slot& s : slots_)
        if (s.handle) s.handle.destroy();
    slots_.clear();
}

uint64_t RoutineScheduler::start(Component* owner, Routine routine, std::string name, const TimeState& time) {
    if (!routine.valid() || routine.done()) return 0;
    Slot s;
    s.handle = routine.release();
    s.owner = owner;
    s.life = owner ? owner->life() : nullptr;
    s.name = std::move(name);
    s.id = next_id_++;
    uint64_t id = s.id;
    slots_.push_back(std::move(s));
    resume(slots_.size() - 1, time);
    return id;
}

RoutineScheduler::Slot* RoutineScheduler::find(uint64_t id) {
    for (Slot& s : slots_)
        if (s.id == id && !s.dead) return &s;
    return nullptr;
}

void RoutineScheduler::kill(Slot& s) {
    if (s.dead) return;
    s.dead = true;
    // Children die with the routine that waits for them.
    for (Slot& c : slots_)
        if (c.parent == s.id) kill(c);
    if (running_ == 0 && s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
}

void RoutineScheduler::stop(uint64_t id) {
    if (Slot* s = find(id)) kill(*s);
}

void RoutineScheduler::stop_named(const Component* owner, std::string_view name) {
    for (Slot& s : slots_)
        if (!s.dead && s.owner == owner && s.name == name && s.parent == 0) kill(s);
}

void RoutineScheduler::stop_all(const Component* owner) {
    for (Slot& s : slots_)
        if (!s.dead && s.owner == owner) kill(s);
}

bool RoutineScheduler::is_running(uint64_t id) const {
    for (const Slot& s : slots_)
        if (s.id == id) return !s.dead;
    return false;
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.dead; }));
}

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

bool RoutineScheduler::resume(size_t index, const TimeState& time) {
    Routine::Handle h = slots_[index].handle;
    ++running_;
    h.resume();
    --running_;
    // The vector may have grown while the routine ran: look the slot up again.
    Slot& s = slots_[index];
    auto& p = h.promise();
    if (p.error) {
        std::exception_ptr e = std::exchange(p.error, nullptr);
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            Engine::current().report_callback_error(("coroutine " + s.name).c_str(),
                                                    s.life && s.life->alive ? s.owner : nullptr, ex.what());
        }
        kill(s);
        return false;
    }
    if (h.done() || s.dead) {
        kill(s);
        return false;
    }
    arm(p, time);
    if (p.wait.kind == WaitKind::Child && p.wait.child) {
        std::unique_ptr<Routine> child = std::move(p.wait.child);
        uint64_t parent_id = s.id;
        Component* owner = s.owner;
        uint64_t child_id = start(owner, std::move(*child), "", time);
        if (Slot* c = find(child_id)) c->parent = parent_id;
        // Look the parent up again: start() may have moved the slots.
        if (Slot* parent = find(parent_id)) parent->handle.promise().wait.frame = child_id;
    }
    return true;
}

bool RoutineScheduler::ready(Slot& s, const TimeState& time) {
    const RoutineWait& w = s.handle.promise().wait;
    bool frozen = time.time_scale() == 0;
    switch (w.kind) {
    case WaitKind::None:
        return !frozen;
    case WaitKind::Seconds:
        return !frozen && time.time_as_double() >= w.amount;
    case WaitKind::RealSeconds:
        return time.real_time_since_startup() >= w.amount;
    case WaitKind::NextFrame:
        return !frozen && static_cast<uint64_t>(time.frame_count()) > w.frame;
    case WaitKind::Until:
        return !frozen && (!w.predicate || w.predicate());
    case WaitKind::Poll:
        return !w.predicate || w.predicate();
    case WaitKind::Child:
        return !frozen && !is_running(w.frame);
    }
    return false;
}

void RoutineScheduler::run(const TimeState& time) {
    size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
        if (slots_[i].dead) continue;
        if (!slots_[i].life || !slots_[i].life->alive) {
            kill(slots_[i]);
            continue;
        }
        bool go = false;
        try {
            go = ready(slots_[i], time);
        } catch (const std::exception& e) {
            Engine::current().report_callback_error("coroutine wait", slots_[i].owner, e.what());
            kill(slots_[i]);
            continue;
        }
        if (go) resume(i, time);
    }
    // Free what ended.
    for (Slot& s : slots_)
        if (s.dead && s.handle) {
            s.handle.destroy();
            s.handle = {};
        }
    std::erase_if(slots_, [](const Slot& s) { return s.dead; });
}

} // namespace tf
