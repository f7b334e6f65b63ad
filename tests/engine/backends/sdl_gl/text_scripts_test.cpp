// Texts in every script the game is translated into: shaping, direction and the fallback font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "engine/backends/sdl_gl/text_rasterizer.hpp"
#include "engine/render/texture.hpp"

namespace tf {
namespace {

constexpr int kSize = 32;

struct Ink {
    int pixels = 0; ///< covered pixels
    int top_x = -1; ///< a column of the highest covered pixel
};

Ink ink_of(const Texture& t) {
    Ink ink;
    for (int y = t.height() - 1; y >= 0; --y) // textures run bottom up: the top row first
        for (int x = 0; x < t.width(); ++x)
            if (t.get_pixel(x, y).a > 0.5f) {
                ++ink.pixels;
                if (ink.top_x < 0) ink.top_x = x;
            }
    return ink;
}

/// Number of code points of a UTF-8 text.
int letters(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

bool has_family(std::string_view family, std::string_view file_part) {
    return find_font_file(family).find(file_part) != std::string::npos;
}

class TextScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (find_font_file("").empty() || !text.has_font()) GTEST_SKIP() << "no font installed";
        ASSERT_TRUE(doc.load_file("content/languageDoc.xml")) << "run from the source tree";
    }
    std::string word(const char* language, const char* key) {
        return doc.child("choco").child(language).attribute(key).as_string();
    }
    TextRasterizer text{64};
    pugi::xml_document doc;
};

// Every language's words draw ink across their whole width: a script without a font would be
// empty or boxes of the fallback's missing glyph.
TEST_F(TextScriptsTest, EveryLanguageDrawsItsWords) {
    const char* languages[] = {"English",  "French", "German",  "Spanish", "Italian",  "Portuguese",
                               "Japanese", "Korean", "Russian", "Turkish", "Thailand", "SaudiArabia"};
    for (const char* language : languages)
        for (const char* key : {"play", "DailyBonus", "GShop", "language"}) {
            const std::string w = word(language, key);
            SCOPED_TRACE(std::string(language) + " " + key + " \"" + w + "\"");
            ASSERT_FALSE(w.empty());
            auto t = text.render({w, "", kSize});
            ASSERT_TRUE(t);
            const Ink ink = ink_of(*t);
            EXPECT_GT(ink.pixels, letters(w) * 8); // a few strokes' worth of pixels a letter
            EXPECT_GE(t->width(), letters(w) * kSize / 5);
        }
}

// Japanese and Korean letters are a full em wide each: drawn from a CJK font, not as the narrow
// boxes a Latin font has for letters it lacks, even when the text asks for a Latin-only font.
TEST_F(TextScriptsTest, CjkWordsFallBackFromALatinOnlyFont) {
    if (!has_family("Noto Sans CJK JP", "CJK")) GTEST_SKIP() << "no CJK font installed";
    ASSERT_EQ(find_font_file("DejaVu Sans").find("CJK"), std::string::npos);
    for (const auto& [language, key] :
         {std::pair{"Japanese", "GShop"}, {"Japanese", "DailyBonus"}, {"Korean", "play"}}) {
        const std::string w = word(language, key);
        SCOPED_TRACE(w);
        auto t = text.render({w, "DejaVu Sans", kSize});
        ASSERT_TRUE(t);
        EXPECT_NEAR(t->width(), letters(w) * kSize, letters(w) * kSize * 0.12);
    }
    // A Latin word with CJK in it keeps its Latin letters and adds the CJK ones at full width.
    const float latin = text.measure({"Gun", "DejaVu Sans", kSize}).x;
    const float mixed = text.measure({"Gun武器", "DejaVu Sans", kSize}).x;
    EXPECT_NEAR(mixed - latin, 2 * kSize, 0.15 * kSize);
}

// Arabic is drawn right to left and joined: alef, the first letter of "اب", stands at the right
// (it is the tallest letter), and joined letters take less room than the same letters apart.
TEST_F(TextScriptsTest, ArabicRunsRightToLeftAndJoins) {
    if (!has_family("Noto Sans Arabic", "Arabic")) GTEST_SKIP() << "no Arabic font installed";
    auto t = text.render({"اب", "", 48});
    ASSERT_TRUE(t);
    EXPECT_GT(ink_of(*t).top_x, t->width() / 2) << "alef must be drawn on the right";

    // Beh, teh and theh join into one word narrower than the three standing alone.
    const float joined = text.measure({"بتث", "", kSize}).x;
    const float apart = text.measure({"ب", "", kSize}).x + text.measure({"ت", "", kSize}).x +
                        text.measure({"ث", "", kSize}).x;
    EXPECT_LT(joined, apart * 0.85f);

    // In a right-to-left line a Latin word sits left of the Arabic one (lower case letters are all
    // shorter than alef).
    auto mixed = text.render({"اب ace", "", 48});
    ASSERT_TRUE(mixed);
    EXPECT_GT(ink_of(*mixed).top_x, mixed->width() / 2) << "the Arabic word starts the line on the right";
}

// Thai words have no spaces: a long one breaks between letters (never before a vowel mark) to fit.
// CJK text breaks between characters.
TEST_F(TextScriptsTest, TextsWithoutSpacesWrapBetweenLetters) {
    for (const char* w : {"โบนัสรายวันโบนัสรายวันโบนัสรายวัน", "デイリーボーナスデイリーボーナス"}) {
        SCOPED_TRACE(w);
        const Vector2 one = text.measure({w, "", kSize});
        const Vector2 wrapped = text.measure({w, "", kSize, 160});
        EXPECT_LE(wrapped.x, 160);
        EXPECT_GE(wrapped.y, 2 * one.y);
        auto t = text.render({w, "", kSize, 160});
        ASSERT_TRUE(t);
        EXPECT_NEAR(t->width(), wrapped.x, 1);
        EXPECT_NEAR(t->height(), wrapped.y, 1);
    }
}

// A family that is not installed draws in the default font instead of nothing.
TEST_F(TextScriptsTest, AMissingFamilyFallsBack) {
    auto t = text.render({"Ready", "No Such Family Anywhere", kSize});
    ASSERT_TRUE(t);
    EXPECT_GT(ink_of(*t).pixels, 50);
}

} // namespace
} // namespace tf
