/*
 * Pins the hex, byte and blending results of Color and the edge rules of Rect. Channels are
 * floats, so expected values that came from hex digits or bytes are written as n / 255. The tests
 * share no state and can run in any order.
 */
#include "engine/core/color.hpp"
#include "engine/core/rect.hpp"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(Color, HexTextBothWays) {
    EXPECT_EQ(Color::from_hex("#FF8000"), Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(Color::from_hex("#ff800080"), Color(1, 128 / 255.0f, 0, 128 / 255.0f));
    EXPECT_EQ(Color::from_hex("00FF00"), Color::green());
    // In the short form a digit stands for itself twice: 8 becomes 0x88, which is 136.
    EXPECT_EQ(Color::from_hex("#F80"), Color(1, 136 / 255.0f, 0, 1));
    // A wrong digit count, a non-hex letter or a blank gives nullopt, not a partly read colour.
    for (const char* bad : {"", "#", "#12345", "#GG0000", "#1234567", "#123456789", "red", "# 12345"})
        EXPECT_EQ(Color::from_hex(bad), std::nullopt) << bad;

    // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(Color(1, 0.5f, 0, 1).to_hex(), "#FF8000FF");
    EXPECT_EQ(Color(1, 0.5f, 0, 0.25f).to_hex_rgb(), "#FF8000");
    // Channels outside 0 to 1 are clamped before the conversion; 2 would not fit a byte.
    EXPECT_EQ(Color(2, -1, 0.5f, 1).to_rgba32(), (std::array<std::uint8_t, 4>{255, 0, 128, 255}));
    EXPECT_EQ(Color::from_rgba32(255, 0, 51, 0), Color(1, 0, 0.2f, 0));
}

TEST(Color, BlendingAndNames) {
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 4), Color::white());
    EXPECT_EQ(Color::lerp(Color::clear(), Color::red(), 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::red() * Color(0.5f, 1, 1, 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::grey(), Color::gray());
    EXPECT_EQ(Color().a, 1);
    EXPECT_NE(Color::red(), Color::magenta());
}

TEST(Rect, EdgesContainsAndOverlaps) {
    Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.xmax(), 40);
    EXPECT_EQ(r.ymax(), 60);
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(Rect::min_max_rect(10, 20, 40, 60), r);
    EXPECT_TRUE(r.contains({10, 20}));  // min edges are inside
    EXPECT_FALSE(r.contains({40, 30})); // max edges are outside
    EXPECT_TRUE(r.contains({39.9f, 59.9f}));
    EXPECT_FALSE(r.contains({5, 30}));
    EXPECT_TRUE(r.overlaps({35, 55, 10, 10}));
    EXPECT_FALSE(r.overlaps({40, 20, 10, 10})); // touching only
    EXPECT_TRUE(r.overlaps({0, 0, 100, 100}));
    // With a negative width the smaller edge is x + width: 40 - 30 = 10.
    Rect flipped{40, 60, -30, -40}; // the same area given from the other corner
    EXPECT_EQ(flipped.xmin(), 10);
    EXPECT_TRUE(flipped.contains({20, 30}));
}

} // namespace
} // namespace tf
