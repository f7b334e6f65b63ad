// Keyboard and gamepad focus: the direction search over layouts worked out by hand, a page taking
// the focus to its first control, arrows / d-pad moving it, Enter / A pressing it, pointer use
// hiding the frame, controls under a popup left out, and the back key.
#include <map>
#include <string>
#include <vector>

#include "engine/ui/selectable.hpp"
#include "ui_fixture.hpp"

using namespace tf;
using tf::test::UiTest;

namespace {

class FocusTest : public UiTest {
protected:
    /// A button whose click records its own name.
    Button& named_button(const char* name, GameObject& parent, Rect r) {
        Button& b = make_button(name, parent, r);
        b.on_click.calls.clear();
        b.on_click.add_call(rec, "SetText", std::string(name));
        buttons[name] = &b;
        return b;
    }
    std::string focused_name() const {
        Selectable* s = events.focused();
        return s ? s->game_object().name() : std::string();
    }
    std::map<std::string, Button*> buttons;
};

struct Place {
    const char* name;
    Rect rect;
};

} // namespace

TEST_F(FocusTest, TheNearestControlAheadIsChosen) {
    // Centres: a 3 x 3 grid of 100 x 50 buttons centred at x 250, 550, 850 and y 125, 325, 525.
    const std::vector<Place> grid = {
        {"TL", {200, 500, 100, 50}}, {"TM", {500, 500, 100, 50}}, {"TR", {800, 500, 100, 50}},
        {"ML", {200, 300, 100, 50}}, {"MM", {500, 300, 100, 50}}, {"MR", {800, 300, 100, 50}},
        {"BL", {200, 100, 100, 50}}, {"BM", {500, 100, 100, 50}}, {"BR", {800, 100, 100, 50}},
    };
    // From the centre (640, 360): Far straight up at (640, 660) scores 300 / 300^2 = 0.0033;
    // Near at (700, 460), 100 up and 60 across, scores 100 / 13600 = 0.0074; Straight at
    // (640, 560) and Slant at (760, 520), both 200 away, score 0.005 and 0.004.
    const std::vector<Place> scores = {
        {"From", {590, 335, 100, 50}},
        {"Far", {590, 635, 100, 50}},
        {"Near", {650, 435, 100, 50}},
        {"Below", {590, 200, 100, 50}},
    };
    const std::vector<Place> slant = {
        {"From", {590, 335, 100, 50}},
        {"Slant", {710, 495, 100, 50}},
        {"Straight", {590, 535, 100, 50}},
    };
    // Only controls behind (or level with) the focus in that direction: nothing moves.
    const std::vector<Place> behind = {
        {"From", {590, 335, 100, 50}},
        {"Level", {900, 335, 100, 50}},
        {"Down", {590, 100, 100, 50}},
    };
    struct Case {
        const char* layout_name;
        const std::vector<Place>* layout;
        const char* from;
        NavDirection dir;
        const char* expected; // "" for none
    };
    const Case cases[] = {
        {"grid", &grid, "MM", NavDirection::Up, "TM"},
        {"grid", &grid, "MM", NavDirection::Down, "BM"},
        {"grid", &grid, "MM", NavDirection::Left, "ML"},
        {"grid", &grid, "MM", NavDirection::Right, "MR"},
        {"grid", &grid, "TL", NavDirection::Down, "ML"},
        {"grid", &grid, "TL", NavDirection::Right, "TM"},
        {"grid", &grid, "TL", NavDirection::Left, ""},
        {"grid", &grid, "TL", NavDirection::Up, ""},
        {"grid", &grid, "BR", NavDirection::Left, "BM"},
        {"near beats far", &scores, "From", NavDirection::Up, "Near"},
        {"near beats far", &scores, "From", NavDirection::Down, "Below"},
        {"straighter wins at equal distance", &slant, "From", NavDirection::Up, "Straight"},
        {"straighter wins at equal distance", &slant, "From", NavDirection::Right, "Slant"},
        {"nothing ahead", &behind, "From", NavDirection::Up, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout_name) + " from " + c.from);
        GameObject& canvas = make_canvas("Page");
        std::map<std::string, Selectable*> by_name;
        std::vector<Selectable*> all;
        for (const Place& p : *c.layout) {
            Selectable* s = &make_button(p.name, canvas, p.rect);
            by_name[p.name] = s;
            all.push_back(s);
        }
        step();
        Selectable* got = events.find_neighbour(*by_name.at(c.from), c.dir, all);
        EXPECT_EQ(got ? got->game_object().name() : std::string(), c.expected);
        // The same answer from the controls the event system finds pressable itself.
        Selectable* live = events.find_neighbour(*by_name.at(c.from), c.dir);
        EXPECT_EQ(live, got);
        GameObject::destroy(canvas);
        step();
    }
}

TEST_F(FocusTest, AnExplicitNeighbourWinsWhilePressable) {
    GameObject& canvas = make_canvas("Page");
    Button& from = named_button("From", canvas, {590, 335, 100, 50});
    named_button("Near", canvas, {590, 435, 100, 50});
    Button& far = named_button("Far", canvas, {100, 100, 100, 50});
    from.nav_up = &far;
    step();
    EXPECT_EQ(events.find_neighbour(from, NavDirection::Up), &far);
    far.interactable = false;
    step();
    EXPECT_EQ(events.find_neighbour(from, NavDirection::Up)->game_object().name(), "Near");
    far.interactable = true;
    far.game_object().set_active(false);
    step();
    EXPECT_EQ(events.find_neighbour(from, NavDirection::Up)->game_object().name(), "Near");
}

TEST_F(FocusTest, KeysAndPadMoveAndPressTheFocus) {
    GameObject& canvas = make_canvas("Page");
    named_button("Play", canvas, {540, 400, 200, 60});
    named_button("Settings", canvas, {540, 300, 200, 60});
    named_button("Quit", canvas, {540, 200, 200, 60});
    step();
    // The page opened: its first control has the focus, not yet drawn.
    EXPECT_EQ(focused_name(), "Play");
    EXPECT_FALSE(events.focus_frame());

    struct Press {
        const char* what;
        std::function<void()> act;
        const char* focus_after;
        bool frame_after;
        const char* pressed; // "" for no click
    };
    const Press presses[] = {
        {"a first arrow only shows the focus", [&] { src.tap_key("down"); }, "Play", true, ""},
        {"down", [&] { src.tap_key("down"); }, "Settings", true, ""},
        {"d-pad down", [&] { src.gamepad_press(GamepadButton::DpadDown); }, "Quit", true, ""},
        {"down at the last control stays", [&] { src.tap_key("down"); }, "Quit", true, ""},
        {"d-pad up", [&] { src.gamepad_press(GamepadButton::DpadUp); }, "Settings", true, ""},
        {"Enter presses", [&] { src.tap_key("return"); }, "Settings", true, "SetText Settings"},
        {"up", [&] { src.tap_key("up"); }, "Play", true, ""},
        {"A presses", [&] { src.gamepad_press(GamepadButton::A); }, "Play", true, "SetText Play"},
        {"the mouse hides the frame",
         [&] {
             src.move_mouse({10, 10});
         },
         "Play", false, ""},
        {"keypad enter presses while hidden", [&] { src.tap_key("enter"); }, "Play", true, "SetText Play"},
    };
    src.gamepad_connect();
    step();
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        rec->calls.clear();
        p.act();
        step(2);
        EXPECT_EQ(focused_name(), p.focus_after);
        EXPECT_EQ(events.focus_frame().has_value(), p.frame_after);
        EXPECT_EQ(rec->calls.empty() ? std::string() : rec->calls.front(), p.pressed);
        EXPECT_LE(rec->calls.size(), 1u);
    }
    // The frame is drawn around the focused control.
    ASSERT_TRUE(events.focus_frame());
    EXPECT_EQ(*events.focus_frame(), (Rect{540, 400, 200, 60}));
}

TEST_F(FocusTest, APopupTakesTheFocusAndCoversThePage) {
    GameObject& page = make_canvas("Page");
    named_button("Play", page, {540, 400, 200, 60});
    named_button("Quit", page, {540, 200, 200, 60});
    step();
    src.tap_key("down");
    src.tap_key("down");
    step(4);
    EXPECT_EQ(focused_name(), "Quit");

    // A dialog over the whole screen, opened on a higher canvas.
    GameObject& popup = make_canvas("Popup", 5);
    make_box("Shade", popup, 0, 0, 1280, 720);
    named_button("Yes", popup, {400, 300, 150, 60});
    named_button("No", popup, {700, 300, 150, 60});
    step();
    EXPECT_EQ(focused_name(), "Yes");
    // Down finds nothing on the popup, and the page beneath is covered.
    src.tap_key("down");
    step(2);
    EXPECT_EQ(focused_name(), "Yes");
    src.tap_key("right");
    step(2);
    EXPECT_EQ(focused_name(), "No");

    // The popup closes: the next key starts again from the page's first control.
    popup.get_component<Canvas>()->set_enabled(false);
    step();
    rec->calls.clear();
    src.tap_key("return");
    step(2);
    EXPECT_EQ(focused_name(), "Play");
    EXPECT_TRUE(rec->calls.empty()) << "the key that finds the focus again does not press";
    src.tap_key("return");
    step(2);
    ASSERT_EQ(rec->calls.size(), 1u);
    EXPECT_EQ(rec->calls[0], "SetText Play");
}

TEST_F(FocusTest, APageSlidingInTakesTheFocusOnceItCanBePressed) {
    GameObject& page = make_canvas("Page");
    named_button("Play", page, {540, 400, 200, 60});
    // Opened in the same frame, above the page, its button still off screen.
    GameObject& panel = make_canvas("Panel", 3);
    Button& claim = named_button("Claim", panel, {-900, 300, 200, 60});
    // A backdrop canvas without controls opened above both claims nothing.
    GameObject& shade = make_canvas("Fade", 9);
    make_box("Dim", shade, 0, 0, 10, 10);
    step(3);
    EXPECT_EQ(focused_name(), "");
    RectTransform::of(claim.game_object()).set_anchored_position({540, 300});
    step();
    EXPECT_EQ(focused_name(), "Claim");
}

TEST_F(FocusTest, NavigationOffLeavesTheKeysAlone) {
    GameObject& page = make_canvas("Page");
    named_button("Play", page, {540, 400, 200, 60});
    named_button("Quit", page, {540, 200, 200, 60});
    step();
    events.set_navigation_enabled(false);
    src.tap_key("down");
    src.tap_key("return");
    src.gamepad_connect();
    src.gamepad_press(GamepadButton::A);
    step(6);
    EXPECT_TRUE(rec->calls.empty());
    EXPECT_FALSE(events.focus_frame());
    // A frame shown before is hidden while navigation is off.
    events.set_navigation_enabled(true);
    src.tap_key("up");
    step(2);
    ASSERT_TRUE(events.focus_frame());
    events.set_navigation_enabled(false);
    EXPECT_FALSE(events.focus_frame());
    events.set_navigation_enabled(true);
    src.tap_key("down");
    src.tap_key("down");
    step(4);
    EXPECT_EQ(focused_name(), "Quit");
}

TEST_F(FocusTest, EscapeAndBAreTheBackKey) {
    src.gamepad_connect();
    step();
    struct Case {
        const char* what;
        std::function<void()> act;
        bool back;
    };
    const Case cases[] = {
        {"escape", [&] { src.press_key("escape"); }, true},
        {"escape held", [] {}, false},
        {"escape released", [&] { src.release_key("escape"); }, false},
        {"B", [&] { src.gamepad_button_down(GamepadButton::B); }, true},
        {"B held", [] {}, false},
        {"A is not back",
         [&] {
             src.gamepad_button_up(GamepadButton::B);
             src.gamepad_button_down(GamepadButton::A);
         },
         false},
        {"backspace is not back", [&] { src.press_key("backspace"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        step();
        EXPECT_EQ(in.back_key_down(), c.back);
    }
}
