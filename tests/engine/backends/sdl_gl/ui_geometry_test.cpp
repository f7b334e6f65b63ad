// The triangles the window renderer draws for canvas images, checked by area and place against
// hand-worked shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/backends/sdl_gl/ui_geometry.hpp"

namespace tf {
namespace {

/// Total area of a triangle list.
float area(const std::vector<UiVertex>& v) {
    float sum = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        float ax = v[i + 1].x - v[i].x, ay = v[i + 1].y - v[i].y;
        float bx = v[i + 2].x - v[i].x, by = v[i + 2].y - v[i].y;
        sum += std::fabs(ax * by - ay * bx) / 2;
    }
    return sum;
}

struct Box {
    float xmin = 1e9f, ymin = 1e9f, xmax = -1e9f, ymax = -1e9f;
};
Box bounds(const std::vector<UiVertex>& v) {
    Box b;
    for (const UiVertex& p : v) {
        b.xmin = std::min(b.xmin, p.x), b.xmax = std::max(b.xmax, p.x);
        b.ymin = std::min(b.ymin, p.y), b.ymax = std::max(b.ymax, p.y);
    }
    return b;
}

ImageShape filled(FillMethod method, float amount, int origin = 0, bool clockwise = true) {
    ImageShape s;
    s.type = ImageType::Filled;
    s.fill_method = method;
    s.fill_amount = amount;
    s.fill_origin = origin;
    s.fill_clockwise = clockwise;
    return s;
}

TEST(UiGeometry, LinearFillsCutTheRectangleAndItsTextureAlike) {
    const Rect r{10, 20, 200, 50};
    struct Case {
        FillMethod method;
        int origin;
        Box expect;
        float u0, u1, v0, v1;
    } cases[] = {
        {FillMethod::Horizontal, 0, {10, 20, 60, 70}, 0, 0.25f, 0, 1},
        {FillMethod::Horizontal, 1, {160, 20, 210, 70}, 0.75f, 1, 0, 1},
        {FillMethod::Vertical, 0, {10, 20, 210, 32.5f}, 0, 1, 0, 0.25f},
        {FillMethod::Vertical, 1, {10, 57.5f, 210, 70}, 0, 1, 0.75f, 1},
    };
    for (const Case& c : cases) {
        std::vector<UiVertex> v;
        append_image(v, filled(c.method, 0.25f, c.origin), r, Color::white());
        ASSERT_EQ(v.size(), 6u);
        Box b = bounds(v);
        EXPECT_FLOAT_EQ(b.xmin, c.expect.xmin);
        EXPECT_FLOAT_EQ(b.xmax, c.expect.xmax);
        EXPECT_FLOAT_EQ(b.ymin, c.expect.ymin);
        EXPECT_FLOAT_EQ(b.ymax, c.expect.ymax);
        float u0 = 9, u1 = -9, v0 = 9, v1 = -9;
        for (const UiVertex& p : v)
            u0 = std::min(u0, p.u), u1 = std::max(u1, p.u), v0 = std::min(v0, p.v), v1 = std::max(v1, p.v);
        EXPECT_NEAR(u0, c.u0, 1e-6f);
        EXPECT_NEAR(u1, c.u1, 1e-6f);
        EXPECT_NEAR(v0, c.v0, 1e-6f);
        EXPECT_NEAR(v1, c.v1, 1e-6f);
    }
    std::vector<UiVertex> none;
    append_image(none, filled(FillMethod::Horizontal, 0), r, Color::white());
    EXPECT_TRUE(none.empty());
}

TEST(UiGeometry, RadialFillsCoverTheWedgeOfTheirAngle) {
    // Fractions of the rectangle worked out by hand (the wedge is not its angle's share of the
    // area): on a 2:1 rectangle an eighth of a turn from straight down reaches the bottom edge a
    // quarter of the width left of the centre, a triangle of 1/16 of the area; a quarter turn about
    // the bottom edge's middle of a square reaches the left edge half way up, 1/8.
    const Rect square{0, 0, 100, 100}, wide{0, 0, 200, 100};
    struct Case {
        FillMethod method;
        Rect rect;
        float amount;
        float fraction;
    } cases[] = {
        {FillMethod::Radial360, square, 0.125f, 1 / 8.0f},
        {FillMethod::Radial360, square, 0.25f, 1 / 4.0f},
        {FillMethod::Radial360, square, 0.75f, 3 / 4.0f},
        {FillMethod::Radial360, square, 1, 1},
        {FillMethod::Radial360, wide, 0.125f, 1 / 16.0f},
        {FillMethod::Radial360, wide, 0.25f, 1 / 4.0f},
        {FillMethod::Radial360, wide, 0.375f, 7 / 16.0f},
        {FillMethod::Radial90, square, 0.5f, 1 / 2.0f},
        {FillMethod::Radial90, square, 1, 1},
        {FillMethod::Radial180, square, 0.5f, 1 / 2.0f},
        {FillMethod::Radial180, square, 0.25f, 1 / 8.0f},
        {FillMethod::Radial360, square, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<UiVertex> v;
        append_image(v, filled(c.method, c.amount), c.rect, Color::white());
        EXPECT_NEAR(area(v) / (c.rect.width * c.rect.height), c.fraction, 1e-4f)
            << static_cast<int>(c.method) << " amount " << c.amount << " on " << c.rect.width << "x"
            << c.rect.height;
    }
}

TEST(UiGeometry, RadialFillsStartAtTheirOriginAndTurnTheirWay) {
    const Rect r{0, 0, 100, 100};
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Box inside;
    } cases[] = {
        // A quarter turn from straight down: clockwise sweeps to the left, counter-clockwise right.
        {FillMethod::Radial360, 0, true, 0.25f, {0, 0, 50, 50}},
        {FillMethod::Radial360, 0, false, 0.25f, {50, 0, 100, 50}},
        // From the top, clockwise: the upper right quarter.
        {FillMethod::Radial360, 2, true, 0.25f, {50, 50, 100, 100}},
        // Half of the half turn about the bottom edge's middle, clockwise from the left: left half.
        {FillMethod::Radial180, 0, true, 0.5f, {0, 0, 50, 100}},
        // About the bottom left corner, clockwise from straight up: the triangle above the diagonal.
        {FillMethod::Radial90, 0, true, 0.5f, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        std::vector<UiVertex> v;
        append_image(v, filled(c.method, c.amount, c.origin, c.clockwise), r, Color::white());
        ASSERT_FALSE(v.empty());
        for (const UiVertex& p : v) {
            EXPECT_GE(p.x, c.inside.xmin - 1e-3f);
            EXPECT_LE(p.x, c.inside.xmax + 1e-3f);
            EXPECT_GE(p.y, c.inside.ymin - 1e-3f);
            EXPECT_LE(p.y, c.inside.ymax + 1e-3f);
            if (c.method == FillMethod::Radial90) {
                EXPECT_GE(p.y, p.x - 1e-3f);
            }
        }
    }
}

TEST(UiGeometry, SlicedImagesKeepTheirBordersAndShrinkThemToFit) {
    ImageShape s;
    s.type = ImageType::Sliced;
    s.sprite_size = {30, 30};
    s.texture_size = {30, 30};
    s.border = {10, 10, 10, 10};

    std::vector<UiVertex> v;
    append_image(v, s, {0, 0, 100, 50}, Color::white());
    ASSERT_EQ(v.size(), 9u * 6u);
    // The lower-left part is the 10 x 10 corner showing the first third of the texture.
    std::vector<UiVertex> corner(v.begin(), v.begin() + 6);
    Box b = bounds(corner);
    EXPECT_FLOAT_EQ(b.xmax - b.xmin, 10);
    EXPECT_FLOAT_EQ(b.ymax - b.ymin, 10);
    for (const UiVertex& p : corner)
        EXPECT_LE(p.u, 1 / 3.0f + 1e-6f);
    EXPECT_FLOAT_EQ(area(v), 100 * 50);

    // Twice the canvas scale: borders of 20 pixels; a rectangle 15 wide halves them across.
    v.clear();
    append_image(v, s, {0, 0, 100, 50}, Color::white(), 2);
    EXPECT_FLOAT_EQ(bounds({v.begin(), v.begin() + 6}).xmax, 20);
    v.clear();
    append_image(v, s, {0, 0, 15, 50}, Color::white());
    EXPECT_EQ(v.size(), 6u * 6u); // no middle column left
    EXPECT_FLOAT_EQ(bounds({v.begin(), v.begin() + 6}).xmax, 7.5f);
    EXPECT_FLOAT_EQ(area(v), 15 * 50);
}

TEST(UiGeometry, PreservedAspectFitsTheSpriteInTheMiddle) {
    ImageShape s;
    s.preserve_aspect = true;
    s.sprite_size = {200, 100};
    std::vector<UiVertex> v;
    append_image(v, s, {0, 0, 100, 100}, Color::white());
    Box b = bounds(v);
    EXPECT_FLOAT_EQ(b.xmin, 0);
    EXPECT_FLOAT_EQ(b.xmax, 100);
    EXPECT_FLOAT_EQ(b.ymin, 25);
    EXPECT_FLOAT_EQ(b.ymax, 75);
}

TEST(UiGeometry, TextLinesUpByItsAnchorInWholePixels) {
    const Rect r{0, 0, 100, 50};
    const Vector2 size{20, 10};
    struct Case {
        TextAnchor anchor;
        Vector2 at;
    } cases[] = {
        {TextAnchor::UpperLeft, {0, 40}},     {TextAnchor::UpperRight, {80, 40}},
        {TextAnchor::MiddleCenter, {40, 20}}, {TextAnchor::LowerLeft, {0, 0}},
        {TextAnchor::LowerRight, {80, 0}},
    };
    for (const Case& c : cases) {
        Vector2 at = text_origin(r, size, c.anchor);
        EXPECT_FLOAT_EQ(at.x, c.at.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(at.y, c.at.y) << static_cast<int>(c.anchor);
    }
    Vector2 odd = text_origin({0, 0, 101, 51}, size, TextAnchor::MiddleCenter);
    EXPECT_EQ(odd.x, std::round(odd.x));
    EXPECT_EQ(odd.y, std::round(odd.y));
}

} // namespace
} // namespace tf
