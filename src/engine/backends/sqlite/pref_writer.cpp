/*
 * Carries preference changes from the caller to a background thread through a map guarded by one
 * mutex, which is released while the disk is written. The thread moves them on into a map of its
 * own and clears that only once persist_ succeeds. drain() takes a numbered ticket and sleeps
 * until the loop has served it. The destructor joins the thread, so it can last as long as a final
 * write.
 */
#include "engine/backends/sqlite/pref_writer.hpp"

#include <vector>

#include "engine/core/log.hpp"

namespace tf {

PrefWriter::PrefWriter(std::string where, Persist persist, bool already_failing)
    : where_(std::move(where)), persist_(std::move(persist)), failing_(already_failing),
      thread_([this] { run(); }) {}

PrefWriter::~PrefWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void PrefWriter::hand_over(std::span<const PrefEntry> changes) {
    if (changes.empty()) return;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, value] : changes) {
            auto it = incoming_.find(key);
            if (it == incoming_.end())
                incoming_.emplace(key, value);
            else
                it->second = value;
        }
    }
    wake_.notify_one();
}

bool PrefWriter::drain() {
    std::unique_lock lock(mutex_);
    // With 4 requested and 4 served this takes ticket 5, which wakes the thread even when nothing
    // is pending. An attempt already running noted 4, so only the next pass releases this caller.
    const std::uint64_t ticket = ++drains_requested_;
    wake_.notify_one();
    attempted_.wait(lock, [&] { return drains_served_ >= ticket; });
    return !failing_;
}

bool PrefWriter::failing() const {
    std::lock_guard lock(mutex_);
    return failing_;
}

void PrefWriter::set_retry_interval(std::chrono::milliseconds interval) {
    // A retry wait already under way keeps the old interval.
    std::lock_guard lock(mutex_);
    retry_interval_ = interval;
}

void PrefWriter::run() {
    // Owned by this thread: what was taken from incoming_ and is not durable yet.
    std::map<std::string, PrefValue, std::less<>> pending;
    std::vector<PrefEntry> batch;
    std::unique_lock lock(mutex_);
    for (;;) {
        auto asked = [&] { return stop_ || drains_requested_ > drains_served_; };
        if (failing_ && !pending.empty()) {
            // New changes join the pending batch at the next retry instead of hammering the disk.
            wake_.wait_for(lock, retry_interval_, asked);
        } else {
            wake_.wait(lock, [&] { return asked() || !incoming_.empty(); });
        }
        const bool stopping = stop_;
        // Read under the same lock that empties incoming_, so every drain counted here has its
        // changes in this batch.
        const std::uint64_t serving = drains_requested_;
        for (auto& [key, value] : incoming_)
            pending.insert_or_assign(key, std::move(value));
        incoming_.clear();
        lock.unlock();

        bool ok = true;
        std::string error;
        const bool attempted = !pending.empty();
        if (attempted) {
            batch.assign(pending.begin(), pending.end());
            ok = persist_(batch, error);
            if (ok) pending.clear();
        }

        lock.lock();
        if (!ok && !failing_) {
            log_error("preference store: saving {} changed key(s) to {} failed ({}); playing on with them in "
                      "memory and saving again when the disk allows",
                      pending.size(), where_, error);
        } else if (ok && failing_ && attempted) {
            log_info("preference store: saving to {} works again", where_);
        }
        // A pass with nothing to write proves nothing about the disk, so it leaves the flag alone.
        if (attempted) failing_ = !ok;
        batch.clear();
        drains_served_ = serving;
        attempted_.notify_all();
        // Tests the copy taken before the write: a stop that arrives during it gets one more pass,
        // which picks up late changes.
        if (stopping) {
            if (!ok) {
                log_error("preference store: {} changed key(s) could not be saved to {} before the game "
                          "ended ({})",
                          pending.size(), where_, error);
            }
            return;
        }
    }
}

} // namespace tf
