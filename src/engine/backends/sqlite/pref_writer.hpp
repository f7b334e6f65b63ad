#pragma once
// A thread that makes preference writes durable while the frame goes on.
//
//   PrefWriter     hand_over() a frame's changes, drain() to wait for the disk; retries failures
//
// The main thread hands over each frame's changes and never waits on the disk. The thread merges
// everything handed over since its last attempt (later values win) and persists it as one batch,
// so frames reach the disk whole and in order: a crash leaves the state after some handed-over
// frame, never a mix and never an older one than the last batch that succeeded. A failed batch
// stays pending and is retried, merged with newer changes, every retry interval and at each drain().

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "engine/platform/pref_store.hpp"

namespace tf {

class PrefWriter {
public:
    /// Persists `changes` (distinct keys, sorted) all or none; false with `error` on failure. Runs
    /// on the writer thread only.
    using Persist = std::function<bool(std::span<const PrefEntry> changes, std::string& error)>;

    /// `where` names the store in log lines. `already_failing`: the store could not be written at
    /// start-up and said so; the first failed batch then logs nothing new.
    PrefWriter(std::string where, Persist persist, bool already_failing = false);
    /// Makes one last attempt at what is pending, logs what could not be saved, and stops.
    ~PrefWriter();
    PrefWriter(const PrefWriter&) = delete;
    PrefWriter& operator=(const PrefWriter&) = delete;

    /// Queues `changes` for the thread; takes a lock for a moment, never waits on the disk.
    void hand_over(std::span<const PrefEntry> changes);
    /// Waits until the thread has made an attempt at everything handed over so far (retrying a
    /// pending failure at once). True when all of it is durable and the last attempt at a batch
    /// succeeded.
    bool drain();
    /// True while the last attempt failed and its changes are pending.
    bool failing() const;
    /// How long a failed batch waits before the next attempt (default 1 s); drain() does not wait.
    void set_retry_interval(std::chrono::milliseconds interval);

private:
    void run();

    const std::string where_;
    const Persist persist_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;                           // the thread: new changes, a drain or the stop
    std::condition_variable attempted_;                      // drain(): an attempt finished
    std::map<std::string, PrefValue, std::less<>> incoming_; // handed over, not yet taken
    std::uint64_t drains_requested_ = 0;
    std::uint64_t drains_served_ = 0;
    bool failing_ = false;
    bool stop_ = false;
    std::chrono::milliseconds retry_interval_{1000};

    std::thread thread_; // last: starts once everything above is set up
};

} // namespace tf
