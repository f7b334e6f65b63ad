// The desktop clipboard through SDL: what the game copies (a share) can be pasted elsewhere, and the
// process-wide clipboard goes back to memory when the window backend leaves.
#include "engine/backends/sdl_gl/sdl_clipboard.hpp"

#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(SdlClipboard, RoundTripsTextAndIsInstalledForTheProcess) {
    // The offscreen driver needs no display; SDL keeps the text itself where a driver has no
    // clipboard of its own.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    tf::SdlClipboard sdl;
    sdl.set_text("Hunt with me: https://example.org/tuskfallow");
    EXPECT_EQ(sdl.text(), "Hunt with me: https://example.org/tuskfallow");

    tf::set_clipboard(std::make_unique<tf::SdlClipboard>());
    tf::clipboard().set_text("copied");
    EXPECT_EQ(sdl.text(), "copied");
    tf::set_clipboard(nullptr);
    tf::clipboard().set_text("in memory");
    EXPECT_EQ(sdl.text(), "copied");
    EXPECT_EQ(tf::clipboard().text(), "in memory");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
