// The zoom controls: the strip and its arming area, the assault slider's press and release, the
// magnification label and the fill bar.
#include "aiming/show_zoom_value.hpp"
#include "aiming/slider_lines.hpp"
#include "aiming/zoom_script.hpp"
#include "aiming/zoom_slider.hpp"
#include "aiming/zoom_slider_script.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "hunt/generic_shooter.hpp"
#include "support/engine_fixture.hpp"

namespace tf::test {

// Follows a zoom setting from its input to what depends on it: slider value to label, fill bar and
// weapon view angle, and pointer height to knob position and zoom amount. The label's arithmetic
// is checked first without a scene, then again through live components, where a slider change
// shows after the next step. Scene objects are built while the scene loads, and a step follows so
// that the components have started. On the strip, Touch_Enable comes on with a press in the arming
// area and goes off on release; the drag tests switch it on by hand.
TEST(ShowZoomValueLabel, TenthsRoundHalvesToEvenAndPrintShort) {
    struct Case {
        float step, slider;
        const char* label;
    };
    // The value is (step + 1) x slider / 10, so 9 and 7 give 10 x 7 / 10 = 7. Both halves go to an
    // even tenth: 0.15 to 0.2 and 0.75 to 0.8.
    const Case cases[] = {
        {4, 5, "x 2.5"},                                        // (4 + 1) x 5 / 10
        {4, 6, "x 3"},                                          // a whole number without a decimal
        {4, 0, "x 0"},      {4, 10, "x 5"}, {2, 0.5f, "x 0.2"}, // 0.15: the half goes to the even tenth
        {2, 2.5f, "x 0.8"},                                     // 0.75 -> 0.8
        {9, 7, "x 7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowZoomValue::label(c.step, c.slider), c.label) << c.step << " " << c.slider;
}

class ZoomControlsTest : public EngineTest {
protected:
    Slider& make_slider(GameObject& go, float value) {
        auto* s = go.add_component<Slider>();
        // The maximum is set before the value, so that values such as 7 are within range when they
        // arrive. It is also what the fill bar divides by: 7 / 10 = 0.7.
        s->set_max_value(10);
        s->set_value(value);
        return *s;
    }
    SyntheticInput& pointer() { return input().synthetic(); }
    /// Screen pixels of a viewport height on the default 1280 x 720 screen.
    static Vector2 at_height(float y) { return {640, y * 720}; }
};

TEST_F(ZoomControlsTest, LabelAndFillBarFollowTheSlider) {
    ShowZoomValue* label = nullptr;
    Slider* slider = nullptr;
    Image* fill = nullptr;
    load("Hud", [&](Scene&) {
        auto& s = GameObject::create("ZoomSlider");
        slider = &make_slider(s, 5);
        auto& l = GameObject::create("ZoomLabel");
        l.add_component<Text>();
        label = l.add_component<ShowZoomValue>();
        label->Slider = slider;
        label->ZoomValue = 4;
        auto& bar = GameObject::create("Lines", &s.transform());
        fill = bar.add_component<Image>();
        bar.add_component<SliderLines>();
    });
    step();
    EXPECT_EQ(label->get_component<Text>()->text, "x 2.5");
    EXPECT_FLOAT_EQ(fill->fill_amount(), 0.5f);
    slider->set_value(7);
    step();
    EXPECT_EQ(label->get_component<Text>()->text, "x 3.5");
    EXPECT_FLOAT_EQ(fill->fill_amount(), 0.7f);
    slider->set_value(10);
    step();
    EXPECT_FLOAT_EQ(fill->fill_amount(), 1);
}

TEST_F(ZoomControlsTest, SliderPressAndReleaseSetTheScopeView) {
    ZoomSlider* zoom = nullptr;
    genericShooter* weapon = nullptr;
    load("Hud", [&](Scene&) {
        auto& s = GameObject::create("ZoomSlider");
        zoom = s.add_component<ZoomSlider>();
        zoom->MySlider = &make_slider(s, 7);
        weapon = GameObject::create("Weapon").add_component<genericShooter>();
        weapon->ZoomMiltiplier = 5;
    });
    step();
    zoom->SliderState(true);
    EXPECT_TRUE(zoom->Is_AtSlider);
    EXPECT_FLOAT_EQ(weapon->aimFOV, 10); // 45 - 7 x 5
    // The slider changes between press and release, so the second result shows that the release
    // reads it afresh: 45 - 3 x 5 = 30.
    zoom->MySlider->set_value(3);
    zoom->SliderState(false);
    EXPECT_FALSE(zoom->Is_AtSlider);
    EXPECT_FLOAT_EQ(weapon->aimFOV, 30);
}

class ZoomStripTest : public ZoomControlsTest {
protected:
    void SetUp() override {
        load("Hud", [&](Scene&) {
            knob = &GameObject::create("Knob");
            // The knob starts at the strip's lower end, where the zoom amount is 0. Its x of 3
            // differs from the pointer's, so a drag that moved more than the height would show.
            knob->transform().set_position({3, 0.2f, 10});
            strip = GameObject::create("ZoomStrip").add_component<ZoomScript>();
            strip->SliderObj = knob;
            strip->Height_Min = 0.2f;
            strip->Height_Max = 0.8f;
            auto& area = GameObject::create("ZoomArea");
            image = area.add_component<Image>();
            // This is the highest opacity the tests see the arming area accept; 0.6 is refused.
            image->color.a = 0.5f;
            area.add_component<ZoomSlider_Script>();
        });
        step();
    }
    void press_at(float y) {
        pointer().move_mouse(at_height(y));
        pointer().mouse_button_down();
        step();
    }
    void drag_to(float y) {
        pointer().move_mouse(at_height(y));
        step();
    }
    GameObject* knob = nullptr;
    ZoomScript* strip = nullptr;
    Image* image = nullptr;
};

// Each frame works out the amount from the knob's present height and only then moves the knob. The
// press therefore reads 0.2 and gives 0, and a new height has to be held for a second frame before
// its amount appears.
TEST_F(ZoomStripTest, KnobHeightGivesTheZoomAmountAFrameLate) {
    EXPECT_FLOAT_EQ(strip->Height_Total, 0.6f);
    strip->Touch_Enable = true;
    press_at(0.8f);
    EXPECT_EQ(strip->ZoomValue, 0) << "read from where the knob was";
    EXPECT_FLOAT_EQ(knob->transform().position().y, 0.8f);
    EXPECT_FLOAT_EQ(knob->transform().position().x, 3);
    drag_to(0.8f);
    EXPECT_EQ(strip->ZoomValue, 16); // (0.8 - 0.2) / 0.6 x 0.8 x 20
    drag_to(0.5f);
    // The first call at 0.5 still read the knob at 0.8; this one reads (0.5 - 0.2) / 0.6 = 0.5.
    drag_to(0.5f);
    EXPECT_EQ(strip->ZoomValue, 8); // 0.5 x 0.8 x 20 = 8

    // Heights outside 0.2 to 0.8 are ignored and not pulled to the nearest end, so the knob stays
    // at 0.5.
    drag_to(0.9f); // above the strip: nothing moves
    drag_to(0.1f); // below it: neither
    EXPECT_EQ(strip->ZoomValue, 8);
    EXPECT_FLOAT_EQ(knob->transform().position().y, 0.5f);

    pointer().mouse_button_up();
    step();
    EXPECT_FALSE(strip->Touch_Enable);
}

TEST_F(ZoomStripTest, ArmingAreaAnswersOnlyWhenSeeThrough) {
    // The area's own rectangle is -50..50 around its pivot: screen pixels (20, 20) fall inside it.
    const Vector2 inside{20, 20};
    image->color.a = 0.6f;
    pointer().move_mouse(inside);
    pointer().mouse_button_down();
    step();
    EXPECT_FALSE(strip->Touch_Enable);
    // The button has to come up first, so that the next attempt is a new press and not the refused
    // one still held.
    pointer().mouse_button_up();
    step();

    image->color.a = 0.5f;
    pointer().mouse_button_down();
    step();
    EXPECT_TRUE(strip->Touch_Enable);
    // The image shrinks to a hundredth while held and to nothing on release.
    EXPECT_FLOAT_EQ(image->transform().local_scale().x, 0.01f);
    pointer().mouse_button_up();
    step();
    EXPECT_FALSE(strip->Touch_Enable);
    EXPECT_FLOAT_EQ(image->transform().local_scale().x, 0);

    // Shrunk to nothing it still answers.
    pointer().mouse_button_down();
    // The pointer has not moved, so the touch area cannot depend on the image's scale.
    step();
    EXPECT_TRUE(strip->Touch_Enable);
}

TEST_F(ZoomStripTest, StripWithoutHeightIsBadDataAndKeepsItsAmount) {
    strip->Height_Max = strip->Height_Min = 0.5f;
    // The total was already worked out as 0.6 when the strip started, so it is cleared by hand
    // along with the limits.
    strip->Height_Total = 0;
    strip->ZoomValue = 4;
    strip->Touch_Enable = true;
    // The watcher must exist before the press, since it collects the reports. Two frames with a
    // zero height give a single report, and the amount stays at 4.
    ExpectBadData bad;
    press_at(0.5f);
    drag_to(0.5f);
    EXPECT_EQ(strip->ZoomValue, 4);
    EXPECT_EQ(bad.reports().size(), 1u);
}

} // namespace tf::test
