// The game's command line and start-up messages, run as a player would run the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_process.hpp"

namespace fs = std::filesystem;
using namespace tf::test;

namespace {

// Runs the game with chosen arguments and environment, then checks its exit code, its standard
// output and what it logged. The fixture's run sends the error stream to one file in the scratch
// folder, and log reads that file back. Each run replaces the file's content, so a test has to
// look at the log before it starts the next run.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // A final newline adds no empty line: "a\n" gives one entry and empty text none. The size
    // checks below count on this.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class CommandLineTest : public ::testing::Test {
protected:
    // The prefix goes in front of the game's command, so it can be a wrapper such as env, timeout
    // or xvfb-run.
    GameRun run(const std::string& args, const std::string& prefix = "") {
        return run_game("--data-dir " + (dir.path() / "data").string() + " " + args, "", prefix,
                        dir.path() / "stderr.txt");
    }
    std::string log() const { return read_file(dir.path() / "stderr.txt"); }
    // Leaks of the GL driver and the display libraries at exit are theirs, not the game's.
    static std::string without_leak_check() {
        // Options already set are kept and the new one is joined with a colon: "a=1" becomes
        // "a=1:detect_leaks=0", while an unset or empty variable gives just "detect_leaks=0".
        const char* asan = std::getenv("ASAN_OPTIONS");
        return "ASAN_OPTIONS='" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") +
               "detect_leaks=0'";
    }

    ScratchDir dir{"command-line"};
};

TEST_F(CommandLineTest, VersionPrintsOneLineAndExitsZero) {
    GameRun r = run("--version");
    EXPECT_EQ(r.exit_code, 0) << log();
    // rfind from position 0 can match only at the start, so 0 means the text begins with the
    // prefix.
    EXPECT_EQ(r.output.rfind("tuskfallow ", 0), 0u) << r.output;
    EXPECT_EQ(lines_of(r.output).size(), 1u) << r.output;
}

TEST_F(CommandLineTest, BadValuesExitTwoWithOneLine) {
    for (const char* args : {"--frames -3", "--dt nan", "--seed -1", "--no-such-option", "--fps many"}) {
        GameRun r = run(std::string("--headless ") + args);
        EXPECT_EQ(r.exit_code, 2) << args;
        EXPECT_TRUE(r.output.empty()) << args << ": " << r.output;
        std::vector<std::string> err = lines_of(log());
        // An assertion, not an expectation, because err[0] is read next and an empty log has no
        // such element.
        ASSERT_EQ(err.size(), 1u) << args << ": " << log();
        EXPECT_EQ(err[0].rfind("tuskfallow: ", 0), 0u) << err[0];
    }
}

TEST_F(CommandLineTest, UnknownLanguagePlaysInEnglishWithOneLogLine) {
    GameRun r = run("--headless --frames 3 --language Klingon");
    EXPECT_EQ(r.exit_code, 0) << log();
    std::vector<std::string> err = lines_of(log());
    ASSERT_EQ(err.size(), 1u) << log();
    EXPECT_NE(err[0].find("no language 'Klingon'; playing in English"), std::string::npos) << err[0];
}

TEST_F(CommandLineTest, DeadDisplayIsNamedAndTheRunGoesOnHeadless) {
    // The other display variables are removed so that DISPLAY alone decides, and it names a server
    // number not expected to exist. --headless is left out, or no display would be tried.
    GameRun r =
        run("--frames 3", "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR DISPLAY=:987 " +
                              without_leak_check());
    EXPECT_EQ(r.exit_code, 0) << log();
    const std::string err = log();
    EXPECT_NE(err.find("cannot open the display DISPLAY=:987"), std::string::npos) << err;
    EXPECT_EQ(err.find("XDG_RUNTIME_DIR"), std::string::npos) << err;
    EXPECT_EQ(err.find("offscreen"), std::string::npos) << err;
}

TEST_F(CommandLineTest, HeadlessFallbackWithoutAnEndSaysHowToStop) {
    // Stopped from outside after a moment; what matters is the one line telling the player so.
    GameRun r = run("", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout -s INT 2");
    // timeout returns 124 when the time ran out, even if the game then ends cleanly on the signal.
    // It shows that the game was still running after two seconds.
    EXPECT_EQ(r.exit_code, 124) << log();
    const std::string err = log();
    const std::string hint = "running headless in real time until stopped (Ctrl+C)";
    ASSERT_NE(err.find(hint), std::string::npos) << err;
    // The first and the last match are at the same place only if the hint occurs once.
    EXPECT_EQ(err.find(hint), err.rfind(hint)) << "said more than once: " << err;
}

TEST_F(CommandLineTest, NoSoundDeviceGivesTheGamesLineOnly) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // xvfb-run supplies a virtual display, with -a choosing a free server number, so a real window
    // opens on a machine without a screen.
    GameRun r = run("--frames 3", "xvfb-run -a -s '-screen 0 640x480x24' env LIBGL_ALWAYS_SOFTWARE=1 " +
                                      without_leak_check());
    EXPECT_EQ(r.exit_code, 0) << log();
    for (const std::string& line : lines_of(log())) {
        EXPECT_NE(line.rfind("ALSA lib", 0), 0u) << line;
        EXPECT_NE(line.rfind("AL lib", 0), 0u) << line;
    }
}

TEST_F(CommandLineTest, TheWindowCarriesTheGamesIcon) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string display =
        "xvfb-run -a -s '-screen 0 640x480x24' env LIBGL_ALWAYS_SOFTWARE=1 " + without_leak_check();
    GameRun r = run("--frames 3", display);
    EXPECT_EQ(r.exit_code, 0) << log();
    EXPECT_EQ(log().find("no icon"), std::string::npos) << log();

    // A content folder without the icon: said once, and the window opens all the same.
    fs::create_directories(dir.path() / "bare");
    // The display string ends inside env's list of assignments, so the content folder added here
    // becomes one more variable for the game.
    GameRun bare = run("--frames 3", display + " TUSKFALLOW_CONTENT=" + (dir.path() / "bare").string());
    EXPECT_EQ(bare.exit_code, 0) << log();
    EXPECT_NE(log().find("window: no icon"), std::string::npos) << log();
}

} // namespace
