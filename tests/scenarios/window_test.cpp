// The real game in a window: a virtual X display (Xvfb) with Mesa's software rasteriser, an
// automation script that reaches the menu and takes a screenshot; and the same command headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/backends/sdl_gl/sdl_image_codec.hpp"
#include "engine/render/texture.hpp"
#include "support/game_process.hpp"

namespace fs = std::filesystem;
using namespace tf::test;

namespace {

bool on_path(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p = path;
    for (size_t start = 0; start <= p.size();) {
        size_t end = p.find(':', start);
        std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

class WindowTest : public ::testing::Test {
protected:
    /// Runs the game with the script; `prefix` goes before the program (a display wrapper).
    GameRun play(const std::string& script, const std::string& prefix, const std::string& options) {
        return run_game("--seed 1 --data-dir " + (dir.path() / "data").string() + " " + options, script,
                        prefix, dir.path() / "stderr.txt");
    }
    std::string log() const { return read_file(dir.path() / "stderr.txt"); }

    ScratchDir dir{"window"};
};

TEST_F(WindowTest, TheMenuDrawsAScreenshotOfTheWindow) {
    if (!on_path("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path shot = dir.path() / "menu.png";
    // The GL driver and D-Bus keep a few allocations to the end of the process that a sanitized
    // build would report as leaks; the game's own memory is leak-checked by the headless runs.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string env = "env LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS='" + std::string(asan ? asan : "") +
                      (asan && *asan ? ":" : "") + "detect_leaks=0' ";
    GameRun r = play("until scene Menu within 5\nframes 2\nscreenshot " + shot.string() + "\n",
                     "xvfb-run -a -s '-screen 0 1280x720x24' " + env, "");
    ASSERT_EQ(r.exit_code, 0) << r.output << log();
    EXPECT_EQ(r.last_line(), "script: 3 steps passed");
    ASSERT_TRUE(fs::is_regular_file(shot)) << log();

    auto picture = tf::load_texture(tf::SdlImageCodec{}, shot);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width(), 1280);
    ASSERT_EQ(picture->height(), 720);

    // The menu's backdrop: a blue sky above the horizon, lit ground below it, the white title near
    // the top. Pixel (0, 0) of the picture is the bottom left of the window.
    tf::Color sky = picture->get_pixel(640, 700);
    EXPECT_GT(sky.b, sky.r + 0.2f);
    EXPECT_GT(sky.b, sky.g);
    tf::Color ground = picture->get_pixel(640, 40);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);
    int white = 0;
    for (int y = 560; y < 660; ++y)
        for (int x = 340; x < 940; ++x) {
            tf::Color c = picture->get_pixel(x, y);
            if (c.r > 0.95f && c.g > 0.95f && c.b > 0.95f) ++white;
        }
    EXPECT_GT(white, 500) << "no title text";
    for (int y = 0; y < 720; y += 16)
        EXPECT_EQ(picture->get_pixel(5, y).a, 1.0f); // screenshots are opaque
}

TEST_F(WindowTest, HeadlessRunsHaveNoScreenshot) {
    fs::path shot = dir.path() / "never.png";
    GameRun r = play("frames 1\nscreenshot " + shot.string() + "\n", "", "--headless");
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_EQ(r.last_line(),
              "script: failed at line 2: screenshot needs a renderer (run without --headless)");
    EXPECT_FALSE(fs::exists(shot));

    GameRun malformed = play("screenshot\n", "", "--headless");
    EXPECT_EQ(malformed.exit_code, 2) << malformed.output;
}

} // namespace
