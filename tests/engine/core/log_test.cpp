/*
 * Checks that logging can be set up repeatedly, each time changing the level.
 */
#include "engine/core/log.hpp"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(Logging, ConfiguringAgainKeepsOneLoggerAndTakesTheNewLevel) {
    EXPECT_NO_THROW(configure_logging("warn"));
    EXPECT_NO_THROW(configure_logging("error"));
    EXPECT_EQ(spdlog::get_level(), spdlog::level::err);
    EXPECT_EQ(spdlog::default_logger()->name(), "tuskfallow");
    EXPECT_NO_THROW(configure_logging("not-a-level")); // falls back to info with a warning
    EXPECT_EQ(spdlog::get_level(), spdlog::level::info);
    // The level is shared by the whole process, so put back a quieter one.
    configure_logging("warn");
}

} // namespace
} // namespace tf
