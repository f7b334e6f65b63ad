#include "engine/backends/sqlite/sqlite_pref_store.hpp"

#include <cfloat>
#include <cmath>
#include <system_error>

#include <sqlite3.h>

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

bool is_busy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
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

/// Why an attempt to open the file failed.
struct OpenError {
    bool busy = false; // another process holds the file: it is fine, leave it alone
    std::string reason;
};

/// A connection being opened; closes itself unless released.
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (auto* stmt : statements_)
            sqlite3_finalize(stmt);
        if (db_) sqlite3_close_v2(db_);
    }

    sqlite3*& db() { return db_; }
    sqlite3* release() {
        statements_.clear();
        return std::exchange(db_, nullptr);
    }

    /// Runs one statement of fixed text, giving the first column of each row to `row`.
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
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr);
        if (rc == SQLITE_OK) statements_.push_back(out);
        return rc;
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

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
std::optional<OpenError> check_file(Connection& conn, bool& fresh) {
    auto fail = [&](int rc, std::string what) {
        return OpenError{is_busy(rc), what + ": " + describe(conn.db(), rc)};
    };
    std::string check_result;
    int rc = conn.run("PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (check_result.empty()) check_result = column_text(s, 0);
    });
    if (rc != SQLITE_OK) return fail(rc, "reading it failed");
    if (check_result != "ok") return OpenError{false, "its quick check failed: " + check_result};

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
    if (!has_table) return OpenError{false, "it is a database without a prefs table"};
    if (version != kSchemaVersion) {
        return OpenError{false, "its layout version is " + std::to_string(version) + ", expected " +
                                    std::to_string(kSchemaVersion)};
    }
    std::vector<std::string> columns;
    bool key_is_primary = false;
    rc = conn.run("PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        columns.push_back(column_text(s, 1));
        if (columns.back() == "key" && sqlite3_column_int(s, 5) == 1) key_is_primary = true;
    });
    if (rc != SQLITE_OK) return fail(rc, "reading its columns failed");
    if (columns != std::vector<std::string>{"key", "kind", "value"} || !key_is_primary) {
        return OpenError{false, "its prefs table has other columns than (key primary key, kind, value)"};
    }
    fresh = false;
    return std::nullopt;
}

} // namespace

std::unique_ptr<PrefStore> SqlitePrefStore::open(const fs::path& data_dir, PrefDurability durability) {
    const fs::path path = data_dir / kFileName;
    auto fall_back = [&](const std::string& why) -> std::unique_ptr<PrefStore> {
        log_error("preference store: {}; playing on with settings and progress kept only until the game "
                  "ends",
                  why);
        return std::make_unique<MemoryPrefStore>();
    };

    std::error_code ec;
    fs::create_directories(data_dir, ec);
    if (ec) return fall_back("cannot create the folder " + data_dir.string() + " (" + ec.message() + ")");

    // Only a file that was there before this attempt may be moved aside: a failure to create a new
    // one says nothing about a file.
    const bool existed = path_exists(path);
    std::string reason;
    bool busy = false;
    if (auto store = try_open(path, durability, reason, busy)) return store;
    if (busy) return fall_back(path.string() + " is in use by another process (" + reason + ")");
    if (!existed) return fall_back("cannot create " + path.string() + " (" + reason + ")");

    // Move the file and its journal files under one free name, so that they stay together and a
    // fresh store never picks up the old write-ahead log.
    fs::path moved;
    for (int n = 1;; ++n) {
        moved = with_suffix(path, ".corrupt-" + std::to_string(n));
        if (!path_exists(moved) && !path_exists(with_suffix(moved, "-wal")) &&
            !path_exists(with_suffix(moved, "-shm")))
            break;
    }
    fs::rename(path, moved, ec);
    if (ec) {
        return fall_back("cannot use " + path.string() + " (" + reason + ") and cannot move it to " +
                         moved.string() + " (" + ec.message() + ")");
    }
    for (std::string_view suffix : {"-wal", "-shm"}) {
        fs::path from = with_suffix(path, suffix);
        if (!path_exists(from)) continue;
        fs::rename(from, with_suffix(moved, suffix), ec);
        if (ec) {
            return fall_back("moved " + path.string() + " to " + moved.string() + " but cannot move " +
                             from.string() + " (" + ec.message() + ")");
        }
    }
    log_error("preference store: cannot use {} ({}); moved it to {} and started a fresh store", path.string(),
              reason, moved.string());

    if (auto store = try_open(path, durability, reason, busy)) return store;
    return fall_back("cannot create a fresh " + path.string() + " (" + reason + ")");
}

std::unique_ptr<PrefStore> SqlitePrefStore::try_open(const fs::path& path, PrefDurability durability,
                                                     std::string& reason, bool& busy) {
    Connection conn;
    auto fail = [&](int rc, std::string_view what) -> std::unique_ptr<PrefStore> {
        reason = std::string(what) + ": " + describe(conn.db(), rc);
        busy = is_busy(rc);
        return nullptr;
    };
    int rc = sqlite3_open_v2(path.c_str(), &conn.db(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "opening it failed");
    sqlite3_extended_result_codes(conn.db(), 1);
    sqlite3_busy_timeout(conn.db(), kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not fold its write-ahead log into it: a
    // rejected file is kept exactly as found.
    sqlite3_db_config(conn.db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool fresh = false;
    if (auto error = check_file(conn, fresh)) {
        reason = std::move(error->reason);
        busy = error->busy;
        return nullptr;
    }

    // WAL makes each commit one append to the log; with synchronous=FULL the log is synced before
    // COMMIT returns, so a frame's writes are on the disk when the frame ends (NORMAL would only
    // sync at checkpoints: safe against a crash, not against a power cut).
    std::string mode;
    rc = conn.run("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = column_text(s, 0); });
    if (rc != SQLITE_OK) return fail(rc, "switching to the write-ahead log failed");
    if (mode != "wal")
        log_warn("preference store: {} keeps journal mode '{}' (no write-ahead log)", path.string(), mode);
    rc = conn.run(durability == PrefDurability::full ? "PRAGMA synchronous=FULL"
                                                     : "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return fail(rc, "setting the sync mode failed");

    if (fresh) {
        // One transaction, so that a crash leaves either no table or the complete layout.
        rc = conn.run("BEGIN IMMEDIATE;"
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
                      "PRAGMA user_version=1;"
                      "COMMIT;");
        if (rc != SQLITE_OK) return fail(rc, "creating its table failed");
    }

    std::vector<PrefEntry> stored;
    const std::string where = path.string();
    rc = conn.run("SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* s) {
        if (auto entry = read_row(s, where)) stored.push_back(std::move(*entry));
    });
    if (rc != SQLITE_OK) return fail(rc, "reading its values failed");

    Statements st;
    const char* what = "preparing its statements failed";
    if ((rc = conn.prepare("BEGIN IMMEDIATE", st.begin)) != SQLITE_OK) return fail(rc, what);
    if ((rc = conn.prepare("COMMIT", st.commit)) != SQLITE_OK) return fail(rc, what);
    if ((rc = conn.prepare("ROLLBACK", st.rollback)) != SQLITE_OK) return fail(rc, what);
    rc = conn.prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                      st.upsert);
    if (rc != SQLITE_OK) return fail(rc, what);

    // The file is ours: closing may fold the log back into it again.
    sqlite3_db_config(conn.db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::unique_ptr<PrefStore>(new SqlitePrefStore(path, conn.release(), st, std::move(stored)));
}

SqlitePrefStore::SqlitePrefStore(fs::path path, sqlite3* db, Statements statements,
                                 std::vector<PrefEntry> stored)
    : PrefStore(std::move(stored)), path_(std::move(path)), db_(db), statements_(statements) {}

SqlitePrefStore::~SqlitePrefStore() {
    for (auto* stmt : {statements_.begin, statements_.commit, statements_.rollback, statements_.upsert})
        sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
}

bool SqlitePrefStore::write_batch(std::span<const PrefEntry> changes, std::string& error) {
    auto step = [&](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc;
    };
    auto fail = [&](int rc, std::string_view what) {
        error = std::string(what) + ": " + describe(db_, rc);
        if (!sqlite3_get_autocommit(db_)) step(statements_.rollback);
        return false;
    };

    int rc = step(statements_.begin);
    if (rc != SQLITE_DONE) return fail(rc, "beginning the transaction failed");
    sqlite3_stmt* up = statements_.upsert;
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
    rc = step(statements_.commit);
    if (rc != SQLITE_DONE) return fail(rc, "committing failed");
    return true;
}

} // namespace tf
