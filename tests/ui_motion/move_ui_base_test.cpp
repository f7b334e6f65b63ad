// Panel element motion: defaults, pop-up, fades, slides, fills, pulses and their exits.
#include "ui_motion/move_ui_base.hpp"

#include <functional>

#include "engine/scene/game_object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;

namespace {

// Elements are built by element() and timed with seconds(). The image and label pointers refer to
// the latest element of their kind, and making one kind leaves the other pointer as it was.
class MoveUIBaseTest : public EngineTest {
protected:
    // 1/64 s is exact in binary, so whole and half seconds land on frames.
    MoveUIBaseTest() { dt = 1.0 / 64.0; }

    /// An element with an Image (or a Text) and a MoveUIBase whose fields `setup` fills in before
    /// the element wakes, as a scene would.
    MoveUIBase* element(const std::function<void(MoveUIBase&)>& setup, bool text = false,
                        tf::Transform* parent = nullptr, tf::Vector3 local = {}) {
        // Position and fields are set between begin_build and end_build because waking reads them:
        // it records the home, fills in defaults and pushes slides off to their start.
        engine->begin_build();
        auto& go = tf::GameObject::create("Element", parent);
        go.transform().set_local_position(local);
        if (text)
            label = go.add_component<tf::Text>();
        else
            image = go.add_component<tf::Image>();
        auto* m = go.add_component<MoveUIBase>();
        setup(*m);
        engine->end_build();
        return m;
    }
    // Adding a half rounds to the nearest frame before the cast cuts off the fraction; 0.25 s
    // gives 16.5, hence 16 frames.
    void seconds(double s) { step(static_cast<int>(s * 64 + 0.5)); }

    tf::Image* image = nullptr;
    tf::Text* label = nullptr;
};

// Zero fields are replaced by defaults on waking, but with no effect chosen neither entry nor exit
// may start a tween or touch the element.
TEST_F(MoveUIBaseTest, ElementWithNothingSetOnlyTakesItsDefaults) {
    const tf::Color authored{0.2f, 0.4f, 0.6f, 0.5f};
    // The scale is authored before the element wakes.
    engine->begin_build();
    auto& go = tf::GameObject::create("Plain");
    go.transform().set_local_position({3, 4, 0});
    go.transform().set_local_scale({2, 2, 2});
    auto* img = go.add_component<tf::Image>();
    img->color = authored;
    auto* plain = go.add_component<MoveUIBase>();
    engine->end_build();

    // The authored scale is 2, so the derived pop-up start is 2 - 0.5 = 1.5. A scale set after
    // waking would not be seen here.
    EXPECT_FLOAT_EQ(plain->_val, 1.5f); // local scale x - 0.5
    EXPECT_EQ(plain->addValue, 1);
    EXPECT_FLOAT_EQ(plain->alphaVal, 1);
    EXPECT_FLOAT_EQ(plain->time, 1);
    EXPECT_EQ(plain->_textColor, authored);

    plain->CallStart();
    // Counting tweens right after the call catches one that would run without changing anything
    // visible.
    EXPECT_EQ(tf::tween::count(go), 0);
    seconds(2);
    plain->Reverse();
    EXPECT_EQ(tf::tween::count(go), 0);
    seconds(2);
    EXPECT_EQ(go.transform().local_position(), tf::Vector3(3, 4, 0));
    EXPECT_EQ(go.transform().local_scale(), tf::Vector3(2, 2, 2));
    EXPECT_EQ(img->color, authored);
    EXPECT_FLOAT_EQ(img->fill_amount(), 1);
}

// Each row plays a new element, since the start scale is derived once on waking. In the last
// delayed rows, 1 s less the 0.5 s delay leaves half the linear growth, 0.75, and at 1.5 s it is
// complete.
TEST_F(MoveUIBaseTest, PopUpGrowsFromHalfToItsAuthoredScale) {
    // ease number, delay, seconds after CallStart, expected scale (start 0.5, end 1)
    struct Row {
        int ease;
        float delay;
        double at;
        float scale;
    };
    const Row rows[] = {
        {0, 0, 0, 0.5f},     // in-quad, the default: set to the start at once
        {0, 0, 0.5, 0.625f}, // 0.5 + 0.5 * 0.5^2
        {0, 0, 1, 1},           {0, 0, 3, 1},       {21, 0, 0.5, 0.75f}, // linear
        {1, 0, 0.5, 0.875f},                                             // out-quad: 0.5 + 0.5 * (1 - 0.5^2)
        {21, 0.5f, 0.25, 0.5f}, // waits at the start during the delay
        {21, 0.5f, 1, 0.75f},   {21, 0.5f, 1.5, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "ease " << r.ease << " delay " << r.delay << " at " << r.at);
        MoveUIBase* m = element([&](MoveUIBase& e) {
            e.popup = true;
            e.effectType = r.ease;
            e.delay = r.delay;
        });
        tf::Transform& tr = m->transform();
        // An authored scale of 1 gives the start 1 - 0.5 = 0.5; it is stored on waking but not
        // applied until CallStart.
        EXPECT_FLOAT_EQ(m->_val, 0.5f);
        EXPECT_EQ(tr.local_scale(), tf::Vector3::one()); // nothing moves before CallStart
        m->CallStart();
        seconds(r.at);
        EXPECT_NEAR(tr.local_scale().x, r.scale, 1e-5);
        EXPECT_NEAR(tr.local_scale().y, r.scale, 1e-5);
        EXPECT_NEAR(tr.local_scale().z, r.scale, 1e-5);
        // Pop-up has no exit step.
        tf::GameObject::destroy(m->game_object());
        step();
    }
}

// No CallStart follows: the entry begins during end_build, so the scale is already at its start of
// 0.5 before the first frame.
TEST_F(MoveUIBaseTest, DirectPlayEntersAsSoonAsTheElementWakes) {
    MoveUIBase* m = element([](MoveUIBase& e) {
        e.popup = true;
        e.directPlay = true;
        e.effectType = 21;
    });
    EXPECT_FLOAT_EQ(m->transform().local_scale().x, 0.5f);
    seconds(0.5);
    EXPECT_FLOAT_EQ(m->transform().local_scale().x, 0.75f);
    seconds(0.5);
    EXPECT_FLOAT_EQ(m->transform().local_scale().x, 1);
}

// Entry and exit have different lengths, 0.5 s and 0.6 s, and each is checked on the frame before
// its end and on the end itself.
TEST_F(MoveUIBaseTest, FadedTextStartsInvisibleAndEndsExactlyAtItsOpacity) {
    const tf::Color tint{1, 0.5f, 0.25f, 1};
    MoveUIBase* m = element(
        [&](MoveUIBase& e) {
            e.alphaFade = true;
            e.IsText = true;
            e.alphaVal = 0.8f;
            e.time = 0.6f; // the fade in takes time - 0.1 = 0.5 s
            e.effectType = 21;
            e._textColor = tint;
        },
        true);
    // Waking gives the text its _textColor with alpha 0, so it is hidden until the entry.
    EXPECT_EQ(label->color, tf::Color(1, 0.5f, 0.25f, 0));

    m->CallStart();
    seconds(0.25);
    // Half of the 0.5 s fade in has passed, so alpha is half of 0.8.
    EXPECT_NEAR(label->color.a, 0.4f, 1e-5);
    EXPECT_FLOAT_EQ(label->color.r, 1);
    EXPECT_FLOAT_EQ(label->color.g, 0.5f);
    // With the 16 frames before, this is frame 31 of 32, where the fade must still be short of its
    // target.
    step(15); // 31/64 s
    EXPECT_LT(label->color.a, 0.8f);
    step(1); // 0.5 s
    EXPECT_EQ(label->color.a, 0.8f);
    seconds(1);
    EXPECT_EQ(label->color.a, 0.8f);

    m->Reverse(); // 0.8 -> 0 over the whole time, 0.6 s = 38.4 frames
    seconds(0.25);
    EXPECT_NEAR(label->color.a, 0.8f * (1 - 0.25f / 0.6f), 1e-5);
    // 16 + 22 = 38 frames lie just below 38.4, so some alpha is left; frame 39 passes the end and
    // must give exactly 0.
    step(22); // 38/64 s
    EXPECT_GT(label->color.a, 0);
    step(1);
    EXPECT_EQ(label->color.a, 0);
    EXPECT_FLOAT_EQ(label->color.b, 0.25f);
}

// Unlike text, an image with no _textColor set records its own color on waking and keeps showing
// it. That recorded alpha, 0.5, is where the entry starts and where the exit heads.
TEST_F(MoveUIBaseTest, FadedImageReturnsTowardItsRecordedOpacityThenEndsInvisible) {
    engine->begin_build();
    auto& go = tf::GameObject::create("Badge");
    auto* img = go.add_component<tf::Image>();
    img->color = {0.2f, 0.4f, 0.6f, 0.5f};
    auto* m = go.add_component<MoveUIBase>();
    m->alphaFade = true; // alphaVal 0 means 1; time 0 means 1, so the fade in takes 0.9 s
    m->effectType = 21;
    engine->end_build();
    EXPECT_EQ(m->_textColor, tf::Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_FLOAT_EQ(img->color.a, 0.5f); // an image stays visible until faded

    m->CallStart();
    step(29); // 29/64 s of 0.9 s: 0.5 + 0.5 * 29 / 57.6
    // 0.9 s is 57.6 frames, so 29 of them bring alpha to about 0.752.
    EXPECT_NEAR(img->color.a, 0.5f + 0.5f * 29 / 57.6f, 1e-4);
    seconds(1);
    EXPECT_EQ(img->color.a, 1);
    EXPECT_FLOAT_EQ(img->color.g, 0.4f);

    m->Reverse(); // 1 -> 0.5 over 1 s, then 0 at the end
    seconds(0.5);
    // Half-way from 1 back to the recorded 0.5. A fade straight to 0 would show 0.5 here.
    EXPECT_NEAR(img->color.a, 0.75f, 1e-5);
    seconds(0.5);
    // The fade itself runs to 0.5; the drop to 0 comes when it completes, so the last frame jumps.
    EXPECT_EQ(img->color.a, 0);
}

// Entry starts addValue away from home, but exit always ends one unit past it, on the same side,
// whatever addValue is.
TEST_F(MoveUIBaseTest, SlidesStartOffHomeComeHomeAndLeaveOneUnitPastIt) {
    // home (100, 50); the default ease is in-quad, so half-way in time is a quarter of the way
    struct Row {
        const char* name;
        bool x, y, left, up;
        int add;
        tf::Vector2 start, mid, gone;
    };
    // In the left row, 100 - 300 = -200 is the start, and a quarter of the 300 units later it is
    // at -125. The last row shows addValue 0 taken as 1: start 99, then 99.25.
    const Row rows[] = {
        {"left", true, false, true, false, 300, {-200, 50}, {-125, 50}, {99, 50}},
        {"right", true, false, false, false, 300, {400, 50}, {325, 50}, {101, 50}},
        {"up", false, true, false, true, 40, {100, 90}, {100, 80}, {100, 51}},
        {"down", false, true, false, false, 40, {100, 10}, {100, 20}, {100, 49}},
        {"offset 0 means 1", true, false, true, false, 0, {99, 50}, {99.25f, 50}, {99, 50}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MoveUIBase* m = element(
            [&](MoveUIBase& e) {
                e.xDir = r.x;
                e.yDir = r.y;
                e.left = r.left;
                e.up = r.up;
                e.addValue = r.add;
            },
            false, nullptr, {100, 50, 0});
        tf::Transform& tr = m->transform();
        // Waking stores the home coordinate of the moving axis in _val; the other axis must stay
        // untouched throughout.
        EXPECT_FLOAT_EQ(m->_val, r.x ? 100 : 50);
        EXPECT_EQ(tr.local_position(), tf::Vector3(r.start.x, r.start.y, 0));
        m->CallStart();
        seconds(0.5);
        EXPECT_EQ(tr.local_position(), tf::Vector3(r.mid.x, r.mid.y, 0));
        seconds(0.5);
        EXPECT_EQ(tr.local_position(), tf::Vector3(100, 50, 0));
        m->Reverse();
        seconds(1);
        EXPECT_EQ(tr.local_position(), tf::Vector3(r.gone.x, r.gone.y, 0));
        tf::GameObject::destroy(m->game_object());
        step();
    }
}

// The parent sits away from the origin so that world and local coordinates differ; under a parent
// at the origin the two would look alike.
TEST_F(MoveUIBaseTest, SlideHomeIsReadInWorldSpaceButReachedInTheLocalFrame) {
    auto& panel = tf::GameObject::create("Panel");
    panel.transform().set_position({1000, 0, 0});
    MoveUIBase* m = element(
        [](MoveUIBase& e) {
            e.xDir = true;
            e.left = true;
            e.addValue = 300;
        },
        false, &panel.transform(), {100, 50, 0});
    tf::Transform& tr = m->transform();
    // Panel at 1000 plus local 100 gives 1100; the start is then 1100 - 300 = 800 in the world,
    // which is -200 locally.
    EXPECT_FLOAT_EQ(m->_val, 1100);                    // world x
    EXPECT_EQ(tr.position(), tf::Vector3(800, 50, 0)); // pushed off in world space
    m->CallStart();
    seconds(1);
    EXPECT_EQ(tr.local_position(), tf::Vector3(1100, 50, 0)); // the world home used as a local x
    m->Reverse();
    seconds(1);
    // The exit also works in the local frame, from the same stored number: 1100 - 1 = 1099.
    EXPECT_EQ(tr.local_position(), tf::Vector3(1099, 50, 0));
}

// With the default time of 1 s, the slide in takes the first second, the element rests for
// another, and the exit runs from 2 s to 3 s.
TEST_F(MoveUIBaseTest, CallWithReverseSlidesInThenOutAfterTimePlusOneSecond) {
    MoveUIBase* m = element(
        [](MoveUIBase& e) {
            e.xDir = true;
            e.left = true;
            e.addValue = 300;
            e.effectType = 21;
        },
        false, nullptr, {100, 0, 0});
    tf::Transform& tr = m->transform();
    m->CallWithReverse();
    seconds(1.5);
    EXPECT_EQ(tr.local_position().x, 100);
    // At 1.5 s the element is home and the exit is still only a scheduled call.
    EXPECT_TRUE(m->is_invoking("Reverse"));
    seconds(1); // 2.5 s: half-way out
    // The exit covers one unit in 64 frames, about 0.016 per frame, so the tolerance allows the
    // scheduled call to land one frame off.
    EXPECT_NEAR(tr.local_position().x, 99.5f, 0.02f);
    seconds(1);
    EXPECT_EQ(tr.local_position().x, 99);
}

// The long entry delay would keep the fill at its old value through the whole test if it were
// obeyed.
TEST_F(MoveUIBaseTest, FillRunsFromZeroToItsValueAndBackAfterTheExitDelay) {
    MoveUIBase* m = element([](MoveUIBase& e) {
        e.Image_Fill = true;
        e._val = 0.75f;
        e.time = 0.5f;
        e.delay = 5; // a fill does not wait on entry
        e.revdelay = 0.25f;
        e.effectType = 21;
    });
    // A non-zero fill beforehand shows that the entry restarts from 0: half-way to 0.75 is then
    // 0.375, where a start at 0.1 would give 0.425.
    image->set_fill_amount(0.1f);
    m->CallStart();
    seconds(0.25);
    EXPECT_NEAR(image->fill_amount(), 0.375f, 1e-5);
    seconds(0.25);
    EXPECT_FLOAT_EQ(image->fill_amount(), 0.75f);
    m->Reverse();
    seconds(0.25);
    EXPECT_FLOAT_EQ(image->fill_amount(), 0.75f); // waiting out revdelay
    seconds(0.25);
    // Of the 0.5 s since Reverse, 0.25 s went to revdelay, so the 0.5 s exit is half done.
    EXPECT_NEAR(image->fill_amount(), 0.375f, 1e-5);
    seconds(0.25);
    EXPECT_FLOAT_EQ(image->fill_amount(), 0);
}

// The growth is an addition of 1 to x and y, not a factor, and z keeps its scale.
TEST_F(MoveUIBaseTest, PulseAddsOneOnEntryAndTakesItBackInHalfASecond) {
    MoveUIBase* m = element([](MoveUIBase& e) {
        e.scale = true;
        e.time = 2;
        e.effectType = 21;
    });
    tf::Transform& tr = m->transform();
    m->CallStart();
    seconds(1);
    EXPECT_EQ(tr.local_scale(), tf::Vector3(1.5f, 1.5f, 1));
    seconds(1);
    EXPECT_EQ(tr.local_scale(), tf::Vector3(2, 2, 1));
    m->Reverse();
    // The exit takes 0.5 s although time is 2, so the entry's length must not carry over.
    seconds(0.5);
    EXPECT_EQ(tr.local_scale(), tf::Vector3(1, 1, 1));
}

// Both delays are set to different values to show which one the exit uses.
TEST_F(MoveUIBaseTest, MoveToPosExitWaitsTheEntryDelay) {
    MoveUIBase* m = element([](MoveUIBase& e) {
        e.moveToPos = true;
        e._pos = {10, 20, 0};
        e.startPos = {-5, -5, 0};
        e.time = 0.5f;
        e.delay = 0.25f;
        e.revdelay = 2;
        e.effectType = 21;
    });
    tf::Transform& tr = m->transform();
    m->CallStart();
    seconds(0.25);
    // During the delay the element stays where it was authored; startPos is not applied on entry
    // and serves only as the exit's target.
    EXPECT_EQ(tr.local_position(), tf::Vector3(0, 0, 0));
    seconds(0.5);
    EXPECT_EQ(tr.local_position(), tf::Vector3(10, 20, 0));
    m->Reverse();
    seconds(0.75); // delay 0.25 + time 0.5, not revdelay
    EXPECT_EQ(tr.local_position(), tf::Vector3(-5, -5, 0));
}

// Both ends are plain local coordinates: _val is the place to arrive at, and addValue the place to
// leave to, not a distance from home. The authored position only supplies the axis that does not
// move.
TEST_F(MoveUIBaseTest, SideMovesGoToTheValueAndLeaveToTheOffset) {
    for (int axis : {0, 1}) {
        SCOPED_TRACE(axis == 0 ? "LR_Move" : "UD_Move");
        MoveUIBase* m = element(
            [&](MoveUIBase& e) {
                e.LR_Move = axis == 0;
                e.UD_Move = axis == 1;
                e._val = 30;
                e.addValue = 7;
                e.revdelay = 0.5f;
            },
            false, nullptr, {1, 2, 0});
        tf::Transform& tr = m->transform();
        // An x move must keep y at 2, and a y move must keep x at 1.
        const float other = axis == 0 ? 2 : 1;
        m->CallStart();
        seconds(1);
        EXPECT_FLOAT_EQ(tr.local_position()[axis], 30);
        EXPECT_FLOAT_EQ(tr.local_position()[1 - axis], other);
        m->Reverse();
        seconds(0.5);
        EXPECT_FLOAT_EQ(tr.local_position()[axis], 30); // waiting out revdelay
        // revdelay has passed, so this second is the exit's whole default time.
        seconds(1);
        EXPECT_FLOAT_EQ(tr.local_position()[axis], 7);
        EXPECT_FLOAT_EQ(tr.local_position()[1 - axis], other);
        tf::GameObject::destroy(m->game_object());
        step();
    }
}

// Scene data refers to these fields and operations by string, so renaming one in the class would
// break scenes without a compile error.
TEST_F(MoveUIBaseTest, ScenesReachOperationsAndFieldsByName) {
    MoveUIBase* m = element([](MoveUIBase&) {});
    const tf::ClassInfo& info = m->class_info();
    // Values arrive as text and are converted by the field. They are set after waking, and the
    // pop-up still works because its start of 0.5 was derived for the plain element too.
    ASSERT_TRUE(info.find_field("popup")->set(m, "true"));
    ASSERT_TRUE(info.find_field("effectType")->set(m, "21"));
    info.find_operation("CallStart")->call(m, {});
    seconds(0.5);
    EXPECT_FLOAT_EQ(m->transform().local_scale().x, 0.75f);
    for (const char* op :
         {"Reverse", "Call", "CallWithReverse", "ChangeVal", "TextFade", "SpriteFade", "OnTextFadeComplete",
          "OnSpriteFadeComplete", "OnTextFadeReverseComplete", "OnSpriteFadeReverseComplete"})
        EXPECT_NE(info.find_operation(op), nullptr) << op;
    // The tween callbacks by message, as the tweens send them.
    m->game_object().send_message("SpriteFade", 0.25f);
    EXPECT_FLOAT_EQ(image->color.a, 0.25f);
    // The number in the message becomes the fill amount directly, with no tween in between.
    m->game_object().send_message("ChangeVal", 0.5f);
    EXPECT_FLOAT_EQ(image->fill_amount(), 0.5f);
}

TEST_F(MoveUIBaseTest, UnknownEaseNumberIsReportedAndPlaysLinear) {
    MoveUIBase* m = element([](MoveUIBase& e) {
        e.popup = true;
        e.effectType = 40;
    });
    {
        // The scope covers only CallStart, where the ease number is looked up; a report during the
        // later frames would fail the test.
        tf::test::ExpectBadData bad;
        m->CallStart();
        EXPECT_TRUE(bad.any_contains("effectType"));
    }
    seconds(0.5);
    // 0.75 is the linear half-way value; the default in-quad ease would give 0.625.
    EXPECT_FLOAT_EQ(m->transform().local_scale().x, 0.75f);
}

TEST_F(MoveUIBaseTest, FadedTextWithoutATextIsReportedNotCrashing) {
    // The scope opens before the build because waking already looks for the text and reports that
    // it is missing.
    tf::test::ExpectBadData bad;
    engine->begin_build();
    auto& go = tf::GameObject::create("Broken");
    auto* m = go.add_component<MoveUIBase>();
    m->alphaFade = true;
    m->IsText = true;
    engine->end_build();
    EXPECT_FALSE(bad.reports().empty());
    // A direct call passes the exception on to its C++ caller, while the message below turns it
    // into a report.
    EXPECT_THROW(m->CallStart(), tf::MissingObject); // stops at the fade: the text is missing
    m->game_object().send_message("CallStart");      // from the scene: reported, the game goes on
    // 70 frames outlast the default fade of about a second, so a tween left behind by the broken
    // element would have run to its end.
    step(70);
}

} // namespace
