// The real game started in a hostile place: a data folder it cannot write (read-only, or a full
// disk) and a machine with no sound device. Each time the game says so in the log, plays on, and
// loses nothing an earlier run saved.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "support/game_process.hpp"
#include "support/small_disk.hpp"

namespace fs = std::filesystem;
using namespace tf::test;

namespace {

int count_lines_with(const std::string& text, const std::string& what) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(what) != std::string::npos) ++n;
    return n;
}

class DataFolderFault : public ::testing::Test {
protected:
    GameRun play(const std::string& script) {
        return run_game("--headless --offline --seed 1 --data-dir " + data.string(), script, "",
                        scratch.path() / "stderr.txt");
    }
    std::string log() const { return read_file(scratch.path() / "stderr.txt"); }

    /// Progress an earlier run saved: coins, the forest opened to level 6, a bought gun.
    void earlier_run() {
        GameRun r =
            play("until scene Menu within 5\nset pref TotalScoreF int 4321\n"
                 "set pref Unlocked_LevelsF int 6\nset pref UnlckGuns_Sniper4 string true\nframes 2\n");
        ASSERT_EQ(r.exit_code, 0) << r.output << log();
    }
    /// What the earlier run saved is all still there.
    void expect_earlier_run_kept() {
        GameRun r = play("expect pref TotalScoreF 4321\nexpect pref Unlocked_LevelsF 6\n"
                         "expect pref UnlckGuns_Sniper4 true\n");
        EXPECT_EQ(r.exit_code, 0) << r.output << log();
    }
    /// A run on the refusing folder: reaches the menu with the saved progress, earns coins, says once
    /// (or once more on the way out) that it cannot save.
    void play_while_refused() {
        GameRun r = play("until scene Menu within 5\nexpect pref TotalScoreF 4321\n"
                         "expect pref Unlocked_LevelsF 6\nset pref TotalScoreF int 5000\nframes 5\n"
                         "expect pref TotalScoreF 5000\n");
        EXPECT_EQ(r.exit_code, 0) << r.output << log();
        const int lines = count_lines_with(log(), "preference store:");
        EXPECT_GE(lines, 1) << "nothing said the progress cannot be saved:\n" << log();
        EXPECT_LE(lines, 2) << log();
    }

    ScratchDir scratch{"fault"};
    fs::path disk_at = scratch.path() / "disk";
    fs::path data = disk_at / "data";
};

TEST_F(DataFolderFault, ReadOnlyFolderAtStartUpPlaysOnAndKeepsTheSavedProgress) {
    // Root writes whatever the mode bits say, so root needs a read-only mount.
    const bool by_mount = ::geteuid() == 0;
    SmallDisk disk(disk_at, "size=1m");
    if (by_mount && !disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.why() << ")";
    earlier_run();
    auto set_read_only = [&](bool read_only) {
        if (by_mount)
            ASSERT_TRUE(disk.set_read_only(read_only)) << std::strerror(errno);
        else
            fs::permissions(data,
                            read_only ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
    };
    set_read_only(true);
    play_while_refused();
    set_read_only(false);
    expect_earlier_run_kept();
}

TEST_F(DataFolderFault, FullDiskAtStartUpPlaysOnAndKeepsTheSavedProgress) {
    SmallDisk disk(disk_at, "size=1m");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.why() << ")";
    earlier_run();
    disk.fill();
    play_while_refused();
    disk.free_space();
    expect_earlier_run_kept();
}

bool has_xvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

TEST(NoSoundDevice, AWindowedRunSaysSoOnceAndPlaysOnSilent) {
    if (!has_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    ScratchDir scratch("no-sound");
    // The sound library's output list decides the device: its own silent output opens one (so the
    // choice is really forced, whatever sound this machine has), a name of no output opens none.
    // The GL driver keeps a few allocations to the end that a sanitized build would report as leaks.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string leaks = " LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS='" + std::string(asan ? asan : "") +
                              (asan && *asan ? ":" : "") + "detect_leaks=0'";
    const struct {
        const char* outputs;
        int fallback_lines;
    } cases[] = {{"null", 0}, {"no-such-output", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outputs);
        GameRun r = run_game(
            "--seed 1 --offline --data-dir " + (scratch.path() / "data").string(),
            "until scene Menu within 5\nframes 30\n",
            "xvfb-run -a -s '-screen 0 640x480x24' env ALSOFT_DRIVERS=" + std::string(c.outputs) + leaks,
            scratch.path() / "stderr.txt");
        const std::string log = read_file(scratch.path() / "stderr.txt");
        EXPECT_EQ(r.exit_code, 0) << r.output << log;
        EXPECT_EQ(r.last_line(), "script: 2 steps passed") << log;
        EXPECT_EQ(count_lines_with(log, "no sound device"), c.fallback_lines) << log;
    }
}

} // namespace
