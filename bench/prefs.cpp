// The preference store on SQLite: what a frame of 20 writes costs the main thread (the writer
// thread commits with a full sync meanwhile), against an in-memory store's frame; the disk's own
// cost of such a frame with a full and a normal sync; reads from the cache; opening at start-up.
//
// Aims: a save frame costs the main thread at most 3 times an in-memory store's frame, and at
// most 200 us.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/backends.hpp"
#include "bench_report.hpp"
#include "engine/backends/sqlite/sqlite_pref_store.hpp"
#include "engine/core/log.hpp"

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

// A frame's 20 writes (ints, floats and strings).
void write_20(tf::PrefStore& store, const std::vector<std::string>& names, int frame) {
    for (int i = 0; i < 20; ++i) {
        switch (i % 3) {
        case 0:
            store.set_int(names[i], frame + i);
            break;
        case 1:
            store.set_float(names[i], static_cast<float>(frame) * 0.5f);
            break;
        default:
            store.set_string(names[i], frame % 2 ? "true" : "false");
        }
    }
}

// The main thread's side of a save frame: 20 writes and the end-of-frame commit, which hands them
// to the writer thread. The writer commits with a full sync meanwhile, merging frames that arrive
// while the disk is busy.
void BM_SaveFrame_MainThread(benchmark::State& state) {
    ScratchDir dir;
    auto store = tf::SqlitePrefStore::open(dir.path());
    const auto names = keys(20);
    int frame = 0;
    for (auto _ : state) {
        write_20(*store, names, ++frame);
        if (!store->commit()) state.SkipWithError("commit failed");
    }
    store->drain(); // outside the timing: the loop has ended
}
BENCHMARK(BM_SaveFrame_MainThread)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same frame on an in-memory store: the floor the save frame is measured against.
void BM_SaveFrame_InMemory(benchmark::State& state) {
    tf::MemoryPrefStore store;
    const auto names = keys(20);
    int frame = 0;
    for (auto _ : state) {
        write_20(store, names, ++frame);
        if (!store.commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_SaveFrame_InMemory)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What the disk takes for one such frame: 20 writes committed and waited for.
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
        if (!store->drain()) state.SkipWithError("commit failed");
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
    store->drain();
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
        store->drain();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(tf::SqlitePrefStore::open(dir.path()));
}
BENCHMARK(BM_Open60Keys)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The console table, keeping each benchmark's real time per iteration in microseconds. Without
// colour: a colour code left at the end of the table would open the first figure's line, and the
// benchmark summary would not recognise it.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    KeepingReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (!run.error_occurred) us[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> us;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto save = reporter.us.find("BM_SaveFrame_MainThread/real_time");
    const auto memory = reporter.us.find("BM_SaveFrame_InMemory/real_time");
    if (save != reporter.us.end() && memory != reporter.us.end() && memory->second > 0)
        tf::bench::report("save_frame_ratio", save->second / memory->second, "x", "<=", 3);
    if (save != reporter.us.end()) tf::bench::report("save_frame_main_thread", save->second, "us", "<=", 200);
    return 0;
}
