#pragma once
// Delayed and repeating calls of a component's operations by name, on game time.
//
//   invoke(c, op, delay)                      once, `delay` seconds from now
//   invoke_repeating(c, op, delay, period)    first after `delay`, then every `period`; a period
//                                             shorter than a frame runs once per frame
//   cancel(c, op) / cancel_all(c)             drops pending calls
//   is_invoking(c, op) / is_invoking(c)
//   run(now)                                  the delayed-call phase: calls due by `now` that were
//                                             pending when the phase began
//
// Calls of an inactive object are skipped (a one-shot call is spent, a repeating one goes on).
// With the time scale at 0 game time stands still, so nothing falls due.
//
// Costs: pending calls sit in an indexed heap, so a cancelled call leaves it and frees its place at
// once (O(log n)); when a frame finds many calls due at once (a crowd of creatures each repeating a
// call every frame) they leave the heap together, run in (due, order) from one sorted list and the
// heap is rebuilt in one pass, instead of one sift through the whole heap per call; each owner's
// calls are chained from the owner itself, so cancel, cancel_all and is_invoking cost only that
// owner's calls; operation names are interned and each call finds its operation when it is asked
// for, so a due call carries a number and a pointer, not a string to look up.
// The engine cancels a component's calls before it goes, so a call never outlives its owner.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tf {

class Component;
struct Operation;

class Invoker {
public:
    Invoker();
    void invoke(Component& c, std::string_view op, double now, double delay);
    void invoke_repeating(Component& c, std::string_view op, double now, double delay, double period);
    void cancel(const Component& c, std::string_view op);
    void cancel_all(const Component& c);
    bool is_invoking(const Component& c, std::string_view op) const;
    bool is_invoking(const Component& c) const;
    void run(double now);
    size_t pending() const { return live_; }

private:
    static constexpr uint32_t none = UINT32_MAX;
    static constexpr uint32_t held = UINT32_MAX - 1; ///< taken off the heap for this phase
    struct Call {
        Component* owner = nullptr;
        const Operation* operation = nullptr; ///< nullptr: the class has none of that name
        double due = 0;
        double period = -1; ///< < 0: once
        uint64_t seq = 0;   ///< order of calls due at the same time; renewed on each repeat
        uint32_t name = 0;  ///< index in names_
        uint32_t heap_pos = none;
        uint32_t prev = none; ///< the owner's chain
        uint32_t next = none; ///< the owner's chain; the free list while free
        bool live = false;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Held {
        uint32_t slot;
        uint64_t seq;
    };
    struct Due {
        double due;
        uint64_t seq;
        uint32_t slot;
    };
    /// Calls due at once from which the phase takes them off the heap together.
    static constexpr size_t batch_from = 64;

    void add(Component& c, std::string_view op, double due, double period);
    void release(uint32_t slot);
    uint32_t intern(std::string_view name);
    uint32_t name_id(std::string_view name) const; ///< none when never used
    bool before(uint32_t a, uint32_t b) const;
    void heap_push(uint32_t slot);
    void heap_remove(uint32_t pos);
    void sift_up(uint32_t pos);
    void sift_down(uint32_t pos);
    void place(uint32_t pos, uint32_t slot);
    void rebuild_heap();
    void collect_due(double now);
    /// Runs one due call taken off the heap (or still at its top when `at_top`): releases a spent
    /// one, reschedules a repeating one, then calls it.
    void run_call(uint32_t slot, double now, bool at_top);
    void run_one_by_one(double now, uint64_t phase_seq);
    void run_batch(double now);

    std::vector<Call> calls_;
    uint32_t free_ = none;
    std::vector<uint32_t> heap_; ///< slots, earliest (due, seq) first
    std::vector<Held> held_;     ///< asked for during the running phase, due no earlier than the next
    std::vector<Due> due_;       ///< the phase's due calls, found without disturbing the heap
    std::vector<uint32_t> walk_; ///< heap positions looked at while finding them
    std::vector<std::string> names_;
    std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> name_ids_;
    uint64_t next_seq_ = 1;
    size_t live_ = 0;
};

} // namespace tf
