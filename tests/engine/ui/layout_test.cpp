// Rect layout: anchors, pivots, sizes, nesting and scale, the canvas scaler, and the two-way link
// between anchored position and the Transform's local position. Expected rectangles worked by hand.
#include <cmath>

#include "ui_fixture.hpp"

using namespace tf;
using tf::test::UiTest;

namespace {

// Compares the four fields one by one within tol, since scaled and anchored rectangles rarely come
// out exact in float. A failure is reported from inside this helper, so loops need SCOPED_TRACE to
// tell which case it was.
void expect_rect(Rect got, Rect want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

// Filled by position in the tables below, so the order of the fields matters: swapping two of them
// would compile and quietly change the expected layouts.
struct Layout {
    Vector2 anchor_min, anchor_max, pivot, anchored, size_delta;
};

// Writes the plain fields first and calls the setter last, so that the anchors, pivot and size are
// already in place when the anchored position is applied.
RectTransform& place(GameObject& go, const Layout& l) {
    RectTransform& rt = RectTransform::of(go);
    rt.anchor_min = l.anchor_min;
    rt.anchor_max = l.anchor_max;
    rt.pivot = l.pivot;
    rt.size_delta = l.size_delta;
    rt.set_anchored_position(l.anchored);
    return rt;
}

class LayoutTest : public UiTest {};

} // namespace

// The size is the anchors' span of the parent plus size_delta: 1280 - 40 = 1240 for the stretched
// case. The local rectangle starts at minus pivot times size. For the top-right case the pivot
// lands at (1280 - 10, 720 - 20) = (1270, 700), and taking off the full 100 x 50 gives (1170,
// 650).
TEST_F(LayoutTest, AnchorsAndPivotsPlaceTheRectangle) {
    struct Case {
        const char* name;
        Layout layout;
        Rect local; // relative to the pivot
        Rect screen;
    };
    // Canvas 1280 x 720 at scale 1: its rectangle is the screen.
    const Case cases[] = {
        {"centred 200x100",
         {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}},
         {-100, -50, 200, 100},
         {540, 310, 200, 100}},
        {"top-right corner, pivot on the corner",
         {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
         {-100, -50, 100, 50},
         {1170, 650, 100, 50}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}},
         {-620, -350, 1240, 700},
         {20, 10, 1240, 700}},
        {"bottom strip",
         {{0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {0, 80}},
         {-640, 0, 1280, 80},
         {0, 30, 1280, 80}},
        {"pivot bottom-left, offset",
         {{.5f, .5f}, {.5f, .5f}, {0, 0}, {15, -5}, {40, 30}},
         {0, 0, 40, 30},
         {655, 355, 40, 30}},
    };
    GameObject& canvas = make_canvas("Canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Elements of earlier cases stay on the canvas. Each is laid out against its parent, not
        // its siblings, so they don't disturb the next one.
        GameObject& go = GameObject::create(c.name, &canvas.transform());
        RectTransform& rt = place(go, c.layout);
        expect_rect(rt.rect(), c.local);
        expect_rect(rt.world_rect(), c.screen);
    }
}

TEST_F(LayoutTest, ChildrenLayOutInTheirParentWithItsScale) {
    GameObject& canvas = make_canvas("Canvas");
    GameObject& panel = GameObject::create("Panel", &canvas.transform());
    place(panel, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}}); // (540, 310) 200 x 100
    GameObject& child = GameObject::create("Child", &panel.transform());
    // Anchored to the panel's bottom-left corner, (540, 310), so the offset of 10 gives (550,
    // 320).
    RectTransform& rt = place(child, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 20}});
    expect_rect(rt.world_rect(), {550, 320, 50, 20});

    // Scale 2 about the panel's pivot (640, 360): the child's pivot at local (-90, -40) lands at
    // 640 - 180, 360 - 80, and its size doubles.
    panel.transform().set_local_scale({2, 2, 1});
    // The panel grows around its centre: 640 - 200 = 440 and 360 - 100 = 260.
    expect_rect(RectTransform::of(panel).world_rect(), {440, 260, 400, 200});
    expect_rect(rt.world_rect(), {460, 280, 100, 40});
}

// The factor is (w / 1280)^(1 - match) * (h / 720)^match. For 800 x 600 the ratios are 0.625 and
// 0.8333: match 0 gives the first, match 1 the second, and 0.5 the square root of their product,
// 0.7217.
TEST_F(LayoutTest, CanvasScalerBlendsWidthAndHeightInLogSpace) {
    struct Case {
        int w, h;
        float match;
        float factor;
    };
    const Case cases[] = {
        {1280, 720, 0.5f, 1},          {1920, 1080, 0.5f, 1.5f},
        {800, 600, 0.5f, 0.7216878f},  // sqrt(0.625 * 0.8333)
        {800, 600, 0, 0.625f},         // width only
        {800, 600, 1, 0.8333333f},     // height only
        {2560, 720, 0.5f, 1.4142136f}, // sqrt(2 * 1)
    };
    GameObject& go = make_canvas("Canvas");
    Canvas& canvas = *go.get_component<Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        in.set_screen_size(c.w, c.h);
        canvas.match_width_or_height = c.match;
        EXPECT_NEAR(canvas.scale_factor(), c.factor, 1e-5f);
        // The canvas covers the screen in canvas units.
        expect_rect(RectTransform::of(go).world_rect(), {0, 0, float(c.w), float(c.h)}, 1e-2f);
    }
    // The screen is still 2560 x 720 from the last row, which gave 1.414. In this mode the screen
    // size plays no part and the factor is exactly 2.
    canvas.scale_mode = ScaleMode::ConstantPixelSize;
    canvas.constant_scale_factor = 2;
    EXPECT_EQ(canvas.scale_factor(), 2);
}

TEST_F(LayoutTest, ElementsKeepTheirAnchoredPlaceWhenTheScreenChanges) {
    GameObject& canvas = make_canvas("Canvas");
    GameObject& corner = GameObject::create("Corner", &canvas.transform());
    RectTransform& rt = place(corner, {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}});
    // The canvas's local rectangle is (-640, -360) .. (640, 360): the pivot sits at (630, 340).
    EXPECT_EQ(corner.transform().local_position(), Vector3(630, 340, 0));

    in.set_screen_size(1920, 1080); // scale 1.5, same canvas units
    // Margins and size scale together: 10 and 20 become 15 and 30, and 100 x 50 becomes 150 x 75.
    expect_rect(rt.world_rect(), {1920 - 15 - 150, 1080 - 30 - 75, 150, 75});

    in.set_screen_size(800, 600); // scale 0.7216878: the canvas is 1108.51 x 831.38 units
    const float s = 0.7216878f;
    // The looser tolerance allows for s being a rounded constant that is multiplied by numbers up
    // to 110.
    expect_rect(rt.world_rect(), {800 - (10 + 100) * s, 600 - (20 + 50) * s, 100 * s, 50 * s}, 1e-2f);
    // Half the canvas width is 400 / s, about 554.26 units, and the margin takes off 10. The local
    // position has thus moved from 630 to about 544.26, while the anchored position below is still
    // the one that was set.
    EXPECT_NEAR(corner.transform().local_position().x, 400 / s - 10, 1e-2f);
    EXPECT_EQ(rt.anchored_position(), Vector2(-10, -20));
}

TEST_F(LayoutTest, MovingTheTransformMovesTheElement) {
    GameObject& canvas = make_canvas("Canvas");
    GameObject& popup = GameObject::create("Popup", &canvas.transform());
    RectTransform& rt = place(popup, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}});
    // The anchors sit at the canvas's centre, which is also its pivot, so local and anchored
    // position are equal here. The pivot lands at (740, 412.2), and half of 200 x 100 less gives
    // (640, 362.2).
    popup.transform().set_local_position({100, 52.2f, 0}); // as a tween or a script would
    expect_rect(rt.world_rect(), {640, 362.2f, 200, 100});
    EXPECT_EQ(rt.anchored_position(), Vector2(100, 52.2f));
    EXPECT_FLOAT_EQ(popup.transform().local_position().y, 52.2f); // written value stays exact

    // The link in the other direction: setting the anchored position must replace the local
    // position written above.
    rt.set_anchored_position({0, -100});
    EXPECT_EQ(popup.transform().local_position(), Vector3(0, -100, 0));
}

TEST_F(LayoutTest, SetSizeKeepsTheAnchors) {
    GameObject& canvas = make_canvas("Canvas");
    GameObject& bar = GameObject::create("Bar", &canvas.transform());
    RectTransform& rt = place(bar, {{0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 40}});
    rt.set_size({1000, 60});
    // The anchors already span 1280 across, so a width of 1000 needs a delta of -280. Vertically
    // they coincide and the delta is the height itself. The pivot in the middle centres the bar at
    // 640 - 500 = 140.
    EXPECT_EQ(rt.size_delta, Vector2(-280, 60));
    expect_rect(rt.world_rect(), {140, 0, 1000, 60});
    rt.stretch_to_parent();
    expect_rect(rt.world_rect(), {0, 0, 1280, 720});
}

TEST_F(LayoutTest, ElementsOffAnyCanvasUseScreenPixels) {
    // Created without a parent, so no canvas scale or parent rectangle comes into play and (30,
    // 40) is the screen position as it stands.
    GameObject& loose = GameObject::create("Loose");
    RectTransform& rt = place(loose, {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {10, 10}});
    expect_rect(rt.world_rect(), {30, 40, 10, 10});
}
