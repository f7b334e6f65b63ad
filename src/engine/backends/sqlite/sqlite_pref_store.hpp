#pragma once
// The preference store kept in an SQLite file, <data dir>/prefs.sqlite3.
//
//   PrefDurability      how hard a commit pushes to the disk (full by default)
//   SqlitePrefStore     open() with its recovery rules; each frame's writes committed by a thread
//
// File format: table prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value), kind 0 = int,
// 1 = float (stored as REAL), 2 = string; PRAGMA user_version = 1.
//
// Writes: commit() hands the frame's changes to a writer thread (PrefWriter), which commits them
// in one transaction each, in order; the frame never waits on the disk. drain() waits for it.
//
// Opening never fails the game, and only a damaged file is ever set aside:
//   - damaged (not a database, corrupt, fails its quick check, another layout, a folder in its
//     place): renamed to prefs.sqlite3.corrupt-<n> (with its -wal and -shm files, never deleted)
//     and a fresh store starts;
//   - cannot be written (disk full, read-only folder or file, an I/O error): the file stays where
//     it is, its values are read as far as they can be, the game plays on from memory with one
//     error logged, and the writer saves again when the disk allows;
//   - cannot be read at all (no permission): the file stays untouched and nothing is written to it
//     this run, so that a fresh game's values never overwrite the progress in it;
//   - held locked by another process, or the folder cannot be made: a MemoryPrefStore.
// Rows with an unknown kind or a value of the wrong type are reported as bad data, skipped and
// left in the file.

#include <filesystem>
#include <memory>

#include "engine/platform/pref_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace tf {

class PrefWriter;
class SqliteConnection; // an open file with its prepared statements (in the .cpp)

enum class PrefDurability {
    /// WAL with synchronous=FULL: a commit reaches the disk before the writer moves on, so it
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

    /// Waits for the writer's last attempt at what is pending.
    ~SqlitePrefStore() override;

    /// The file this store writes.
    const std::filesystem::path& path() const { return path_; }
    /// True while the file cannot be written and changes wait in memory.
    bool failing() const;

protected:
    bool write_batch(std::span<const PrefEntry> changes, std::string& error) override;
    bool finish_writes() override;

private:
    SqlitePrefStore(std::filesystem::path path, PrefDurability durability,
                    std::unique_ptr<SqliteConnection> conn, std::vector<PrefEntry> stored,
                    bool already_failing);
    /// The writer thread's side: (re)connects when needed and commits one transaction.
    bool persist(std::span<const PrefEntry> changes, std::string& error);

    std::filesystem::path path_;
    PrefDurability durability_;
    std::unique_ptr<SqliteConnection> conn_; // used by the writer thread only; null until it connects
    std::unique_ptr<PrefWriter> writer_;
};

} // namespace tf
