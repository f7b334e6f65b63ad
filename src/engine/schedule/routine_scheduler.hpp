#pragma once
// Runs the coroutines of components.
//
//   start(owner, routine, name)  runs it at once up to its first wait; returns its id
//   stop(id) / stop_named(owner, name) / stop_all(owner)
//   is_running(id)               false once it ended or was stopped, also after its place is reused
//   run(time)                    the coroutine phase: resumes every routine whose wait is over
//
// At a time scale of 0 only real-time waits (and web requests) end. A routine awaiting another
// routine sleeps until the inner one ends and then resumes in the next coroutine phase (the frame
// after, when the inner one ended in this frame's phase). Stopping a routine stops the routine it
// awaits. A routine that throws is stopped and the error reported.
//
// Costs: ids carry a generation, so finding, stopping and asking about a routine are O(1); each
// owner's routines are chained, so stop_all(owner) costs only that owner's routines; a phase is one
// pass over the routines that wait on something that can end (not over those awaiting an inner
// routine) and allocates nothing. The engine calls stop_all(owner) before a component goes, so a
// routine never outlives its owner.

#include <coroutine>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/schedule/routine.hpp"

namespace tf {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    /// Runs `routine` up to its first wait; its id, or 0 when there is nothing to run. `name` is
    /// the operation it was started by ("" when started by value), for stop_named and error reports.
    uint64_t start(Component* owner, Routine routine, std::string_view name, const TimeState& time);
    void stop(uint64_t id);
    /// Stops the owner's routines started by that name (not the inner routines they await).
    void stop_named(const Component* owner, std::string_view name);
    void stop_all(const Component* owner);
    bool is_running(uint64_t id) const;
    void run(const TimeState& time);
    /// Routines running (inner ones included).
    size_t count() const { return live_; }
    void clear();

private:
    static constexpr uint32_t none = UINT32_MAX;
    struct Slot {
        Routine::Handle handle; ///< null while the place is free
        Component* owner = nullptr;
        uint32_t generation = 1; ///< raised each time the place is freed: old ids stop matching
        uint32_t name = 0;       ///< index in names_; 0 = started by value
        uint32_t parent = none;  ///< the routine awaiting this one
        uint32_t child = none;   ///< the routine this one awaits
        uint32_t prev = none;    ///< the owner's chain
        uint32_t next = none;    ///< the owner's chain; the free list while free
        bool dead = false;       ///< stopped while a routine runs; freed when it returns
        bool queued = false;     ///< has an entry in ready_
        bool blocked = false;    ///< awaits its child
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    uint32_t allocate(Component* owner, Routine::Handle handle, uint32_t name);
    void resume(uint32_t index, const TimeState& time);
    void start_child(uint32_t parent, Routine child, const TimeState& time);
    void arm(Routine::promise_type& p, const TimeState& time);
    bool ready(const Slot& s, const TimeState& time) const;
    void kill(uint32_t index);
    void release(uint32_t index);
    void release_doomed();
    void enqueue(uint32_t index);
    void link(uint32_t index);
    void unlink(uint32_t index);
    uint32_t intern(std::string_view name);
    /// The slot an id names, or nullptr when it ended (its place may hold another routine since).
    const Slot* find(uint64_t id) const;
    uint64_t id_of(uint32_t index) const;

    std::vector<Slot> slots_;
    uint32_t free_ = none;
    std::vector<uint64_t> ready_;   ///< ids of routines waiting on something that can end
    std::vector<uint32_t> doomed_;  ///< stopped while a routine ran
    std::vector<uint32_t> scratch_; ///< stop_named's matches
    std::unordered_map<const Component*, uint32_t> heads_; ///< owner -> first of its chain
    std::vector<std::string> names_;                       ///< names_[0] = ""
    std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> name_ids_;
    size_t live_ = 0;
    int running_ = 0;
};

} // namespace tf
