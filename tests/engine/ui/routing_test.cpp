// Pointer routing: the topmost raycast target wins, hidden and covered controls get nothing,
// clicks need press and release on the same control, triggers report press and release, sliders
// follow the pointer.
#include <functional>

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "ui_fixture.hpp"

using namespace tf;
using tf::test::Recorder;
using tf::test::UiTest;

namespace {

// Menu (sort 0): Back fills the screen, Play at (100, 100) 200 x 80 inside it with a Label child.
// Overlay (sort 1): Cover at (150, 100) 50 x 50, over Play's middle.
class RoutingTest : public UiTest {
protected:
    // Menu is made before Overlay, which matters when a case gives both the same sort order: the
    // later root then draws on top.
    RoutingTest() {
        menu = &make_canvas("Menu");
        back = &make_box("Back", *menu, 0, 0, 1280, 720);
        // Back is the parent of Play, so this handler also shows whether a click that Play doesn't
        // take travels up the hierarchy.
        back->add_component<EventTrigger>()
            ->add(EventTriggerType::PointerClick)
            .add_call(rec, "SetText", std::string("back"));
        play = &make_button("Play", *back, {100, 100, 200, 80});
        GameObject& label = GameObject::create("Label", &play->transform());
        RectTransform::of(label).stretch_to_parent();
        // The label fills the button and is hit in its place, so clicks in these tests reach Play
        // through its child.
        label.add_component<Text>()->text = "Play";
        overlay = &make_canvas("Overlay", 1);
        cover = &make_box("Cover", *overlay, 150, 100, 50, 50);
    }
    GameObject* menu;
    GameObject* back;
    Button* play;
    GameObject* overlay;
    GameObject* cover;
};

} // namespace

// No frame runs between a change and its hit test, so the query has to see the change at once. The
// point (160, 120) lies in both Play and Cover, (120, 120) in Play but left of Cover, which starts
// at x 150.
TEST_F(RoutingTest, TopmostTargetWins) {
    struct Case {
        const char* name;
        std::function<void()> change;
        Vector2 point;
        const char* hit;
    };
    const Case cases[] = {
        {"plain spot on the button: its label (a child draws over its parent)",
         [] {},
         {120, 120},
         "Menu/Back/Play/Label"},
        {"the higher canvas covers", [] {}, {160, 120}, "Overlay/Cover"},
        {"background", [] {}, {900, 500}, "Menu/Back"},
        {"outside every rectangle of the overlay", [] {}, {1000, 100}, "Menu/Back"},
        {"lower sort order goes under",
         [&] { overlay->get_component<Canvas>()->sort_order = -1; },
         {160, 120},
         "Menu/Back/Play/Label"},
        {"equal sort order: later in the hierarchy on top",
         [&] { overlay->get_component<Canvas>()->sort_order = 0; },
         {160, 120},
         "Overlay/Cover"},
        {"inactive cover", [&] { cover->set_active(false); }, {160, 120}, "Menu/Back/Play/Label"},
        {"disabled canvas",
         [&] { overlay->get_component<Canvas>()->set_enabled(false); },
         {160, 120},
         "Menu/Back/Play/Label"},
        {"not a raycast target",
         [&] { cover->get_component<Image>()->raycast_target = false; },
         {160, 120},
         "Menu/Back/Play/Label"},
        {"disabled graphic",
         [&] { cover->get_component<Image>()->set_enabled(false); },
         {160, 120},
         "Menu/Back/Play/Label"},
        {"group lets rays through",
         [&] { overlay->add_component<CanvasGroup>()->blocks_raycasts = false; },
         {160, 120},
         "Menu/Back/Play/Label"},
        {"non-interactable group still blocks",
         [&] { overlay->add_component<CanvasGroup>()->interactable = false; },
         {160, 120},
         "Overlay/Cover"},
        {"a later sibling draws over an earlier one",
         [&] { make_box("Late", *back, 100, 100, 30, 30); },
         {110, 110},
         "Menu/Back/Late"},
        {"the whole menu hidden", [&] { menu->set_active(false); }, {120, 120}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(hit_path(c.point), c.hit);
        // Undo the change for the next case.
        menu->set_active(true);
        cover->set_active(true);
        Canvas* oc = overlay->get_component<Canvas>();
        oc->set_enabled(true);
        oc->sort_order = 1;
        cover->get_component<Image>()->raycast_target = true;
        cover->get_component<Image>()->set_enabled(true);
        // Two cases add a group to Overlay. Left behind, the one with blocks_raycasts off would
        // keep letting rays through Cover in the cases that follow.
        for (CanvasGroup* g : overlay->get_components<CanvasGroup>())
            GameObject::destroy(*g);
        // Late exists after one case alone, so for the others find gives null and there is nothing
        // to remove.
        if (Transform* late = back->transform().find("Late")) GameObject::destroy(late->game_object());
        step();
    }
}

TEST_F(RoutingTest, ClickNeedsPressAndReleaseOnTheSameControl) {
    struct Case {
        const char* name;
        Vector2 press, release;
        std::vector<std::string> calls;
    };
    // Play covers 100..300 by 100..180, so (290, 170) is still on it, though far from the press.
    // Releasing over Back gives no background click either, although Back is Play's parent: the
    // press belonged to Play. Under the cover both ends land on Cover, which has no handler and is
    // not below Back.
    const Case cases[] = {
        {"on the button", {120, 120}, {290, 170}, {"Ping"}},
        {"released off it", {120, 120}, {900, 500}, {}},
        {"pressed off it", {900, 500}, {120, 120}, {}},
        {"on the background", {900, 500}, {910, 510}, {"SetText back"}},
        {"under the cover", {160, 120}, {170, 130}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec->calls.clear();
        src.move_mouse(c.press);
        src.mouse_button_down(0);
        // A frame between press and release, so that the two are routed separately.
        step();
        src.move_mouse(c.release);
        src.mouse_button_up(0);
        step();
        EXPECT_EQ(rec->calls, c.calls);
    }
}

TEST_F(RoutingTest, BlockedControlsGetNothing) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> calls;
    };
    // The cases separate two outcomes. A button that is not interactable still takes the click and
    // gives it to nobody, while a disabled one lets it pass to its parent Back. With the button
    // hidden Back is hit directly, and with the canvas disabled nothing on the page is hit.
    const Case cases[] = {
        {"clickable", [] {}, {"Ping"}},
        {"not interactable: eaten, the background gets nothing", [&] { play->interactable = false; }, {}},
        {"inside a non-interactable group",
         [&] { back->add_component<CanvasGroup>()->interactable = false; },
         {}},
        {"disabled button: the click goes on to the handler above",
         [&] { play->set_enabled(false); },
         {"SetText back"}},
        {"hidden button", [&] { play->game_object().set_active(false); }, {"SetText back"}},
        {"hidden page", [&] { menu->get_component<Canvas>()->set_enabled(false); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec->calls.clear();
        c.change();
        click_at({120, 120});
        EXPECT_EQ(rec->calls, c.calls);
        play->interactable = true;
        play->set_enabled(true);
        play->game_object().set_active(true);
        menu->get_component<Canvas>()->set_enabled(true);
        // A group left on Back would keep Play non-interactable in the cases after it.
        for (CanvasGroup* g : back->get_components<CanvasGroup>())
            GameObject::destroy(*g);
        step();
    }
}

TEST_F(RoutingTest, TouchesClickLikeTheMouse) {
    // Finger id 4 shows that a touch need not be finger 0 to click. The point is on Play, right of
    // Cover, which ends at x 200.
    src.tap({250, 150}, 4);
    step(2);
    EXPECT_EQ(rec->calls, std::vector<std::string>{"Ping"});
    // Two fingers at once: each press is its own pointer.
    src.touch_begin(0, {120, 120});
    src.touch_begin(1, {900, 500});
    step();
    // Ended in the reverse order of the presses, so the expected list tells press order from
    // release order.
    src.touch_end(1);
    src.touch_end(0);
    step();
    // Fingers are routed in the order they went down.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Ping", "Ping", "SetText back"}));
    // A canceled touch clicks nothing.
    src.touch_begin(2, {120, 120});
    // Lets the press be routed first, so that the cancel ends a touch that is already down on
    // Play.
    step();
    src.touch_cancel(2);
    step();
    EXPECT_EQ(rec->calls.size(), 3u);
}

TEST_F(RoutingTest, TriggerReportsPressAndRelease) {
    // Stands clear of Cover on the higher canvas, covering 1000..1120 by 100..220, so nothing else
    // competes for these points.
    GameObject& fire = make_box("Fire", *overlay, 1000, 100, 120, 120);
    auto* trigger = fire.add_component<EventTrigger>();
    trigger->add(EventTriggerType::PointerDown).add_call(rec, "SetFlag", true);
    trigger->add(EventTriggerType::PointerUp).add_call(rec, "SetFlag", false);
    src.touch_begin(0, {1050, 150});
    step();
    EXPECT_EQ(rec->calls, std::vector<std::string>{"SetFlag true"});
    src.touch_move(0, {1300, 150}); // dragged off: the release still goes to the pressed control
    // Several frames with the finger held and off the control must add no calls: the list below
    // has one press and one release.
    step(3);
    src.touch_end(0);
    step();
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"SetFlag true", "SetFlag false"}));

    // Enter and exit follow the mouse.
    rec->calls.clear();
    trigger->add(EventTriggerType::PointerEnter).add_call(rec, "SetText", std::string("enter"));
    trigger->add(EventTriggerType::PointerExit).add_call(rec, "SetText", std::string("exit"));
    src.move_mouse({1010, 110});
    step();
    // Still inside Fire, so this move must not report a second enter.
    src.move_mouse({1020, 120});
    step();
    src.move_mouse({10, 10});
    step();
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"SetText enter", "SetText exit"}));
}

TEST_F(RoutingTest, SliderFollowsThePointerAlongItsRectangle) {
    // Covers x 100..300, so the value is (x - 100) / 200 * 10 before rounding. At 262 that is 8.1,
    // which rounds to 8.
    GameObject& go = make_box("Volume", *overlay, 100, 300, 200, 20);
    auto* slider = go.add_component<Slider>();
    slider->set_max_value(10);
    slider->set_whole_numbers(true);
    slider->on_value_changed.add_call(rec, "SetFloat");
    struct Move {
        Vector2 at;
        float value;
    };
    // 200 px for 0..10; whole numbers round halves to even (2.5 -> 2).
    const Move moves[] = {{{150, 310}, 2}, {{200, 305}, 5}, {{262, 305}, 8}, {{400, 500}, 10}, {{0, 310}, 0}};
    // Pressed once, before the loop, and held through it. The last moves leave the rectangle, yet
    // the slider keeps following: 400 is clamped to 10 and 0 to 0. The y of (400, 500) has no
    // influence.
    src.move_mouse(moves[0].at);
    src.mouse_button_down(0);
    for (const Move& m : moves) {
        src.move_mouse(m.at);
        step();
        EXPECT_EQ(slider->value(), m.value);
    }
    src.mouse_button_up(0);
    step();
    // One call for each change of value; the release adds none.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"SetFloat 2", "SetFloat 5", "SetFloat 8", "SetFloat 10",
                                                    "SetFloat 0"}));
    // The middle of the slider, which would give 5 if the pointer still drove it.
    src.move_mouse({200, 310}); // not pressed: no change
    step();
    EXPECT_EQ(slider->value(), 0);

    slider->direction = SliderDirection::TopToBottom;
    slider->set_whole_numbers(false);
    // Turned upright, the slider covers y 300..500, so 450 is three quarters of the way up.
    // Counted from the top that is 0.25 of 10. Whole numbers are off by now, or 2.5 would have
    // been rounded to 2.
    RectTransform::of(go).size_delta = {20, 200};
    click_at({110, 450}); // 150 px up a 200 px slider from the top: 1 - 0.75
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
}

TEST_F(RoutingTest, PointerOverUi) {
    src.move_mouse({120, 120});
    step();
    EXPECT_TRUE(events.is_pointer_over_game_object());
    // The first touch moves the mouse pointer too (simulate_mouse_with_touches).
    src.touch_begin(5, {2000, 100});
    step();
    // The touch at x 2000 is off the 1280 wide screen and has taken the mouse pointer with it,
    // away from Play.
    EXPECT_FALSE(events.is_pointer_over_game_object());
    EXPECT_FALSE(events.is_pointer_over_game_object(5));
    // Finger 6 has not touched at all, and the query answers false for it.
    EXPECT_FALSE(events.is_pointer_over_game_object(6));
    src.touch_move(5, {900, 500});
    step();
    EXPECT_TRUE(events.is_pointer_over_game_object(5));
    back->set_active(false);
    // No step in between: the finger hasn't moved, but the answer must already reflect that Back
    // is gone from under it.
    EXPECT_FALSE(events.is_pointer_over_game_object(5));
    src.touch_move(5, {160, 120});
    step();
    // Cover belongs to Overlay, so it is still there to be hit while Back and its children are
    // inactive.
    EXPECT_TRUE(events.is_pointer_over_game_object(5));
}

TEST_F(RoutingTest, HandlersMayChangeTheSceneMidRoute) {
    // Play hides its own page; a second finger released in the same frame hits what is left.
    play->on_click.add_listener([&] { menu->set_active(false); });
    src.touch_begin(0, {120, 120});
    src.touch_begin(1, {900, 500});
    // Both presses are routed while the menu is still shown, so finger 1 really has Back pressed
    // when it lifts.
    step();
    src.touch_end(0);
    // Lifted in the same frame as finger 0, which went down first and is routed first. Its click
    // hides the menu, so by the time finger 1 is handled Back is inactive and its "SetText back"
    // must not appear. Routing therefore can't rely on targets found before the handlers ran.
    src.touch_end(1);
    step();
    EXPECT_EQ(rec->calls, std::vector<std::string>{"Ping"});
}
