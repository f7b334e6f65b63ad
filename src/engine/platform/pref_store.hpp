#pragma once
// The persistent preference store: save data as typed values under text keys.
//
//   PrefValue, PrefEntry   a stored value (int, float or string) and a key with its value
//   PrefStore              reads, writes and the end-of-frame commit; backends persist the batches
//   MemoryPrefStore        a backend that keeps its "durable" contents in memory (tests, fallback)
//
// Reads and writes go to a cache of every key, so a read sees every write at once: the cache is
// the truth and the backend only persists it. commit() hands everything written since the last
// commit to the backend as one batch; the engine calls it at the end of every frame, and it does
// nothing when nothing was written. A backend may persist on a thread of its own (the SQLite one
// does, so the frame never waits on the disk); drain() waits until what was handed over is on the
// disk, and the engine calls it at a scene switch and at exit.
// A value read with a type other than the one stored reads as absent. There is no delete.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tf {

using PrefValue = std::variant<int32_t, float, std::string>;
using PrefEntry = std::pair<std::string, PrefValue>;

class PrefStore {
public:
    virtual ~PrefStore() = default;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// The int under `key`, or `def` when the key is absent or holds another type.
    int get_int(std::string_view key, int def = 0) const;
    /// The float under `key`, or `def` when the key is absent or holds another type.
    float get_float(std::string_view key, float def = 0.f) const;
    /// The string under `key`, or `def` when the key is absent or holds another type.
    std::string get_string(std::string_view key, std::string def = {}) const;
    /// True when `key` holds a value of any type.
    bool has_key(std::string_view key) const;
    /// The value under `key` with its type, or nothing when absent.
    std::optional<PrefValue> get(std::string_view key) const;

    /// Writes replace the key's value and type; they become durable at the next commit().
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string value);

    /// Every key with its value, sorted by key (for dumps and inspection).
    std::vector<PrefEntry> all() const;

    /// Hands every write since the last successful commit to the backend, all or none. A
    /// synchronous backend has made them durable when this returns true; a threaded one has
    /// queued them (see drain()). True when there was nothing to write. On failure the writes
    /// stay pending (reads still see them) and the next commit retries them; the first failure
    /// of a run of failures is logged.
    bool commit();
    /// Commits, then waits until everything handed to the backend is durable or the backend has
    /// failed at it (a threaded backend retries a pending failure at once). True when it is all
    /// durable.
    bool drain();
    /// True when there are writes that the next commit() will hand over.
    bool has_uncommitted() const { return !dirty_.empty(); }

protected:
    /// Starts the cache with what the backend holds durably (`stored` may be in any order; a
    /// later duplicate key wins).
    explicit PrefStore(std::vector<PrefEntry> stored = {});

    /// Persists `changes` (distinct keys, sorted) atomically. On failure returns false with a
    /// description in `error`, and nothing of the batch may have become durable.
    virtual bool write_batch(std::span<const PrefEntry> changes, std::string& error) = 0;
    /// For a backend that persists batches later: waits until those handed over are durable or
    /// have failed (logging is the backend's); true when durable. Synchronous backends: true.
    virtual bool finish_writes() { return true; }

private:
    void set(std::string_view key, PrefValue value);

    std::map<std::string, PrefValue, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_; // keys written since the last successful commit
    bool failing_ = false;                     // the last commit failed (quiets repeated logs)
};

/// A backend whose durable contents live in memory: a restart is a new MemoryPrefStore built
/// from committed() of the old one.
class MemoryPrefStore final : public PrefStore {
public:
    /// Starts with `stored` as what earlier runs committed.
    explicit MemoryPrefStore(std::vector<PrefEntry> stored = {});

    /// What has been committed so far, sorted by key: exactly what a restart would read.
    std::vector<PrefEntry> committed() const;
    /// While set, every commit with changes fails and keeps them pending (failure tests).
    void set_fail_commits(bool fail) { fail_commits_ = fail; }

protected:
    bool write_batch(std::span<const PrefEntry> changes, std::string& error) override;

private:
    std::map<std::string, PrefValue, std::less<>> durable_;
    bool fail_commits_ = false;
};

} // namespace tf
