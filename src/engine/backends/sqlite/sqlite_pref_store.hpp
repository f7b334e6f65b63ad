#pragma once
// The preference store kept in an SQLite file, <data dir>/prefs.sqlite3.
//
//   PrefDurability      how hard a commit pushes to the disk (full by default)
//   SqlitePrefStore     open() with its recovery rules; one transaction per commit
//
// File format: table prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value), kind 0 = int,
// 1 = float (stored as REAL), 2 = string; PRAGMA user_version = 1.
//
// Opening never fails the game: a file that cannot be opened, is not a database, fails its
// quick check or has another layout is renamed to prefs.sqlite3.corrupt-<n> (with its -wal and
// -shm files) and a fresh store starts; when no store can be created at all, or another process
// holds the file locked, open() returns a MemoryPrefStore (the game runs, nothing is saved).
// Rows with an unknown kind or a value of the wrong type are reported as bad data, skipped and
// left in the file.

#include <filesystem>
#include <memory>

#include "engine/platform/pref_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace tf {

enum class PrefDurability {
    /// WAL with synchronous=FULL: a commit reaches the disk before commit() returns, so it
    /// survives a power cut as well as a crash. The default.
    full,
    /// WAL with synchronous=NORMAL: survives a crash of the game, but the last commits may roll
    /// back after a power cut. Only for measurements.
    normal,
};

class SqlitePrefStore final : public PrefStore {
public:
    /// Opens (or creates) `data_dir`/prefs.sqlite3, creating the folder; see the header
    /// comment for what happens to a bad file. Never returns null.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& data_dir,
                                           PrefDurability durability = PrefDurability::full);

    ~SqlitePrefStore() override;

    /// The file this store writes.
    const std::filesystem::path& path() const { return path_; }

protected:
    bool write_batch(std::span<const PrefEntry> changes, std::string& error) override;

private:
    struct Statements {
        sqlite3_stmt* begin = nullptr;
        sqlite3_stmt* commit = nullptr;
        sqlite3_stmt* rollback = nullptr;
        sqlite3_stmt* upsert = nullptr;
    };
    SqlitePrefStore(std::filesystem::path path, sqlite3* db, Statements statements,
                    std::vector<PrefEntry> stored);
    /// One attempt at opening `path`; on failure returns null with `reason`, and `busy` set when
    /// another process holds the file (which is then fine and must be left alone).
    static std::unique_ptr<PrefStore> try_open(const std::filesystem::path& path, PrefDurability durability,
                                               std::string& reason, bool& busy);

    std::filesystem::path path_;
    sqlite3* db_;
    Statements statements_;
};

} // namespace tf
