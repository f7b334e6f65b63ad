#pragma once
// Runs the coroutines of components.
//
//   start(owner, routine, name)  runs it at once up to its first wait; returns its id
//   stop(id) / stop_named(owner, name) / stop_all(owner)
//   run(time)                    the coroutine phase: resumes every routine whose wait is over
//
// At a time scale of 0 only real-time waits (and web requests) end. A routine awaiting another
// routine resumes in the frame after the inner one finished. A routine that throws is stopped
// and the error reported.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/scene/object.hpp"
#include "engine/schedule/routine.hpp"

namespace tf {

class Component;

class RoutineScheduler {
public:
    ~RoutineScheduler();
    uint64_t start(Component* owner, Routine routine, std::string name, const TimeState& time);
    void stop(uint64_t id);
    void stop_named(const Component* owner, std::string_view name);
    void stop_all(const Component* owner);
    bool is_running(uint64_t id) const;
    void run(const TimeState& time);
    size_t count() const;
    void clear();

private:
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::shared_ptr<LifeToken> life;
        std::string name;
        uint64_t id = 0;
        uint64_t parent = 0; // the routine waiting for this one, if any
        bool dead = false;
    };
    /// Resumes a slot and arms its next wait; false when the routine has ended.
    bool resume(size_t index, const TimeState& time);
    void arm(Routine::promise_type& p, const TimeState& time);
    bool ready(Slot& s, const TimeState& time);
    void kill(Slot& s);
    Slot* find(uint64_t id);

    std::vector<Slot> slots_;
    uint64_t next_id_ = 1;
    int running_ = 0;
};

} // namespace tf
