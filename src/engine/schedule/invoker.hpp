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

#include <cstdint>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/object.hpp"

namespace tf {

class Component;

class Invoker {
public:
    void invoke(Component& c, std::string_view op, double now, double delay);
    void invoke_repeating(Component& c, std::string_view op, double now, double delay, double period);
    void cancel(const Component& c, std::string_view op);
    void cancel_all(const Component& c);
    bool is_invoking(const Component& c, std::string_view op) const;
    bool is_invoking(const Component& c) const;
    void run(double now);
    size_t pending() const { return live_; }

private:
    struct Call {
        Component* owner = nullptr;
        std::shared_ptr<LifeToken> life;
        std::string op;
        double due = 0;
        double period = -1; // < 0: once
        uint64_t seq = 0;
        uint32_t owner_pos = 0; // index in by_owner_[owner]
        bool live = false;
    };
    struct Entry {
        double due;
        uint64_t seq;
        uint32_t slot;
        bool operator>(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    uint32_t add(Component& c, std::string_view op, double due, double period);
    void release(uint32_t slot);

    std::vector<Call> calls_;
    std::vector<uint32_t> free_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue_;
    std::unordered_map<const Component*, std::vector<uint32_t>> by_owner_;
    uint64_t next_seq_ = 1;
    size_t live_ = 0;
};

} // namespace tf
