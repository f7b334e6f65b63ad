// What the automation script's click / press / release rest on: finding a control by the
// operation it is bound to, saying why it cannot be clicked, and where its centre is.
#include <functional>

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/slider.hpp"
#include "ui_fixture.hpp"

using namespace tf;
using tf::test::Recorder;
using tf::test::UiTest;

namespace {

// Two pages, each with a "Back" button bound to the same call; the first page is hidden.
class ScriptHelpersTest : public UiTest {
protected:
    // Both Back buttons share one operation, argument and rectangle, so only the disabled Settings
    // canvas tells them apart. Fire has no Button: its calls hang on pointer down and pointer up,
    // each with its own argument.
    ScriptHelpersTest() {
        GameObject& settings = make_canvas("Settings");
        settings.get_component<Canvas>()->set_enabled(false);
        hidden_back = &make_button("Back", settings, {20, 20, 100, 50});
        // Overwrites the Ping call that make_button put at index 0 instead of adding a second one.
        // With both Back buttons rebound this way, Play is the only control left that calls Ping.
        hidden_back->on_click.calls[0] = {rec, "SetText", std::string("Back")};
        page = &make_canvas("Store");
        back = &make_button("Back", *page, {20, 20, 100, 50});
        back->on_click.calls[0] = {rec, "SetText", std::string("Back")};
        play = &make_button("Play", *page, {500, 300, 200, 80});
        fire = &make_box("Fire", *page, 1000, 100, 100, 100);
        auto* t = fire->add_component<EventTrigger>();
        t->add(EventTriggerType::PointerDown).add_call(rec, "SetFlag", true);
        t->add(EventTriggerType::PointerUp).add_call(rec, "SetFlag", false);
    }
    Button* hidden_back;
    GameObject* page;
    Button* back;
    Button* play;
    GameObject* fire;
};

} // namespace

TEST_F(ScriptHelpersTest, OperationTextIsTakenApart) {
    struct Case {
        const char* text;
        bool ok;
        const char* cls;
        const char* op;
        // An empty string differs from nullptr: A.B() carries an argument that is empty, while a
        // name without brackets carries none.
        const char* arg; // nullptr: none
    };
    // Spaces around the text and inside the brackets are dropped and quotes are stripped, so the
    // third row gives A, B and two words. A space within the class name, a missing half or an
    // unclosed bracket rejects the whole text.
    const Case cases[] = {
        {"Menu_Handler.Btn_PlayClick", true, "Menu_Handler", "Btn_PlayClick", nullptr},
        {"UI_Handler.OnBtn_Click(Continue)", true, "UI_Handler", "OnBtn_Click", "Continue"},
        {" A.B( \"two words\" ) ", true, "A", "B", "two words"},
        {"A.B()", true, "A", "B", ""},
        {"Btn_PlayClick", false, "", "", nullptr},
        {"A.", false, "", "", nullptr},
        {".B", false, "", "", nullptr},
        {"A.B(x", false, "", "", nullptr},
        {"A B.C", false, "", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = parse_operation_ref(c.text);
        // Must be an ASSERT, since the lines below dereference r.
        ASSERT_EQ(r.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(r->class_name, c.cls);
        EXPECT_EQ(r->operation, c.op);
        EXPECT_EQ(r->argument.has_value(), c.arg != nullptr);
        if (c.arg) {
            EXPECT_EQ(*r->argument, c.arg);
        }
    }
}

TEST_F(ScriptHelpersTest, FindsTheControlBoundToAnOperation) {
    EXPECT_EQ(events.find_control_by_operation("Recorder.Ping"), play);
    // Two Back buttons: the one that can be clicked now.
    EXPECT_EQ(events.find_control_by_operation("Recorder.SetText(Back)"), back);
    // Without an argument in the text, the bound argument is not compared, and the clickable
    // button is still preferred.
    EXPECT_EQ(events.find_control_by_operation("Recorder.SetText"), back);
    // The result is the component that holds the binding, here the trigger, and the text true
    // matches a bool argument.
    EXPECT_EQ(events.find_control_by_operation("Recorder.SetFlag(true)"),
              fire->get_component<EventTrigger>());
    EXPECT_EQ(events.find_control_by_operation("Component.Ping"), play); // by a base class
    // Now neither Back button can be clicked, yet the search still returns a match instead of
    // null, so the caller can ask what blocks it.
    page->get_component<Canvas>()->set_enabled(false);
    EXPECT_EQ(events.find_control_by_operation("Recorder.SetText(Back)"), hidden_back); // none clickable
    // In order: another argument, an operation that is not registered, a class that does not fit,
    // and text that does not parse.
    for (const char* none : {"Recorder.SetText(Forward)", "Recorder.Fly", "Menu_Handler.Ping", "garbage"})
        EXPECT_EQ(events.find_control_by_operation(none), nullptr) << none;

    GameObject& volume = make_box("Volume", *page, 0, 600, 200, 20);
    auto* slider = volume.add_component<Slider>();
    slider->on_value_changed.add_call(rec, "SetFloat");
    EXPECT_EQ(events.find_control_by_operation("Recorder.SetFloat"), slider);
}

TEST_F(ScriptHelpersTest, ExplainsWhyAControlCannotBeClicked) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string reason;
    };
    GameObject* dialog = nullptr;
    // Each row breaks one condition on the shared scene. The lambdas capture by reference, so the
    // dialog made in the last row is visible to the loop that destroys it.
    const Case cases[] = {
        {"clickable", [] {}, ""},
        {"inactive", [&] { play->game_object().set_active(false); }, "hidden"},
        {"inactive page", [&] { page->set_active(false); }, "hidden"},
        {"page canvas disabled", [&] { page->get_component<Canvas>()->set_enabled(false); }, "hidden"},
        {"button disabled", [&] { play->set_enabled(false); }, "disabled"},
        {"not interactable", [&] { play->interactable = false; }, "not interactable"},
        {"group not interactable", [&] { page->add_component<CanvasGroup>()->interactable = false; },
         "not interactable"},
        {"moved off screen",
         [&] {
             // Play's left edge at 1500 lies beyond the 1280 pixel wide screen.
             RectTransform::of(play->game_object()).set_anchored_position({1500, 300});
         },
         "off screen"},
        {"no raycast target", [&] { play->get_component<Image>()->raycast_target = false; },
         "not a raycast target"},
        {"covered",
         [&] {
             // Sort order 5 puts the dialog above the Store page at 0. Popup spans 450 to 850
             // across and 250 to 550 up, which takes in Play's centre at (600, 340).
             dialog = &make_canvas("Dialog", 5);
             make_box("Popup", *dialog, 450, 250, 400, 300);
         },
         "covered by Dialog/Popup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // No frame runs after the change, so the reason has to follow from the current state at
        // once.
        EXPECT_EQ(events.explain_click_blocker(play), c.reason);
        // Everything is put back whichever row ran, so a new row that changes something else needs
        // its undo here too.
        play->game_object().set_active(true);
        page->set_active(true);
        page->get_component<Canvas>()->set_enabled(true);
        play->set_enabled(true);
        play->interactable = true;
        for (CanvasGroup* g : page->get_components<CanvasGroup>())
            GameObject::destroy(*g);
        RectTransform::of(play->game_object()).set_anchored_position({500, 300});
        play->get_component<Image>()->raycast_target = true;
        if (dialog) GameObject::destroy(*dialog);
        dialog = nullptr;
        step();
    }
    EXPECT_EQ(events.explain_click_blocker(nullptr), "missing");
    EXPECT_EQ(events.explain_click_blocker(fire->get_component<EventTrigger>()), "");
    EXPECT_EQ(events.explain_click_blocker(rec), "hidden"); // not on any canvas
}

TEST_F(ScriptHelpersTest, ClickAndPressThroughTheHelpers) {
    // Half the size added to the corner: 500 + 200 / 2 and 300 + 80 / 2.
    EXPECT_EQ(events.center_of(*play), Vector2(600, 340));
    EXPECT_EQ(events.center_of(*fire->get_component<EventTrigger>()), Vector2(1050, 150));

    // click OP: find, check, press and release at the centre.
    Component* c = events.find_control_by_operation("Recorder.Ping");
    // A null control would give "missing" and stop the test here, before c is dereferenced.
    ASSERT_EQ(events.explain_click_blocker(c), "");
    click_at(events.center_of(*c));
    EXPECT_EQ(rec->calls, std::vector<std::string>{"Ping"});

    // press OP / release OP on the fire button, with a finger.
    Component* f = events.find_control_by_operation("Recorder.SetFlag(true)");
    src.touch_begin(0, events.center_of(*f));
    step();
    EXPECT_EQ(rec->calls.back(), "SetFlag true");
    // Holding for five frames must add no calls, which the exact list at the end confirms.
    step(5);
    src.touch_end(0);
    step();
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Ping", "SetFlag true", "SetFlag false"}));
}
