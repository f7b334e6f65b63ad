// The preference store on SQLite: one frame's transaction of 20 writes (target: at most 200 us
// each), with a full and a normal sync, reads from the cache, and opening a store at start-up.
// Times are wall-clock: a commit waits for the disk.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/backends/sqlite/sqlite_pref_store.hpp"

namespace {

namespace fs = std::filesystem;

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "tf-prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::vector<std::string> keys(int count) {
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i)
        result.push_back("UnlckGuns_Sniper" + std::to_string(i));
    return result;
}

// A frame that writes 20 keys (ints, floats and strings) and commits them.
void frame_of_20_writes(benchmark::State& state, tf::PrefDurability durability) {
    ScratchDir dir;
    auto store = tf::SqlitePrefStore::open(dir.path(), durability);
    const auto names = keys(20);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < 20; ++i) {
            switch (i % 3) {
            case 0:
                store->set_int(names[i], frame + i);
                break;
            case 1:
                store->set_float(names[i], static_cast<float>(frame) * 0.5f);
                break;
            default:
                store->set_string(names[i], frame % 2 ? "true" : "false");
            }
        }
        if (!store->commit()) state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations() * 20);
}

void BM_FrameOf20Writes_SyncFull(benchmark::State& state) {
    frame_of_20_writes(state, tf::PrefDurability::full);
}
void BM_FrameOf20Writes_SyncNormal(benchmark::State& state) {
    frame_of_20_writes(state, tf::PrefDurability::normal);
}
BENCHMARK(BM_FrameOf20Writes_SyncFull)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOf20Writes_SyncNormal)->UseRealTime()->Unit(benchmark::kMicrosecond);

// 20 typed reads from a store of 60 keys (reads never touch the file).
void BM_Read20(benchmark::State& state) {
    ScratchDir dir;
    auto store = tf::SqlitePrefStore::open(dir.path());
    const auto names = keys(60);
    for (int i = 0; i < 60; ++i)
        store->set_int(names[i], i);
    store->commit();
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < 20; ++i)
            sum += store->get_int(names[i * 3]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_Read20);

// Opening a store of 60 keys, as the game does once at start-up.
void BM_Open60Keys(benchmark::State& state) {
    ScratchDir dir;
    {
        auto store = tf::SqlitePrefStore::open(dir.path());
        const auto names = keys(60);
        for (int i = 0; i < 60; ++i)
            store->set_string(names[i], "false");
        store->commit();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(tf::SqlitePrefStore::open(dir.path()));
}
BENCHMARK(BM_Open60Keys)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
