// Immediate-mode GUI: buttons click on press and release inside, in top-left coordinates under
// the GUI matrix; the draw list is per frame.
#include "engine/ui/immediate_gui.hpp"

#include "ui_fixture.hpp"

using namespace tf;
using tf::test::UiTest;

namespace {

// Emits four controls per call in a fixed order: box, "OK", "Under", label. The draw list test
// indexes its entries by that order, so a control added in the middle shifts them. The matrix is
// set before the first control, so it applies to the whole set.
class GuiProbe : public Component {
    TF_COMPONENT(GuiProbe, Component)
public:
    Matrix4x4 matrix = Matrix4x4::identity();
    int clicks = 0;
    int second_clicks = 0;
    bool draw = true;
    void on_gui() override {
        // Returns before set_matrix as well, so a frame with draw off leaves the GUI matrix
        // untouched by the probe.
        if (!draw) return;
        gui::set_matrix(matrix);
        gui::box({0, 0, 300, 200});
        if (gui::button({10, 10, 100, 40}, "OK")) ++clicks;
        // Shares its rectangle with "OK", so a click handed to both would raise second_clicks too.
        if (gui::button({10, 10, 100, 40}, "Under")) ++second_clicks; // same place, drawn later
        gui::label({10, 60, 200, 20}, "hello");
    }
};

class ImmediateGuiTest : public UiTest {
protected:
    GuiProbe* probe = GameObject::create("gui").add_component<GuiProbe>();
};

} // namespace

TF_REGISTER(GuiProbe) {}

TEST_F(ImmediateGuiTest, ButtonClicksWhenPressedAndReleasedInsideTopLeftCoordinates) {
    struct Case {
        const char* name;
        Matrix4x4 matrix;
        Vector2 press, release; // input pixels, origin bottom left (screen height 720)
        int clicks;
    };
    const Matrix4x4 scale2 = Matrix4x4::scale({2, 2, 1});
    const Matrix4x4 moved = Matrix4x4::translate({500, 100, 0});
    // GUI y is 720 minus input y: 690 becomes 30, inside the button's 10..50, while 30 becomes
    // 690. The point (15, 705) becomes (15, 15), inside the unscaled button but left of the scaled
    // one, which starts at 20.
    const Case cases[] = {
        {"inside (gui y 30)", Matrix4x4::identity(), {50, 690}, {60, 685}, 1},
        {"the same spot from the bottom is outside", Matrix4x4::identity(), {50, 30}, {50, 30}, 0},
        {"released outside", Matrix4x4::identity(), {50, 690}, {300, 690}, 0},
        {"pressed outside", Matrix4x4::identity(), {300, 690}, {50, 690}, 0},
        {"scaled rect 20..220 x 20..100", scale2, {150, 720 - 60}, {200, 720 - 90}, 1},
        {"scaled: the unscaled spot misses", scale2, {15, 705}, {15, 705}, 0},
        {"translated rect 510..610 x 110..150", moved, {550, 720 - 120}, {550, 720 - 120}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe->matrix = c.matrix;
        // One probe serves the whole table, so its counts must restart for each case.
        probe->clicks = probe->second_clicks = 0;
        src.move_mouse(c.press);
        src.mouse_button_down(0);
        step();
        EXPECT_EQ(probe->clicks, 0); // not on the press
        src.move_mouse(c.release);
        src.mouse_button_up(0);
        step();
        EXPECT_EQ(probe->clicks, c.clicks);
        EXPECT_EQ(probe->second_clicks, 0); // one click, one button
        step();
        EXPECT_EQ(probe->clicks, c.clicks); // only in the release frame
    }
}

TEST_F(ImmediateGuiTest, FirstTouchWorksLikeTheMouse) {
    src.tap({50, 690});
    step(2);
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(ImmediateGuiTest, DrawListRecordsEachFrameUnderTheMatrixAndColour) {
    gui_system(*engine).color = Color::black(); // colour persists across frames
    // A GUI point p maps to (100, 50) + 2p. The button at (10, 10) lands at (120, 70) and its 100
    // x 40 becomes 200 x 80. The font size is recorded as set, 24 and not 48.
    probe->matrix = Matrix4x4::trs({100, 50, 0}, Quaternion::identity(), {2, 2, 1});
    gui::skin().button.font_size = 24;
    step();
    const auto& list = gui::draw_list();
    // Stops the test here on a wrong count, as the checks below index up to list[3].
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].kind, gui::DrawKind::Box);
    EXPECT_EQ(list[0].rect, Rect(100, 50, 600, 400));
    EXPECT_EQ(list[1].kind, gui::DrawKind::Button);
    EXPECT_EQ(list[1].text, "OK");
    EXPECT_EQ(list[1].rect, Rect(120, 70, 200, 80));
    EXPECT_EQ(list[1].font_size, 24);
    EXPECT_EQ(list[3].kind, gui::DrawKind::Label);
    EXPECT_EQ(list[3].rect, Rect(120, 170, 400, 40));
    EXPECT_EQ(list[3].color, Color::black());
    probe->draw = false;
    step();
    EXPECT_TRUE(gui::draw_list().empty());
    EXPECT_EQ(gui::color(), Color::black());
    EXPECT_TRUE(gui::matrix().is_identity()); // reset every frame
}
