// UI texts as pictures: the font lookup, the picture itself, wrapping, best fit and the cache.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backends/sdl_gl/text_rasterizer.hpp"
#include "engine/render/texture.hpp"

namespace tf {
namespace {

class TextRasterizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (find_font_file("").empty() || !text.has_font()) GTEST_SKIP() << "no font installed";
    }
    TextRasterizer text{3};
};

TEST_F(TextRasterizerTest, FontconfigFindsAFontFileForAnyFamily) {
    for (const char* family : {"", "DejaVu Sans", "Noto Sans", "No Such Family"})
        EXPECT_TRUE(std::filesystem::is_regular_file(find_font_file(family))) << family;
}

TEST_F(TextRasterizerTest, ATextIsWhiteCoverageOnClear) {
    auto t = text.render({"Tuskfallow", "", 32});
    ASSERT_TRUE(t);
    EXPECT_GT(t->width(), t->height());
    EXPECT_GE(t->height(), 32);
    int solid = 0, empty = 0;
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) {
            Color c = t->get_pixel(x, y);
            if (c.a > 0.99f) ++solid;
            if (c.a == 0) ++empty;
            if (c.a > 0) {
                EXPECT_TRUE(c.r == 1 && c.g == 1 && c.b == 1) << x << "," << y;
            }
        }
    EXPECT_GT(solid, 50);
    EXPECT_GT(empty, solid); // letters cover less than their box
    // The measure agrees with the picture.
    Vector2 m = text.measure({"Tuskfallow", "", 32});
    EXPECT_NEAR(m.x, t->width(), 2);
    EXPECT_NEAR(m.y, t->height(), 2);
    EXPECT_FALSE(text.render({"", "", 32}));
}

TEST_F(TextRasterizerTest, LongTextsWrapAtTheWidth) {
    const char* line = "Hunt the dinosaurs through the scope before the time runs out";
    auto one = text.render({line, "", 20});
    auto wrapped = text.render({line, "", 20, 150});
    ASSERT_TRUE(one && wrapped);
    EXPECT_LE(wrapped->width(), 150);
    EXPECT_GE(wrapped->height(), 3 * one->height());
    Vector2 m = text.measure({line, "", 20, 150});
    EXPECT_LE(m.x, 150);
    EXPECT_GE(m.y, 3 * one->height());
    auto two_lines = text.render({"Ready\nSteady", "", 20});
    ASSERT_TRUE(two_lines);
    EXPECT_GE(two_lines->height(), 2 * text.render({"Ready", "", 20})->height() - 2);
}

TEST_F(TextRasterizerTest, BestFitTakesTheLargestSizeThatFits) {
    TextRequest req{"Loading 100%", "", 14};
    int size = text.best_fit_size(req, 10, 200, 300, 60);
    ASSERT_GT(size, 10);
    ASSERT_LT(size, 200);
    req.pixel_size = size;
    Vector2 fits = text.measure(req);
    EXPECT_TRUE(fits.x <= 300 && fits.y <= 60);
    req.pixel_size = size + 1;
    Vector2 too_big = text.measure(req);
    EXPECT_TRUE(too_big.x > 300 || too_big.y > 60);
    EXPECT_EQ(text.best_fit_size(req, 10, 200, 1, 1), 10); // nothing fits: the smallest
}

TEST_F(TextRasterizerTest, TheCacheKeepsTheMostRecentlyUsedPictures) {
    auto a = text.render({"A", "", 20});
    auto b = text.render({"B", "", 20});
    EXPECT_EQ(text.render({"A", "", 20}), a); // cached, and now the most recent
    auto c = text.render({"C", "", 20});
    auto d = text.render({"D", "", 20}); // four pictures in a cache of three: B goes
    EXPECT_EQ(text.cached(), 3u);
    EXPECT_EQ(text.render({"A", "", 20}), a);
    EXPECT_NE(text.render({"B", "", 20}), b);
    // Size, wrap width and alignment make different pictures of the same text.
    EXPECT_NE(text.render({"A", "", 21}), a);
}

} // namespace
} // namespace tf
