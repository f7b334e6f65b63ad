// The SQLite preference store: only damaged files are moved aside, a disk that refuses writes
// keeps the file and saves later, bad rows are skipped, locks survived, and a game killed at any
// moment leaves a store that opens with one whole frame's writes.

#include "engine/backends/sqlite/sqlite_pref_store.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/pref_store_fixtures.hpp"
#include "support/small_disk.hpp"

namespace tf {
namespace {

namespace fs = std::filesystem;
using test::SmallDisk;
using testing::BadDataRecorder;
using testing::LogCapture;
using testing::TempDir;

// A file that is missing or cannot be opened yields an empty string, not an error, so a test
// comparing contents must know that the file was there.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes on return, so the bytes can be read by the store
// straight afterwards.
void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The same size and seed give the same bytes each time, so a test can call this again to get the
// expected contents instead of keeping a copy.
std::string garbage(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(rng() & 0xff);
    return bytes;
}

// Opening can also hand back a store that lives in memory only, and this tells the two apart. A
// null store counts as not SQLite.
bool is_sqlite(const std::unique_ptr<PrefStore>& store) {
    return dynamic_cast<SqlitePrefStore*>(store.get()) != nullptr;
}

// Finds the moved files together with any side files such as "-wal". Sorting is needed because a
// directory is listed in no particular order.
std::vector<std::string> corrupt_files(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        auto name = entry.path().filename().string();
        if (name.find("corrupt") != std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A plain connection for building files by hand and looking into them.
class RawDb {
public:
    explicit RawDb(const fs::path& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        // With no waiting time a locked database fails at once, so a test that holds a lock by
        // mistake shows up as an error and not as a delay.
        sqlite3_busy_timeout(db_, 0);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs several statements separated by semicolons. SQLite sets the message only on failure,
    // and freeing a null one does nothing.
    void exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    /// The first column of the first row, as text.
    std::string query(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string result;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return result;
    }
    /// Leaves the write-ahead log as it is when closing, as a crash would.
    void keep_log_on_close() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

// The value column has no declared type, so SQLite stores what it is given unchanged: the integer
// 2 stays an integer and '1.5' stays text. The malformed rows further down depend on that. A TEXT
// primary key in SQLite also accepts NULL.
const char* kLayout = "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
                      "PRAGMA user_version=1;";

TEST(SqlitePrefStore, CreatesTheFolderAndKeepsValuesAcrossRuns) {
    TempDir tmp;
    const fs::path dir = tmp / "deep/er";
    {
        auto store = SqlitePrefStore::open(dir);
        ASSERT_TRUE(is_sqlite(store));
        store->set_int("Unlocked_LevelsF", 16);
        store->set_float("SoundValueE", 0.75f);
        store->set_string("UnlckGuns_Sniper1", "true");
        ASSERT_TRUE(store->commit());
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "prefs.sqlite3"));
    auto store = SqlitePrefStore::open(dir);
    ASSERT_TRUE(is_sqlite(store));
    EXPECT_EQ(store->all(), (std::vector<PrefEntry>{{"SoundValueE", 0.75f},
                                                    {"UnlckGuns_Sniper1", std::string("true")},
                                                    {"Unlocked_LevelsF", int32_t{16}}}));
}

// Each case leaves a bad prefs.sqlite3 (and maybe a -wal) in the folder.
struct BadFileCase {
    const char* name;
    void (*make)(const fs::path& dir);
};

// The test for moved logs picks the second entry by its index, so new cases belong at the end.
const BadFileCase kBadFiles[] = {
    {"garbage bytes",
     [](const fs::path& dir) {
         write_bytes(dir / "prefs.sqlite3", garbage(3000, 1));
         // A log of garbage next to a garbage database checks that both are moved together and
         // byte for byte.
         write_bytes(dir / "prefs.sqlite3-wal", garbage(500, 2));
     }},
    {"another program's database with an unmerged log",
     [](const fs::path& dir) {
         RawDb db(dir / "prefs.sqlite3");
         db.exec("PRAGMA journal_mode=WAL; CREATE TABLE scores(v); INSERT INTO scores VALUES(1234);");
         // The last connection to close normally merges the log and deletes it. Keeping it leaves
         // the table and its row in the -wal file, which is what this case is about.
         db.keep_log_on_close();
     }},
    {"prefs table with other columns",
     [](const fs::path& dir) {
         // The version is the accepted one, so only the columns can give this file away. The
         // temporary connection closes at the end of the statement.
         RawDb(dir / "prefs.sqlite3").exec("CREATE TABLE prefs(name TEXT, value); PRAGMA user_version=1;");
     }},
    {"unknown layout version",
     [](const fs::path& dir) {
         RawDb db(dir / "prefs.sqlite3");
         db.exec(kLayout);
         // The table is right here and only the version is wrong: 7 replaces the 1 that the layout
         // had just set.
         db.exec("PRAGMA user_version=7;");
     }},
    {"damaged page",
     [](const fs::path& dir) {
         {
             // The inner block closes the store before the file is read, so that the rows are in
             // the main file and not still in the log. 300 values of 100 characters are over
             // 30,000 bytes, enough to fill more than four pages of 4096.
             auto store = SqlitePrefStore::open(dir);
             for (int i = 0; i < 300; ++i)
                 store->set_string("key" + std::to_string(i), std::string(100, 'v'));
             store->commit();
         }
         std::string bytes = read_bytes(dir / "prefs.sqlite3");
         ASSERT_GT(bytes.size(), 4u * 4096);
         // Overwrites bytes 8200 to 12287, the third page except for its first 8 bytes. The file
         // header on the first page stays intact, so the file still looks like a database and the
         // damage shows only when its pages are examined.
         std::fill(bytes.begin() + 2 * 4096 + 8, bytes.begin() + 3 * 4096, 'Z');
         write_bytes(dir / "prefs.sqlite3", bytes);
     }},
    {"a folder in its place",
     [](const fs::path& dir) {
         fs::create_directory(dir / "prefs.sqlite3");
         // The file inside lets the test see that the folder was moved with its contents and not
         // emptied or replaced.
         write_bytes(dir / "prefs.sqlite3" / "inside", "kept");
     }},
};

TEST(SqlitePrefStore, BadFileIsMovedAsideWithItsLogAndAFreshStoreStarts) {
    for (const auto& c : kBadFiles) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir.path());
        const fs::path file = dir / "prefs.sqlite3";
        const fs::path moved = dir / "prefs.sqlite3.corrupt-1";
        // Everything is noted before the store opens, because opening moves the files away. A
        // folder has no bytes to compare, so its inner file is checked later instead.
        const bool is_folder = fs::is_directory(file);
        const std::string main_bytes = is_folder ? "" : read_bytes(file);
        const bool had_log = fs::exists(dir / "prefs.sqlite3-wal");
        const std::string log_bytes = had_log ? read_bytes(dir / "prefs.sqlite3-wal") : "";

        std::vector<std::string> errors;
        {
            LogCapture log;
            auto store = SqlitePrefStore::open(dir.path());
            // Taken right after opening, so the one error counted below comes from the move and
            // not from the later write.
            errors = log.errors();
            ASSERT_TRUE(is_sqlite(store));
            EXPECT_TRUE(store->all().empty());
            store->set_int("TotalScoreF", 250);
            ASSERT_TRUE(store->commit());
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(moved.string()), std::string::npos) << errors[0];

        if (is_folder) {
            EXPECT_EQ(read_bytes(moved / "inside"), "kept");
        } else {
            // The moved file must equal the original to the byte: it is set aside for rescue, not
            // repaired or merged first.
            EXPECT_EQ(read_bytes(moved), main_bytes);
        }
        if (had_log) {
            // SQLite looks for a log under the database's name plus "-wal". The suffix therefore
            // has to follow the new name, or the moved database would lose the rows still in its
            // log.
            EXPECT_EQ(read_bytes(dir / "prefs.sqlite3.corrupt-1-wal"), log_bytes);
        }

        // A second run must find the fresh store good and read back the value, showing that the
        // replacement is a lasting file and not a store in memory.
        auto store = SqlitePrefStore::open(dir.path());
        ASSERT_TRUE(is_sqlite(store));
        EXPECT_EQ(store->get_int("TotalScoreF"), 250);
        EXPECT_EQ(corrupt_files(dir.path()).front(), "prefs.sqlite3.corrupt-1");
    }
}

TEST(SqlitePrefStore, MovedDatabaseStillOpensWithItsLoggedRows) {
    TempDir dir;
    kBadFiles[1].make(dir.path());
    LogCapture quiet;
    // The returned store is destroyed at the end of this statement, so no connection of its own is
    // open when the moved database is looked into.
    SqlitePrefStore::open(dir.path());
    RawDb moved(dir / "prefs.sqlite3.corrupt-1");
    // The row was never merged into the main file, so it can be read only if the log moved along
    // under the matching name.
    EXPECT_EQ(moved.query("SELECT v FROM scores"), "1234");
}

TEST(SqlitePrefStore, SecondBadFileGetsTheNextFreeName) {
    TempDir dir;
    LogCapture quiet;
    write_bytes(dir / "prefs.sqlite3", garbage(2000, 3));
    SqlitePrefStore::open(dir.path());
    write_bytes(dir / "prefs.sqlite3", garbage(2000, 4));
    // The stray side file takes number 2 although no corrupt-2 exists. A database moved to that
    // name would be paired with a side file that is not its own, so the store has to go on to 3.
    write_bytes(dir / "prefs.sqlite3.corrupt-2-shm", "a stray file with the next name");
    auto store = SqlitePrefStore::open(dir.path());
    EXPECT_TRUE(is_sqlite(store));
    EXPECT_EQ(read_bytes(dir / "prefs.sqlite3.corrupt-1"), garbage(2000, 3));
    EXPECT_EQ(read_bytes(dir / "prefs.sqlite3.corrupt-3"), garbage(2000, 4));
    EXPECT_EQ(read_bytes(dir / "prefs.sqlite3.corrupt-2-shm"), "a stray file with the next name");
}

TEST(SqlitePrefStore, EmptyFileIsAFreshStoreNotABadOne) {
    TempDir dir;
    // SQLite treats a file of zero bytes as an empty database, so this is a valid start: no error
    // is logged and nothing is moved.
    write_bytes(dir / "prefs.sqlite3", "");
    LogCapture log;
    auto store = SqlitePrefStore::open(dir.path());
    EXPECT_TRUE(is_sqlite(store));
    EXPECT_TRUE(log.errors().empty());
    EXPECT_TRUE(corrupt_files(dir.path()).empty());
}

TEST(SqlitePrefStore, MalformedRowsAreReportedSkippedAndKept) {
    TempDir dir;
    {
        RawDb db(dir / "prefs.sqlite3");
        db.exec(kLayout);
        // Of the 15 rows three are good; kind 0 is an int, 1 a float and 2 a string. 4294967296 is
        // 2^32 and does not fit in 32 bits, and 1e300 is beyond the largest float, about 3.4e38.
        // The last two rows have keys that are not text.
        db.exec("INSERT INTO prefs VALUES"
                "('good int', 0, 5), ('good float', 1, 0.5), ('good string', 2, 'hi'),"
                "('unknown kind', 7, 1), ('kind as text', 'zero', 1), ('int as text', 0, 'x'),"
                "('int too big', 0, 4294967296), ('float as text', 1, '1.5'), ('float as int', 1, 2),"
                "('float too big', 1, 1e300), ('string as int', 2, 3), ('string as blob', 2, x'00ff'),"
                "('null value', 0, NULL), (NULL, 0, 1), (x'6b6579', 0, 1)");
    }
    BadDataRecorder bad;
    auto store = SqlitePrefStore::open(dir.path());
    ASSERT_TRUE(is_sqlite(store));
    EXPECT_EQ(store->all(),
              (std::vector<PrefEntry>{
                  {"good float", 0.5f}, {"good int", int32_t{5}}, {"good string", std::string("hi")}}));
    // Ten bad rows with readable keys, each looked for by name below, plus the NULL key and the
    // blob key.
    ASSERT_EQ(bad.reports.size(), 12u);
    for (const char* key :
         {"unknown kind", "kind as text", "int as text", "int too big", "float as text", "float as int",
          "float too big", "string as int", "string as blob", "null value"}) {
        EXPECT_EQ(std::count_if(bad.reports.begin(), bad.reports.end(),
                                [&](const std::string& r) { return r.find(key) != std::string::npos; }),
                  1)
            << key;
    }

    // Writing other keys leaves the bad rows in the file; writing a bad row's key replaces it.
    store->set_int("good int", 6);
    store->set_string("unknown kind", "fixed");
    ASSERT_TRUE(store->commit());
    // Closing the store finishes the write that commit only handed over, so the new connection
    // sees it.
    store.reset();
    RawDb db(dir / "prefs.sqlite3");
    // Still 15 rows: one write updated a good row, the other replaced a bad row under the same
    // key, and no bad row was deleted.
    EXPECT_EQ(db.query("SELECT count(*) FROM prefs"), "15");
    EXPECT_EQ(db.query("SELECT value FROM prefs WHERE key = 'unknown kind' AND kind = 2"), "fixed");
    EXPECT_EQ(db.query("SELECT value FROM prefs WHERE key = 'float too big' AND kind = 1"), "1.0e+300");
    EXPECT_TRUE(corrupt_files(dir.path()).empty());
}

TEST(SqlitePrefStore, UnusableFolderFallsBackToMemory) {
    TempDir dir;
    // A plain file in the middle of the path makes it impossible to create the folder below it,
    // for root as well.
    write_bytes(dir / "a-file", "not a folder");
    LogCapture log;
    auto store = SqlitePrefStore::open(dir / "a-file" / "data");
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(is_sqlite(store));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find((dir / "a-file").string()), std::string::npos) << log.errors()[0];
    store->set_int("TotalScoreF", 3);
    // The memory store accepts commits as usual, so the game can go on without asking which kind
    // of store it has.
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(store->get_int("TotalScoreF"), 3);
    EXPECT_EQ(read_bytes(dir / "a-file"), "not a folder");
}

TEST(SqlitePrefStore, CommitBlockedByAnotherWriterIsRetriedLater) {
    TempDir dir;
    auto store = SqlitePrefStore::open(dir.path());
    ASSERT_TRUE(is_sqlite(store));
    RawDb other(dir / "prefs.sqlite3");
    // This takes SQLite's write lock and holds it until COMMIT. The store is already open by then,
    // so only its writing is blocked.
    other.exec("BEGIN IMMEDIATE");

    store->set_int("TotalScoreF", 70);
    {
        LogCapture log;
        EXPECT_TRUE(store->commit()) << "handing over never waits on the disk";
        // A drain waits for the write and reports that it failed; the second one tries again. The
        // failure is still logged only once.
        EXPECT_FALSE(store->drain());
        EXPECT_FALSE(store->drain());
        EXPECT_EQ(log.errors().size(), 1u);
    }
    // The value is served from what the store holds itself, though the file does not have it yet.
    EXPECT_EQ(store->get_int("TotalScoreF"), 70);
    other.exec("COMMIT");
    EXPECT_TRUE(store->drain());
    store.reset();
    EXPECT_EQ(other.query("SELECT value FROM prefs WHERE key = 'TotalScoreF'"), "70");
}

TEST(SqlitePrefStore, FileHeldByAnotherProcessIsLeftAlone) {
    TempDir dir;
    {
        auto store = SqlitePrefStore::open(dir.path());
        store->set_int("TotalScoreF", 12);
        store->commit();
    }
    {
        RawDb other(dir / "prefs.sqlite3");
        // In exclusive locking mode SQLite keeps the lock after the transaction ends, until the
        // connection closes. The COMMIT therefore does not let the store in.
        other.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
        LogCapture log;
        auto store = SqlitePrefStore::open(dir.path());
        // A locked file may be perfectly good, so the store falls back without moving it. Once the
        // other connection is closed, the next open finds the old value.
        EXPECT_FALSE(is_sqlite(store));
        EXPECT_EQ(log.errors().size(), 1u);
        EXPECT_TRUE(corrupt_files(dir.path()).empty());
    }
    auto store = SqlitePrefStore::open(dir.path());
    ASSERT_TRUE(is_sqlite(store));
    EXPECT_EQ(store->get_int("TotalScoreF"), 12);
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would end the helper and let the test run on.
#define SKIP_WITHOUT_DISK(disk)                                                                              \
    if (!(disk).mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << (disk).why() << ")"

// A store with a few values made by an earlier run, closed cleanly.
void earlier_run(const fs::path& dir) {
    auto store = SqlitePrefStore::open(dir);
    ASSERT_TRUE(is_sqlite(store));
    store->set_int("TotalScoreF", 500);
    store->set_int("Unlocked_LevelsF", 7);
    store->set_string("UnlckGuns_Sniper2", "true");
    // A drain and not just a commit, so the values are known to be on the disk. The store then
    // closes, and the tests that follow can compare the main file byte for byte.
    ASSERT_TRUE(store->drain());
}

// In key order, as all() returns entries. Tests change the score by its position here, so the
// order matters to them too.
const std::vector<PrefEntry> kEarlierRun = {{"TotalScoreF", int32_t{500}},
                                            {"UnlckGuns_Sniper2", std::string("true")},
                                            {"Unlocked_LevelsF", int32_t{7}}};

// What a later, unhindered run finds in the folder.
std::vector<PrefEntry> next_run_reads(const fs::path& dir) {
    auto store = SqlitePrefStore::open(dir);
    EXPECT_TRUE(is_sqlite(store));
    return store->all();
}

// Frames of play while the disk refuses: each writes the score, none waits, one error in all.
void play_while_refused(PrefStore& store, LogCapture& log, int frames) {
    for (int frame = 1; frame <= frames; ++frame) {
        store.set_int("TotalScoreF", 500 + frame);
        EXPECT_TRUE(store.commit());
    }
    EXPECT_FALSE(store.drain());
    EXPECT_FALSE(store.drain()) << "a drain retries, and the disk still refuses";
    EXPECT_EQ(store.get_int("TotalScoreF"), 500 + frames) << "reads see the writes the disk refused";
    EXPECT_EQ(log.errors().size(), 1u) << "one message for the whole time the disk refuses";
}

TEST(SqlitePrefStore, FullDiskAtStartUpKeepsTheFileLoadsItAndSavesOnceThereIsRoom) {
    TempDir tmp;
    // Declared after the temporary folder, so it is destroyed before the folder it lies in.
    SmallDisk disk(tmp / "disk");
    SKIP_WITHOUT_DISK(disk);
    const fs::path dir = tmp / "disk" / "data";
    earlier_run(dir);
    const std::string before = read_bytes(dir / "prefs.sqlite3");
    disk.fill();
    {
        LogCapture log;
        auto store = SqlitePrefStore::open(dir);
        ASSERT_TRUE(is_sqlite(store)) << "it keeps trying to save";
        EXPECT_EQ(store->all(), kEarlierRun);
        play_while_refused(*store, log, 30);
        EXPECT_TRUE(corrupt_files(dir).empty());
        // While the disk refuses, the main file is not touched at all; the new values wait in the
        // store.
        EXPECT_EQ(read_bytes(dir / "prefs.sqlite3"), before);

        disk.free_space();
        store->set_int("LF_CountA", 1);
        EXPECT_TRUE(store->drain());
        // The count still stands at one, so the successful save adds no further error.
        EXPECT_EQ(log.errors().size(), 1u);
    }
    auto expected = kEarlierRun;
    // "LF_CountA" sorts before "TotalScoreF", so it goes to the front and the score moves to
    // position 1.
    expected.insert(expected.begin(), {"LF_CountA", int32_t{1}});
    expected[1].second = int32_t{530};
    EXPECT_EQ(next_run_reads(dir), expected);
}

TEST(SqlitePrefStore, DiskFillingUpDuringPlayLosesNothingOnceThereIsRoomAgain) {
    TempDir tmp;
    SmallDisk disk(tmp / "disk");
    SKIP_WITHOUT_DISK(disk);
    const fs::path dir = tmp / "disk";
    earlier_run(dir);
    {
        LogCapture log;
        auto store = SqlitePrefStore::open(dir);
        ASSERT_TRUE(is_sqlite(store));
        EXPECT_TRUE(log.errors().empty());
        disk.fill();
        // Enough to outgrow what the log had room for.
        for (int i = 0; i < 200; ++i)
            store->set_string("filler" + std::to_string(i), std::string(2000, 'x'));
        play_while_refused(*store, log, 30);
        disk.free_space();
        EXPECT_TRUE(store->drain());
        // Once a save succeeds the store must also leave its failing state, not just return true
        // from the drain.
        EXPECT_FALSE(dynamic_cast<SqlitePrefStore&>(*store).failing());
    }
    auto store = SqlitePrefStore::open(dir);
    // Three samples: the last refused score, the last filler, and a value from the earlier run
    // that nobody touched.
    EXPECT_EQ(store->get_int("TotalScoreF"), 530);
    EXPECT_EQ(store->get_string("filler199"), std::string(2000, 'x'));
    EXPECT_EQ(store->get_string("UnlckGuns_Sniper2"), "true");
}

TEST(SqlitePrefStore, ReadOnlyFolderKeepsTheFileLoadsItAndSavesOnceWritable) {
    TempDir tmp;
    SmallDisk disk(tmp / "disk");
    // Root writes into any folder whatever its mode bits say, so only a read-only mount makes a
    // read-only folder for root; anyone else gets one from the mode bits.
    const bool by_mount = geteuid() == 0;
    if (by_mount) SKIP_WITHOUT_DISK(disk);
    const fs::path dir = tmp / "disk" / "data";
    earlier_run(dir);
    const std::string before = read_bytes(dir / "prefs.sqlite3");
    // An ASSERT in a lambda leaves only the lambda, so a failed remount is recorded as a failure
    // while the test itself continues.
    auto set_read_only = [&](bool read_only) {
        if (by_mount) {
            ASSERT_TRUE(disk.set_read_only(read_only)) << strerror(errno);
        } else {
            fs::permissions(dir,
                            read_only ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
        }
    };
    set_read_only(true);
    {
        LogCapture log;
        auto store = SqlitePrefStore::open(dir);
        ASSERT_TRUE(is_sqlite(store));
        EXPECT_EQ(store->all(), kEarlierRun);
        play_while_refused(*store, log, 30);
        EXPECT_EQ(read_bytes(dir / "prefs.sqlite3"), before);
        EXPECT_TRUE(corrupt_files(dir).empty());

        // The folder has to be writable again before the drain, which is the retry expected to
        // succeed.
        set_read_only(false);
        EXPECT_TRUE(store->drain());
    }
    auto expected = kEarlierRun;
    expected[0].second = int32_t{530};
    EXPECT_EQ(next_run_reads(dir), expected);
}

// Refuses to open one file, as the system does for a file the game has no permission for. Root
// may open anything, so the refusal is made inside SQLite's file layer.
class RefusedFile {
public:
    explicit RefusedFile(const fs::path& path) {
        refused_ = path.string();
        real_ = sqlite3_vfs_find(nullptr);
        shim_ = *real_;
        shim_.zName = "tf-refusing";
        // SQLite takes a plain function pointer here, so the lambda cannot capture and reads the
        // statics. Temporary files come without a name, hence the null check. Names are compared
        // whole, so the file's -wal is not refused.
        shim_.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
            if (name && refused_ == name) return SQLITE_CANTOPEN;
            return real_->xOpen(real_, name, file, flags, out_flags);
        };
        // The 1 makes the copy the default, so the store uses it without knowing.
        sqlite3_vfs_register(&shim_, 1);
    }
    ~RefusedFile() {
        sqlite3_vfs_unregister(&shim_);
        // The real layer was still registered; this makes it the default again instead of leaving
        // that choice to SQLite.
        sqlite3_vfs_register(real_, 1);
    }
    RefusedFile(const RefusedFile&) = delete;
    RefusedFile& operator=(const RefusedFile&) = delete;

private:
    static inline std::string refused_;
    static inline sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs shim_{};
};

TEST(SqlitePrefStore, FileWithoutPermissionIsLeftUntouchedAndNotOverwritten) {
    TempDir dir;
    earlier_run(dir.path());
    const fs::path file = dir / "prefs.sqlite3";
    const std::string before = read_bytes(file);
    {
        // Declared before the store, so the store closes first and no connection is left using the
        // refusing layer when it is removed.
        RefusedFile refused(file);
        LogCapture log;
        auto store = SqlitePrefStore::open(dir.path());
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->all().empty()) << "nothing could be read";
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(file.string()), std::string::npos) << log.errors()[0];
        // A fresh game's defaults must never land on the progress the file holds.
        store->set_int("TotalScoreF", 0);
        // The write succeeds as far as the game can tell, but only in memory; the comparison after
        // the block shows that the file did not get it.
        EXPECT_TRUE(store->drain());
        EXPECT_EQ(store->get_int("TotalScoreF"), 0);
        EXPECT_EQ(log.errors().size(), 1u);
    }
    // Compared before the next run opens the file, since opening it may itself change bytes.
    EXPECT_EQ(read_bytes(file), before);
    EXPECT_TRUE(corrupt_files(dir.path()).empty());
    EXPECT_EQ(next_run_reads(dir.path()), kEarlierRun);
}

TEST(SqlitePrefStore, FileWithoutPermissionByModeBits) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode bits say";
    TempDir dir;
    earlier_run(dir.path());
    const fs::path file = dir / "prefs.sqlite3";
    const std::string before = read_bytes(file);
    fs::permissions(file, fs::perms::none);
    {
        LogCapture log;
        auto store = SqlitePrefStore::open(dir.path());
        EXPECT_TRUE(store->all().empty());
        EXPECT_EQ(log.errors().size(), 1u);
        store->set_int("TotalScoreF", 0);
        store->drain();
    }
    // Permission comes back before the comparison, because read_bytes would return an empty string
    // for a file it may not open.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_bytes(file), before);
    EXPECT_EQ(next_run_reads(dir.path()), kEarlierRun);
}

// The child plays frames until it is killed: frame n writes a = n, b = n as float, c = "n". It
// continues from the stored a, and tells the parent through `ready` once its first frame is on
// the disk (a commit only hands the frame to the writer thread; the drain waits for the disk).
// Later frames are only handed over, so the kill also lands while the writer is mid-transaction.
[[noreturn]] void play_frames(const fs::path& dir, int ready) {
    auto store = SqlitePrefStore::open(dir);
    // Each failure has its own exit code, which the parent prints: 2 for no SQLite store, 3 for a
    // refused commit, 4 for the pipe, 5 for the drain. _exit skips the exit handlers and output
    // buffers copied from the test program.
    if (!is_sqlite(store)) _exit(2);
    int n = store->get_int("a");
    bool told = false;
    for (;;) {
        ++n;
        store->set_int("a", n);
        store->set_float("b", static_cast<float>(n));
        store->set_string("c", std::to_string(n));
        if (!store->commit()) _exit(3);
        if (!told) {
            if (!store->drain()) _exit(5);
            char byte = 1;
            if (write(ready, &byte, 1) != 1) _exit(4);
            told = true;
        }
    }
}

// Kills and reaps a child that a failed assertion left running.
struct ChildGuard {
    pid_t pid = -1;
    ~ChildGuard() {
        // The check is vital: kill with -1 signals every process it may reach, and with 0 the
        // whole process group. The forked child holds 0 here, and a child already reaped is marked
        // with -1.
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

TEST(SqlitePrefStore, KilledAtAnyMomentTheStoreOpensWithOneWholeFrame) {
    TempDir dir;
    std::mt19937 rng(20240611);
    int last = 0;
    // All rounds use the same folder, so each child continues from what the killed one before it
    // left, and the frame number never goes back.
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipe_fds[2];
        ASSERT_EQ(pipe(pipe_fds), 0);
        // Output still in the buffers would be copied into the child by the fork and could be
        // printed twice.
        fflush(nullptr);
        // No store is open at this point, as the one from the round before is destroyed with the
        // loop body. SQLite connections must not be carried across a fork.
        ChildGuard guard{fork()};
        const pid_t child = guard.pid;
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipe_fds[0]);
            play_frames(dir.path(), pipe_fds[1]);
        }
        // With the parent's copy closed, the child's death ends the pipe. The read below then
        // returns 0 instead of waiting forever.
        close(pipe_fds[1]);
        // Odd rounds wait for a first commit; even rounds may also kill while the file is opened
        // or created.
        const bool wait_for_commit = round % 2 == 1;
        if (wait_for_commit) {
            pollfd pfd{pipe_fds[0], POLLIN, 0};
            // Waits at most ten seconds. poll also returns 1 when the other end is closed, so only
            // the read that follows tells a signal from a dead child.
            ASSERT_EQ(poll(&pfd, 1, 10000), 1);
            char byte = 0;
            ASSERT_EQ(read(pipe_fds[0], &byte, 1), 1) << "the child ended before committing";
        }
        std::uniform_int_distribution<int> pause_us(wait_for_commit ? 500 : 0, 15000);
        // Up to 15 ms, drawn from a fixed seed. The pauses repeat from run to run, but where the
        // child is by then does not.
        usleep(static_cast<useconds_t>(pause_us(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child is reaped, and its number may be given to another process that the guard must
        // not kill.
        guard.pid = -1;
        close(pipe_fds[0]);
        // A child that ended by itself hit one of its own failures, so its exit code is the useful
        // message.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exit code " << WEXITSTATUS(status);

        auto store = SqlitePrefStore::open(dir.path());
        ASSERT_TRUE(is_sqlite(store));
        const int n = store->get_int("a");
        if (n > 0) {
            // The three values were written in one frame and must agree; a mix of two frames would
            // mean that a transaction was split.
            EXPECT_EQ(store->get_float("b"), static_cast<float>(n));
            EXPECT_EQ(store->get_string("c"), std::to_string(n));
        } else {
            // With no a there must be nothing at all: b or c alone would be part of a frame.
            EXPECT_TRUE(store->all().empty());
        }
        if (wait_for_commit) {
            // The child drained its first frame, last + 1, before signalling, so at least that one
            // must have survived. In an even round it may die before writing anything, so an equal
            // number is allowed there.
            EXPECT_GT(n, last);
        } else {
            EXPECT_GE(n, last);
        }
        last = n;
    }
    // Being killed never counts as damage: in all 16 rounds no file may have been moved aside.
    EXPECT_TRUE(corrupt_files(dir.path()).empty());
}

} // namespace
} // namespace tf
