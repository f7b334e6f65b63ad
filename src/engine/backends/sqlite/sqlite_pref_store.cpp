#include "engine/backends/sqlite/sqlite_pref_store.hpp"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <system_error>

#include <sqlite3.h>

#include "engine/backends/sqlite/pref_writer.hpp"
#include "engine/core/log.hpp"

namespace tf {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.sqlite3";
constexpr int kSchemaVersion = 1;
// Another copy of the game may hold the file for a moment; waiting longer would stall a frame.
constexpr int kBusyTimeoutMs = 100;

enum Kind : int { kKindInt = 0, kKindFloat = 1, kKindString = 2 };

std::string describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

/// How an attempt at the file went wrong; only `damaged` allows setting the file aside.
enum class Trouble {
    none,
    busy,        // another process holds the file: it is fine, leave it alone
    damaged,     // not a database, corrupt, or another layout
    unavailable, // the disk refuses: full, read-only, no permission, an I/O error
};

Trouble trouble_of(int rc) {
    switch (rc & 0xff) {
    case SQLITE_OK:
        return Trouble::none;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Trouble::busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return Trouble::damaged;
    default:
        return Trouble::unavailable;
    }
}

bool path_exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path with_suffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

} // namespace

/// A connection being opened or in use; closes itself with its statements.
class SqliteConnection {
public:
    SqliteConnection() = default;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection() {
        for (auto* stmt : {begin, commit, rollback, upsert})
            sqlite3_finalize(stmt);
        if (db_) sqlite3_close_v2(db_);
    }

    sqlite3*& db() { return db_; }

    /// Runs one statement of fixed text, giving each row to `row`.
    template <class RowFn> int run(const char* sql, RowFn&& row) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            row(stmt);
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    /// Runs statements of fixed text that return no rows (an open transaction left by a failure
    /// rolls back when the connection closes).
    int run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    int prepare(const char* sql, sqlite3_stmt*& out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr);
    }

    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;

private:
    sqlite3* db_ = nullptr;
};

namespace {

std::string column_text(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    int bytes = sqlite3_column_bytes(stmt, col);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

std::string_view type_name(int sqlite_type) {
    switch (sqlite_type) {
    case SQLITE_INTEGER:
        return "an integer";
    case SQLITE_FLOAT:
        return "a real";
    case SQLITE_TEXT:
        return "text";
    case SQLITE_BLOB:
        return "a blob";
    default:
        return "null";
    }
}

/// Turns one row into an entry, or reports it and returns nothing.
std::optional<PrefEntry> read_row(sqlite3_stmt* stmt, const std::string& where) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
        report_bad_data(where, "a row whose key is " + std::string(type_name(sqlite3_column_type(stmt, 0))) +
                                   " instead of text; skipped");
        return std::nullopt;
    }
    std::string key = column_text(stmt, 0);
    auto bad = [&](const std::string& what) {
        report_bad_data(where, "key \"" + key + "\": " + what + "; skipped");
        return std::nullopt;
    };
    if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return bad("kind is not an integer");
    sqlite3_int64 kind = sqlite3_column_int64(stmt, 1);
    int value_type = sqlite3_column_type(stmt, 2);
    auto wrong_type = [&](std::string_view wanted) {
        return bad("value is " + std::string(type_name(value_type)) + ", but its kind says " +
                   std::string(wanted));
    };
    switch (kind) {
    case kKindInt: {
        if (value_type != SQLITE_INTEGER) return wrong_type("an int");
        sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (v < INT32_MIN || v > INT32_MAX) return bad("int value " + std::to_string(v) + " out of range");
        return PrefEntry(std::move(key), PrefValue(static_cast<int32_t>(v)));
    }
    case kKindFloat: {
        if (value_type != SQLITE_FLOAT) return wrong_type("a float");
        double v = sqlite3_column_double(stmt, 2);
        if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return bad("float value out of range");
        return PrefEntry(std::move(key), PrefValue(static_cast<float>(v)));
    }
    case kKindString:
        if (value_type != SQLITE_TEXT) return wrong_type("a string");
        return PrefEntry(std::move(key), PrefValue(column_text(stmt, 2)));
    default:
        return bad("unknown kind " + std::to_string(kind));
    }
}

/// Checks that the file is a sound database in our layout. Sets `fresh` when it holds nothing
/// yet and the layout must be created.
struct OpenError {
    Trouble trouble;
    std::string reason;
};

std::optional<OpenError> check_file(SqliteConnection& conn, bool& fresh) {
    auto fail = [&](int rc, std::string what) {
        return OpenError{trouble_of(rc), what + ": " + describe(conn.db(), rc)};
    };
    std::string check_result;
    int rc = conn.run("PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (check_result.empty()) check_result = column_text(s, 0);
    });
    if (rc != SQLITE_OK) return fail(rc, "reading it failed");
    if (check_result != "ok") return OpenError{Trouble::damaged, "its quick check failed: " + check_result};

    int objects = 0;
    bool has_table = false;
    rc = conn.run("SELECT type, name FROM sqlite_master", [&](sqlite3_stmt* s) {
        ++objects;
        if (column_text(s, 0) == "table" && column_text(s, 1) == "prefs") has_table = true;
    });
    if (rc != SQLITE_OK) return fail(rc, "reading its layout failed");
    int version = -1;
    rc = conn.run("PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return fail(rc, "reading its version failed");

    if (objects == 0 && version == 0) {
        fresh = true;
        return std::nullopt;
    }
    if (!has_table) return OpenError{Trouble::damaged, "it is a database without a prefs table"};
    if (version != kSchemaVersion) {
        return OpenError{Trouble::damaged, "its layout version is " + std::to_string(version) +
                                               ", expected " + std::to_string(kSchemaVersion)};
    }
    std::vector<std::string> columns;
    bool key_is_primary = false;
    rc = conn.run("PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        columns.push_back(column_text(s, 1));
        if (columns.back() == "key" && sqlite3_column_int(s, 5) == 1) key_is_primary = true;
    });
    if (rc != SQLITE_OK) return fail(rc, "reading its columns failed");
    if (columns != std::vector<std::string>{"key", "kind", "value"} || !key_is_primary) {
        return OpenError{Trouble::damaged,
                         "its prefs table has other columns than (key primary key, kind, value)"};
    }
    fresh = false;
    return std::nullopt;
}

/// What one attempt at the file gave: a connection ready for writes, or the trouble, and the
/// values when they could be read.
struct Opened {
    Trouble trouble = Trouble::none;
    std::string reason;
    std::unique_ptr<SqliteConnection> conn;
    std::vector<PrefEntry> stored;
    bool read = false; // `stored` holds what the file holds
};

enum class Access {
    write,     // read-write, creating the file and its layout; values read
    reconnect, // read-write for the writer thread; values are not read again
    read_only, // values only
    immutable, // values only, from the main file alone (no lock, no -shm needed)
};

/// A file: URI of `path` (every byte outside the unreserved set escaped), for opening flags.
std::string file_uri(const fs::path& path, std::string_view query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

bool read_values(SqliteConnection& conn, const fs::path& path, Opened& out) {
    const std::string where = path.string();
    int rc = conn.run("SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* s) {
        if (auto entry = read_row(s, where)) out.stored.push_back(std::move(*entry));
    });
    if (rc != SQLITE_OK) {
        out.stored.clear();
        out.trouble = trouble_of(rc);
        out.reason = "reading its values failed: " + describe(conn.db(), rc);
        return false;
    }
    out.read = true;
    return true;
}

Opened open_file(const fs::path& path, PrefDurability durability, Access access) {
    Opened out;
    auto conn = std::make_unique<SqliteConnection>();
    auto fail = [&](int rc, std::string_view what) {
        out.trouble = trouble_of(rc);
        out.reason = std::string(what) + ": " + describe(conn->db(), rc);
        return std::move(out);
    };
    const bool writing = access == Access::write || access == Access::reconnect;
    int rc;
    if (access == Access::immutable) {
        rc = sqlite3_open_v2(file_uri(path, "immutable=1").c_str(), &conn->db(),
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        rc = sqlite3_open_v2(path.c_str(), &conn->db(),
                             writing ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY,
                             nullptr);
    }
    if (rc != SQLITE_OK) return fail(rc, "opening it failed");
    sqlite3_extended_result_codes(conn->db(), 1);
    sqlite3_busy_timeout(conn->db(), kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not fold its write-ahead log into it: a
    // rejected file is kept exactly as found.
    sqlite3_db_config(conn->db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool fresh = false;
    if (auto error = check_file(*conn, fresh)) {
        out.trouble = error->trouble;
        out.reason = std::move(error->reason);
        return out;
    }
    if (!writing) {
        if (!fresh)
            read_values(*conn, path, out);
        else
            out.read = true;
        return out;
    }
    if (sqlite3_db_readonly(conn->db(), "main") == 1) {
        // The file opened, but only for reading (a read-only file or mount).
        if (access == Access::write && !fresh) read_values(*conn, path, out);
        out.trouble = Trouble::unavailable;
        out.reason = "it can only be read";
        return out;
    }

    // WAL makes each commit one append to the log; with synchronous=FULL the log is synced before
    // COMMIT returns, so a frame's writes are on the disk when the writer reports them done
    // (NORMAL would only sync at checkpoints: safe against a crash, not against a power cut).
    std::string mode;
    rc = conn->run("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = column_text(s, 0); });
    if (rc != SQLITE_OK) return fail(rc, "switching to the write-ahead log failed");
    if (mode != "wal")
        log_warn("preference store: {} keeps journal mode '{}' (no write-ahead log)", path.string(), mode);
    rc = conn->run(durability == PrefDurability::full ? "PRAGMA synchronous=FULL"
                                                      : "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return fail(rc, "setting the sync mode failed");

    if (fresh) {
        // One transaction, so that a crash leaves either no table or the complete layout.
        rc = conn->run("BEGIN IMMEDIATE;"
                       "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
                       "PRAGMA user_version=1;"
                       "COMMIT;");
        if (rc != SQLITE_OK) {
            conn->run("ROLLBACK");
            return fail(rc, "creating its table failed");
        }
        out.read = true;
    } else if (access == Access::write && !read_values(*conn, path, out)) {
        return out;
    }

    const char* what = "preparing its statements failed";
    if ((rc = conn->prepare("BEGIN IMMEDIATE", conn->begin)) != SQLITE_OK) return fail(rc, what);
    if ((rc = conn->prepare("COMMIT", conn->commit)) != SQLITE_OK) return fail(rc, what);
    if ((rc = conn->prepare("ROLLBACK", conn->rollback)) != SQLITE_OK) return fail(rc, what);
    rc = conn->prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       conn->upsert);
    if (rc != SQLITE_OK) return fail(rc, what);

    // The file is ours: closing may fold the log back into it again.
    sqlite3_db_config(conn->db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    out.conn = std::move(conn);
    return out;
}

/// Renames the file and its journal files under one free prefs.sqlite3.corrupt-<n> name, so
/// that they stay together and a fresh store never picks up the old write-ahead log. Returns the
/// new name, or nothing with `error`.
std::optional<fs::path> move_aside(const fs::path& path, std::string& error) {
    fs::path moved;
    for (int n = 1;; ++n) {
        moved = with_suffix(path, ".corrupt-" + std::to_string(n));
        if (!path_exists(moved) && !path_exists(with_suffix(moved, "-wal")) &&
            !path_exists(with_suffix(moved, "-shm")))
            break;
    }
    std::error_code ec;
    fs::rename(path, moved, ec);
    if (ec) {
        error = "cannot move it to " + moved.string() + " (" + ec.message() + ")";
        return std::nullopt;
    }
    for (std::string_view suffix : {"-wal", "-shm"}) {
        fs::path from = with_suffix(path, suffix);
        if (!path_exists(from)) continue;
        fs::rename(from, with_suffix(moved, suffix), ec);
        if (ec) {
            error = "moved it to " + moved.string() + " but cannot move " + from.string() + " (" +
                    ec.message() + ")";
            return std::nullopt;
        }
    }
    return moved;
}

std::unique_ptr<PrefStore> memory_store(const std::string& why, std::vector<PrefEntry> stored = {}) {
    log_error("preference store: {}; playing on with settings and progress kept only until the game ends",
              why);
    return std::make_unique<MemoryPrefStore>(std::move(stored));
}

} // namespace

std::unique_ptr<PrefStore> SqlitePrefStore::open(const fs::path& data_dir, PrefDurability durability) {
    const fs::path path = data_dir / kFileName;
    std::error_code ec;
    fs::create_directories(data_dir, ec);
    if (ec) return memory_store("cannot create the folder " + data_dir.string() + " (" + ec.message() + ")");

    auto make = [&](Opened& opened, bool failing) {
        return std::unique_ptr<PrefStore>(
            new SqlitePrefStore(path, durability, std::move(opened.conn), std::move(opened.stored), failing));
    };
    // Only a file that was there before this attempt may be moved aside: a failure to create a new
    // one says nothing about a file.
    const bool existed = path_exists(path);
    Opened opened;
    if (existed && fs::is_directory(fs::symlink_status(path, ec))) {
        opened.trouble = Trouble::damaged;
        opened.reason = "a folder is in its place";
    } else {
        opened = open_file(path, durability, Access::write);
    }

    if (opened.trouble == Trouble::unavailable && existed && !opened.read) {
        // Read what can be read: plainly, else the main file alone (a write-ahead log that cannot
        // be indexed without writing is left for a later run).
        Opened look = open_file(path, durability, Access::read_only);
        if (!look.read && look.trouble != Trouble::damaged)
            look = open_file(path, durability, Access::immutable);
        if (look.read) {
            opened.stored = std::move(look.stored);
            opened.read = true;
        } else if (look.trouble == Trouble::damaged) {
            opened.trouble = Trouble::damaged;
            opened.reason = look.reason;
        }
    }

    switch (opened.trouble) {
    case Trouble::none:
        return make(opened, false);
    case Trouble::busy:
        return memory_store(path.string() + " is in use by another process (" + opened.reason + ")");
    case Trouble::unavailable:
        if (existed && !opened.read) {
            return memory_store("cannot read " + path.string() + " (" + opened.reason +
                                "); it is left as it is for the next run");
        }
        log_error("preference store: cannot write {} ({}); {}playing on from memory and saving again when "
                  "the disk allows",
                  path.string(), opened.reason,
                  existed ? "read " + std::to_string(opened.stored.size()) + " value(s) from it; " : "");
        return make(opened, true);
    case Trouble::damaged:
        break;
    }

    std::string error;
    auto moved = move_aside(path, error);
    if (!moved) return memory_store("cannot use " + path.string() + " (" + opened.reason + ") and " + error);
    log_error("preference store: cannot use {} ({}); moved it to {} and started a fresh store", path.string(),
              opened.reason, moved->string());
    Opened fresh = open_file(path, durability, Access::write);
    if (fresh.trouble == Trouble::none) return make(fresh, false);
    if (fresh.trouble == Trouble::unavailable) {
        log_error("preference store: cannot create a fresh {} ({}); playing on from memory and saving again "
                  "when the disk allows",
                  path.string(), fresh.reason);
        return make(fresh, true);
    }
    return memory_store("cannot create a fresh " + path.string() + " (" + fresh.reason + ")");
}

SqlitePrefStore::SqlitePrefStore(fs::path path, PrefDurability durability,
                                 std::unique_ptr<SqliteConnection> conn, std::vector<PrefEntry> stored,
                                 bool already_failing)
    : PrefStore(std::move(stored)), path_(std::move(path)), durability_(durability), conn_(std::move(conn)) {
    writer_ = std::make_unique<PrefWriter>(
        path_.string(),
        [this](std::span<const PrefEntry> changes, std::string& error) { return persist(changes, error); },
        already_failing);
}

SqlitePrefStore::~SqlitePrefStore() {
    writer_.reset(); // its last attempt still uses the connection
}

bool SqlitePrefStore::failing() const {
    return writer_->failing();
}

bool SqlitePrefStore::write_batch(std::span<const PrefEntry> changes, std::string&) {
    writer_->hand_over(changes);
    return true;
}

bool SqlitePrefStore::finish_writes() {
    return writer_->drain();
}

bool SqlitePrefStore::persist(std::span<const PrefEntry> changes, std::string& error) {
    if (!conn_) {
        Opened opened = open_file(path_, durability_, Access::reconnect);
        if (!opened.conn) {
            error = "cannot open it for writing: " + opened.reason;
            return false;
        }
        conn_ = std::move(opened.conn);
    }
    sqlite3* db = conn_->db();
    auto step = [&](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc;
    };
    auto fail = [&](int rc, std::string_view what) {
        error = std::string(what) + ": " + describe(db, rc);
        if (!sqlite3_get_autocommit(db)) step(conn_->rollback);
        // A lock or a full disk passes with the same connection; anything else (a file turned
        // read-only, an I/O error) gets a fresh connection at the next attempt.
        const int primary = rc & 0xff;
        if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED && primary != SQLITE_FULL) conn_.reset();
        return false;
    };

    int rc = step(conn_->begin);
    if (rc != SQLITE_DONE) return fail(rc, "beginning the transaction failed");
    sqlite3_stmt* up = conn_->upsert;
    for (const auto& [key, value] : changes) {
        // The batch outlives each step, so the bound text need not be copied.
        sqlite3_bind_text(up, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(up, 2, kKindInt);
            sqlite3_bind_int(up, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(up, 2, kKindFloat);
            sqlite3_bind_double(up, 3, static_cast<double>(*f));
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_int(up, 2, kKindString);
            sqlite3_bind_text(up, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        rc = step(up);
        sqlite3_clear_bindings(up);
        if (rc != SQLITE_DONE) return fail(rc, "writing key \"" + key + "\" failed");
    }
    rc = step(conn_->commit);
    if (rc != SQLITE_DONE) return fail(rc, "committing failed");
    return true;
}

} // namespace tf
