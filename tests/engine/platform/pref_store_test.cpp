// The preference store's contract, run against every backend: types, defaults, overwrites,
// commits and restarts.

#include "engine/platform/pref_store.hpp"

#include <cfloat>
#include <climits>

#include <gtest/gtest.h>

#include "engine/backends/sqlite/sqlite_pref_store.hpp"
#include "pref_store_fixtures.hpp"

namespace tf {
namespace {

using testing::LogCapture;
using testing::TempDir;

// A backend with a way to end a run and start the next one on the same save data.
struct MemoryBackend {
    // Stands in for the save file: the entries handed from one run to the next.
    std::vector<PrefEntry> disk;
    std::unique_ptr<PrefStore> open() { return std::make_unique<MemoryPrefStore>(disk); }
    // Takes over only what was committed, then destroys the store, so pending writes are lost as
    // they would be if the game were killed. The store must not be null, and the cast throws if it
    // is not a MemoryPrefStore.
    void close(std::unique_ptr<PrefStore>& store) {
        disk = dynamic_cast<MemoryPrefStore&>(*store).committed();
        store.reset();
    }
};

// The scratch folder belongs to the backend and not to the store, so the data outlives each store
// opened on it.
struct SqliteBackend {
    TempDir dir;
    std::unique_ptr<PrefStore> open() {
        auto store = SqlitePrefStore::open(dir.path());
        // Without this check a store that fell back to memory could pass many of the tests below
        // without SQLite being exercised.
        EXPECT_NE(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr) << "fell back to memory";
        return store;
    }
    // Destroying the store is the whole end of the run. The tests rely on this not saving pending
    // writes.
    void close(std::unique_ptr<PrefStore>& store) { store.reset(); }
};

// Runs each test once per backend. Tests reach the members through this-> because the base class
// depends on the template parameter.
template <class Backend> class PrefStoreTest : public ::testing::Test {
protected:
    /// Ends this run without a commit and starts the next one.
    void restart() {
        // Closing comes first: the memory backend fills its entries in close() and hands them to
        // the next store in open(), and the SQLite backend never has two stores on one folder.
        backend.close(store);
        store = backend.open();
    }

    // The backend must be declared before the store. The store's initialiser calls backend.open(),
    // and members are destroyed in reverse order, so the store is gone before the backend deletes
    // its folder.
    Backend backend;
    std::unique_ptr<PrefStore> store = backend.open();
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PrefStoreTest, Backends);

// One key per case, read back as each type with defaults 7, 1.5 and "dflt".
struct TypeCase {
    // nullopt in "written" marks a key that is never stored. The three as_ fields hold what each
    // typed read must return: the stored value for the matching type and the default for the
    // others.
    std::string key;
    std::optional<PrefValue> written;
    int as_int;
    float as_float;
    std::string as_string;
};

const std::string kLong(100000, 'x');

// Reading with another type gives the default and never converts, so the string "12" reads as int
// 7 and the int 42 reads as string "dflt". All the rows go into one store, so the keys must
// differ. Texts with a NUL inside need an explicit length: "nul", the NUL and "inside" make 3 + 1
// + 6 = 10.
std::vector<TypeCase> type_cases() {
    return {
        {"absent", std::nullopt, 7, 1.5f, "dflt"},
        {"int", PrefValue(int32_t{42}), 42, 1.5f, "dflt"},
        {"int zero", PrefValue(int32_t{0}), 0, 1.5f, "dflt"},
        {"int min", PrefValue(int32_t{INT32_MIN}), INT32_MIN, 1.5f, "dflt"},
        {"int max", PrefValue(int32_t{INT32_MAX}), INT32_MAX, 1.5f, "dflt"},
        {"float", PrefValue(0.25f), 7, 0.25f, "dflt"},
        {"float tenth", PrefValue(0.1f), 7, 0.1f, "dflt"},
        {"float max", PrefValue(-FLT_MAX), 7, -FLT_MAX, "dflt"},
        {"float tiny", PrefValue(FLT_TRUE_MIN), 7, FLT_TRUE_MIN, "dflt"},
        {"string", PrefValue(std::string("true")), 7, 1.5f, "true"},
        {"string digits", PrefValue(std::string("12")), 7, 1.5f, "12"},
        {"string empty", PrefValue(std::string()), 7, 1.5f, ""},
        {"string long", PrefValue(kLong), 7, 1.5f, kLong},
        {"it's'); DROP TABLE prefs; --", PrefValue(std::string("'); DELETE FROM prefs; --")), 7, 1.5f,
         "'); DELETE FROM prefs; --"},
        {"Språk-ключ-\xF0\x9F\xA6\x96", PrefValue(std::string("日本語")), 7, 1.5f, "日本語"},
        {"", PrefValue(int32_t{-5}), -5, 1.5f, "dflt"},
        {std::string("nul\0inside", 10), PrefValue(std::string("a\0b", 3)), 7, 1.5f, std::string("a\0b", 3)},
        {"nul", PrefValue(int32_t{3}), 3, 1.5f, "dflt"}, // a prefix of the key above: a different key
    };
}

void expect_reads(const PrefStore& store, const std::vector<TypeCase>& cases, const char* when) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(when) + ", key \"" + c.key + "\"");
        EXPECT_EQ(store.get_int(c.key, 7), c.as_int);
        // Compared exactly and not within a tolerance: 0.1f and the smallest subnormal must come
        // back without any rounding.
        EXPECT_EQ(store.get_float(c.key, 1.5f), c.as_float);
        EXPECT_EQ(store.get_string(c.key, "dflt"), c.as_string);
        EXPECT_EQ(store.has_key(c.key), c.written.has_value());
        // Covers type and value together, so a stored int 0 cannot be mistaken for an absent key
        // or for a float 0.
        EXPECT_EQ(store.get(c.key), c.written);
    }
}

TYPED_TEST(PrefStoreTest, ValuesKeepTheirTypeAndOtherTypesReadAsAbsent) {
    auto cases = type_cases();
    std::vector<PrefEntry> expected_all;
    for (const auto& c : cases) {
        if (!c.written) continue;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Only the setter for the held type is compiled into each instance of the lambda;
                // with a plain if, set_int would also have to accept a string and the code would
                // not build.
                if constexpr (std::is_same_v<T, int32_t>) this->store->set_int(c.key, v);
                if constexpr (std::is_same_v<T, float>) this->store->set_float(c.key, v);
                if constexpr (std::is_same_v<T, std::string>) this->store->set_string(c.key, v);
            },
            *c.written);
        expected_all.emplace_back(c.key, *c.written);
    }
    // all() must list entries in key order. std::string compares byte by byte, so the empty key
    // comes first and "nul" comes before the longer key that starts with it.
    std::sort(expected_all.begin(), expected_all.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    // The same expectations are checked twice: first against writes that are still pending, then
    // against what a new store loads, so both paths must agree.
    expect_reads(*this->store, cases, "before the commit");
    EXPECT_EQ(this->store->all(), expected_all);
    ASSERT_TRUE(this->store->commit());
    this->restart();
    expect_reads(*this->store, cases, "after a restart");
    EXPECT_EQ(this->store->all(), expected_all);
}

TYPED_TEST(PrefStoreTest, AbsentKeysReadAsZeroAndEmpty) {
    // An unrelated entry keeps the store from being empty, so the lookups miss among real data.
    this->store->set_string("other", "x");
    EXPECT_EQ(this->store->get_int("TotalScoreF"), 0);
    EXPECT_EQ(this->store->get_float("MusicValueD"), 0.f);
    EXPECT_EQ(this->store->get_string("Is_RatedA"), "");
    EXPECT_EQ(this->store->get("Is_RatedA"), std::nullopt);
    EXPECT_FALSE(this->store->has_key("Is_RatedA"));
}

TYPED_TEST(PrefStoreTest, OverwriteReplacesValueAndType) {
    // first write, committed in an earlier run; second write; what each typed read gives after.
    struct Case {
        std::string key;
        PrefValue first, second;
    };
    const std::vector<Case> cases = {
        {"int to string", int32_t{5}, std::string("five")},
        {"string to float", std::string("0.5"), 0.5f},
        {"float to int", 2.0f, int32_t{2}},
        {"int to int", int32_t{1}, int32_t{16}},
    };
    // Calls the setter that matches the type held; get_if returns null for the other two.
    auto write = [this](const std::string& key, const PrefValue& value) {
        if (auto* i = std::get_if<int32_t>(&value)) this->store->set_int(key, *i);
        if (auto* f = std::get_if<float>(&value)) this->store->set_float(key, *f);
        if (auto* s = std::get_if<std::string>(&value)) this->store->set_string(key, *s);
    };
    for (const auto& c : cases)
        write(c.key, c.first);
    // The first values are committed and reloaded before the overwrite, so the second write
    // replaces data from an earlier run and not just a pending write.
    ASSERT_TRUE(this->store->commit());
    this->restart();
    for (const auto& c : cases)
        write(c.key, c.second);

    // The first pass reads the overwritten values while they are pending, then commits and
    // restarts; the second pass reads them as loaded.
    for (int run = 0; run < 2; ++run) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key + (run ? " after a restart" : " in the same run"));
            EXPECT_EQ(this->store->get(c.key), c.second);
            const bool is_int = std::holds_alternative<int32_t>(c.second);
            const bool is_float = std::holds_alternative<float>(c.second);
            // The old value must not show through: after "int to string" the int read gives -1 and
            // not the earlier 5.
            EXPECT_EQ(this->store->get_int(c.key, -1), is_int ? std::get<int32_t>(c.second) : -1);
            EXPECT_EQ(this->store->get_float(c.key, -1.f), is_float ? std::get<float>(c.second) : -1.f);
            EXPECT_EQ(this->store->get_string(c.key, "-"),
                      is_int || is_float ? std::string("-") : std::get<std::string>(c.second));
        }
        ASSERT_TRUE(this->store->commit());
        this->restart();
    }
}

TYPED_TEST(PrefStoreTest, OnlyCommittedWritesSurviveARestart) {
    this->store->set_int("TotalScoreF", 100);
    this->store->set_string("UnlckGuns_Sniper3", "false");
    ASSERT_TRUE(this->store->commit());
    EXPECT_FALSE(this->store->has_uncommitted());

    // The next frame writes, then the game ends before the frame does.
    this->store->set_int("TotalScoreF", 40);
    this->store->set_string("UnlckGuns_Sniper3", "true");
    this->store->set_float("MusicValueD", 0.5f);
    EXPECT_TRUE(this->store->has_uncommitted());
    EXPECT_EQ(this->store->get_int("TotalScoreF"), 40);
    // Ends the run with three writes pending. The two overwritten keys return to 100 and "false",
    // and the key written only in the lost frame does not exist.
    this->restart();

    EXPECT_EQ(this->store->get_int("TotalScoreF"), 100);
    EXPECT_EQ(this->store->get_string("UnlckGuns_Sniper3"), "false");
    EXPECT_FALSE(this->store->has_key("MusicValueD"));
    EXPECT_FALSE(this->store->has_uncommitted());
}

TYPED_TEST(PrefStoreTest, EveryCommittedFrameIsKept) {
    // Several frames, each changing some keys: the last committed value of each key wins.
    for (int frame = 1; frame <= 5; ++frame) {
        this->store->set_int("frame", frame);
        // Written in frames 1, 3 and 5 only, so frames 2 and 4 commit without it and must keep its
        // earlier value.
        if (frame % 2 == 1) this->store->set_int("odd", frame);
        ASSERT_TRUE(this->store->commit());
        ASSERT_TRUE(this->store->commit()); // a frame without writes
    }
    this->restart();
    EXPECT_EQ(this->store->get_int("frame"), 5);
    EXPECT_EQ(this->store->get_int("odd"), 5);
    // Only "frame" is written in this run, so "odd" still being 5 after the next restart shows
    // that a commit leaves untouched keys in place.
    this->store->set_int("frame", 6);
    ASSERT_TRUE(this->store->commit());
    this->restart();
    EXPECT_EQ(this->store->get_int("frame"), 6);
    EXPECT_EQ(this->store->get_int("odd"), 5);
}

// A failed commit returns false, leaves the stored entries as they were (count 2) and keeps the
// new value (3) pending and readable. Once commits work again, one call stores this write together
// with the one made in between.
TEST(MemoryPrefStore, FailedCommitKeepsTheWritesPendingAndRetries) {
    // Created before the store, so it catches the store's messages from the start and puts the old
    // logger back only after the store is gone.
    LogCapture log;
    MemoryPrefStore store({{"LF_CountA", int32_t{2}}});
    store.set_fail_commits(true);
    EXPECT_TRUE(store.commit()) << "nothing to write, so nothing can fail";

    store.set_int("LF_CountA", 3);
    EXPECT_FALSE(store.commit());
    EXPECT_FALSE(store.commit());
    EXPECT_EQ(store.get_int("LF_CountA"), 3) << "reads keep the pending write";
    EXPECT_EQ(store.committed(), (std::vector<PrefEntry>{{"LF_CountA", int32_t{2}}}));
    EXPECT_EQ(log.errors().size(), 1u) << "a run of failures is logged once";

    store.set_int("TotalScoreF", 9);
    store.set_fail_commits(false);
    EXPECT_TRUE(store.commit());
    EXPECT_FALSE(store.has_uncommitted());
    EXPECT_EQ(store.committed(),
              (std::vector<PrefEntry>{{"LF_CountA", int32_t{3}}, {"TotalScoreF", int32_t{9}}}));
}

} // namespace
} // namespace tf
