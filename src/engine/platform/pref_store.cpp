/*
 * Keeps preferences in an in-memory map and notes in a set which keys were written since the last
 * successful commit. Reads look only at the map, while the typed setters go through set(), which
 * updates both. commit() gathers the current values of the noted keys into one batch and clears
 * the set only after the backend accepts it. MemoryPrefStore is such a backend, with a second map
 * as its durable copy.
 */
#include "engine/platform/pref_store.hpp"

#include "engine/core/log.hpp"

namespace tf {

static_assert(sizeof(int) == sizeof(int32_t), "int values are stored as 32-bit integers");

PrefStore::PrefStore(std::vector<PrefEntry> stored) {
    // Fills the map directly and not through set(), so loaded values do not count as pending
    // writes.
    for (auto& [key, value] : stored)
        values_.insert_or_assign(std::move(key), std::move(value));
}

int PrefStore::get_int(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

float PrefStore::get_float(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PrefStore::get_string(std::string_view key, std::string def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

bool PrefStore::has_key(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<PrefValue> PrefStore::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void PrefStore::set_int(std::string_view key, int value) {
    set(key, PrefValue(int32_t{value}));
}
void PrefStore::set_float(std::string_view key, float value) {
    set(key, PrefValue(value));
}
void PrefStore::set_string(std::string_view key, std::string value) {
    set(key, PrefValue(std::move(value)));
}

void PrefStore::set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        // Rewriting an equal value still counts as a write: the caller asked for it to be durable.
        it->second = std::move(value);
    }
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

std::vector<PrefEntry> PrefStore::all() const {
    return {values_.begin(), values_.end()};
}

bool PrefStore::commit() {
    if (dirty_.empty()) return true;
    std::vector<PrefEntry> changes;
    changes.reserve(dirty_.size());
    // Each dirty key has a value, since set() stores it first and nothing erases entries, so the
    // lookup needs no check. Three writes to one key give one change with the last value.
    for (const auto& key : dirty_)
        changes.emplace_back(key, values_.find(key)->second);

    std::string error;
    if (!write_batch(changes, error)) {
        if (!failing_) {
            log_error("preference store: saving {} changed key(s) failed ({}); they stay pending and "
                      "are retried at every commit",
                      changes.size(), error);
        }
        failing_ = true;
        return false;
    }
    if (failing_) log_info("preference store: saving works again");
    failing_ = false;
    dirty_.clear();
    return true;
}

bool PrefStore::drain() {
    const bool handed = commit();
    // finish_writes() stands first so that && cannot skip it: batches handed over earlier are
    // waited for even when this commit failed.
    return finish_writes() && handed;
}

// The base receives a copy because the loop below still needs the entries; moving `stored` here
// would leave durable_ empty.
MemoryPrefStore::MemoryPrefStore(std::vector<PrefEntry> stored) : PrefStore(stored) {
    for (auto& [key, value] : stored)
        durable_.insert_or_assign(std::move(key), std::move(value));
}

std::vector<PrefEntry> MemoryPrefStore::committed() const {
    return {durable_.begin(), durable_.end()};
}

bool MemoryPrefStore::write_batch(std::span<const PrefEntry> changes, std::string& error) {
    // Fails before durable_ is touched, which keeps the batch all or none.
    if (fail_commits_) {
        error = "writes are switched off";
        return false;
    }
    for (const auto& [key, value] : changes)
        durable_.insert_or_assign(key, value);
    return true;
}

} // namespace tf
