// Controls and their bindings: bound calls with fixed and event arguments, slider and drop-down
// values (clamping, whole numbers, events only on change), toggles.
#include "engine/ui/dropdown.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "ui_fixture.hpp"

using namespace tf;
using tf::test::ExpectBadData;
using tf::test::Recorder;
using tf::test::UiTest;

namespace {
class ControlsTest : public UiTest {
protected:
    // The base class constructor runs before this initializer, so the UiTest fixture is already
    // built when make_canvas is called, and each test gets a canvas of its own.
    GameObject& canvas = make_canvas("Canvas");
};
} // namespace

TEST_F(ControlsTest, BoundCallsPassFixedOrEventArguments) {
    struct Case {
        const char* op;
        // The argument stored in the binding; an empty Arg means that none was set. The next field
        // is what the control supplies at the moment of the event.
        Arg fixed;
        Arg event_value;
        const char* recorded;
    };
    // The rows pin the order of choice: an operation without a parameter ignores both arguments,
    // then the fixed one is used, then the event's, then a zero value. Whichever is chosen is
    // converted to the parameter's type, so the index 2 reaches SetText as "2".
    const Case cases[] = {
        {"Ping", {}, {}, "Ping"},
        {"Ping", Arg{std::string("ignored")}, {}, "Ping"},
        {"SetInt", Arg{3}, {}, "SetInt 3"},
        {"SetText", Arg{std::string("Continue")}, {}, "SetText Continue"},
        {"SetFloat", Arg{std::string("0.5")}, {}, "SetFloat 0.5"}, // text converts to the op's type
        {"SetFlag", Arg{true}, {}, "SetFlag true"},
        {"SetFloat", {}, Arg{0.25f}, "SetFloat 0.25"},     // the slider's value
        {"SetFloat", Arg{1.0f}, Arg{0.25f}, "SetFloat 1"}, // a fixed argument wins
        {"Ping", {}, Arg{0.25f}, "Ping"},                  // an op without argument
        {"SetInt", {}, Arg{2}, "SetInt 2"},                // the drop-down's index
        {"SetText", {}, Arg{2}, "SetText 2"},
        {"SetInt", {}, {}, "SetInt 0"}, // nothing given: zero value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + arg_to_text(c.fixed) + " / " + arg_to_text(c.event_value));
        rec->calls.clear();
        invoke_bound_call({rec, c.op, c.fixed}, c.event_value, "test");
        EXPECT_EQ(rec->calls, std::vector<std::string>{c.recorded});
    }
}

TEST_F(ControlsTest, BadBindingsAreReportedAndSkipped) {
    ExpectBadData bad;
    invoke_bound_call({rec, "Fly", {}}, {}, "test");
    // The operation exists, but "maybe" cannot be read as a bool, so the call is skipped instead
    // of running with a default.
    invoke_bound_call({rec, "SetFlag", Arg{std::string("maybe")}}, {}, "test");
    EXPECT_EQ(bad.reports().size(), 2u);
    EXPECT_TRUE(bad.any_contains("Recorder has no operation Fly"));
    GameObject& other = GameObject::create("other");
    auto* gone = other.add_component<Recorder>();
    BoundCall call{gone, "Ping", {}};
    GameObject::destroy(other);
    // Destruction takes effect with the frame, so the step is needed before the binding really has
    // a target that is gone.
    step();
    invoke_bound_call(call, {}, "test"); // warned, not bad data
    EXPECT_EQ(bad.reports().size(), 2u);
    EXPECT_TRUE(rec->calls.empty());
}

TEST_F(ControlsTest, ButtonRunsBoundCallsThenListenersAndStartsRoutines) {
    Button& b = make_button("Play", canvas, {0, 0, 100, 100});
    std::vector<std::string> order;
    // Added before the bound call below, yet it sees one recorded call when it runs: bound calls
    // go first whatever the order of adding.
    b.on_click.add_listener([&] { order.push_back("listener saw " + std::to_string(rec->calls.size())); });
    b.on_click.add_call(rec, "Later");
    b.press();
    EXPECT_EQ(order, std::vector<std::string>{"listener saw 1"});
    EXPECT_EQ(rec->calls, std::vector<std::string>{"Ping"});
    // "Later" is missing right after the press and appears during these frames, so the operation
    // goes on as a routine after the click has returned.
    step(2);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Ping", "Later"}));
    b.interactable = false;
    b.press();
    EXPECT_EQ(rec->calls.size(), 2u);
}

TEST_F(ControlsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    GameObject& go = make_box("Slider", canvas, 0, 0, 200, 20);
    auto* s = go.add_component<Slider>();
    s->on_value_changed.add_call(rec, "SetFloat");
    struct Case {
        float set;
        float value;
        bool event;
    };
    // The range starts as 0 to 1. Change is judged after clamping: -1 moves the value from 1 to 0
    // and notifies, while -2 clamps to the same 0 and stays silent.
    const Case unit[] = {{0.5f, 0.5f, true}, {0.5f, 0.5f, false}, {1.5f, 1, true},
                         {-1, 0, true},      {-2, 0, false},      {0.125f, 0.125f, true}};
    for (const Case& c : unit) {
        SCOPED_TRACE(c.set);
        rec->calls.clear();
        s->set_value(c.set);
        EXPECT_EQ(s->value(), c.value);
        EXPECT_EQ(rec->calls.size(), c.event ? 1u : 0u);
    }
    s->set_max_value(10);
    s->set_whole_numbers(true); // 0.125 rounds to 0: that is a change
    EXPECT_EQ(s->value(), 0);
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. After that 3.6 also gives
    // 4, so no event follows, and 12 is clamped to 10.
    const Case whole[] = {
        {2.5f, 2, true}, {3.5f, 4, true}, {3.6f, 4, false}, {12, 10, true}, {9.4f, 9, true}};
    for (const Case& c : whole) {
        SCOPED_TRACE(c.set);
        rec->calls.clear();
        s->set_value(c.set);
        EXPECT_EQ(s->value(), c.value);
        EXPECT_EQ(rec->calls.size(), c.event ? 1u : 0u);
    }
    rec->calls.clear();
    s->set_value_without_notify(5);
    EXPECT_EQ(s->value(), 5);
    EXPECT_FLOAT_EQ(s->normalized_value(), 0.5f);
    // Raising the minimum above the present 5 pushes the value to 6. The silent set before
    // recorded nothing, so the single entry comes from this line.
    s->set_min_value(6); // the value follows the range, and says so
    EXPECT_EQ(s->value(), 6);
    EXPECT_EQ(rec->calls, std::vector<std::string>{"SetFloat 6"});

    ExpectBadData bad;
    // NaN is reported and the old value kept.
    s->set_value(std::nanf(""));
    EXPECT_EQ(s->value(), 6);
    EXPECT_EQ(bad.reports().size(), 1u);
}

TEST_F(ControlsTest, SliderFillAndHandleFollowTheValue) {
    GameObject& go = make_box("Slider", canvas, 0, 0, 200, 20);
    auto* s = go.add_component<Slider>();
    auto& fill = RectTransform::of(GameObject::create("Fill", &go.transform()));
    auto& handle = RectTransform::of(GameObject::create("Handle", &go.transform()));
    s->fill_rect = &fill;
    s->handle_rect = &handle;
    s->set_value(0.3f);
    EXPECT_EQ(fill.anchor_min, Vector2(0, 0.5f));
    // The fill spans from the start of the slider to the value, 0 to 0.3, and the handle sits at
    // its end. Only the x anchors follow the value; y stays at 0.5.
    EXPECT_EQ(fill.anchor_max, Vector2(0.3f, 0.5f));
    EXPECT_EQ(handle.anchor_min, Vector2(0.3f, 0.5f));
    s->direction = SliderDirection::RightToLeft;
    // The new direction shows in the anchors once the value is set again. Measured from the right,
    // 0.25 lies at 1 - 0.25 = 0.75, so the fill spans 0.75 to 1.
    s->set_value(0.25f);
    EXPECT_EQ(fill.anchor_min, Vector2(0.75f, 0.5f));
    EXPECT_EQ(fill.anchor_max, Vector2(1, 0.5f));
    EXPECT_EQ(handle.anchor_max, Vector2(0.75f, 0.5f));
}

TEST_F(ControlsTest, DropdownClampsShowsTheCaptionAndNotifiesOnChange) {
    GameObject& go = make_box("Languages", canvas, 0, 0, 200, 40);
    GameObject& label = GameObject::create("Label", &go.transform());
    auto* caption = label.add_component<Text>();
    auto* d = go.add_component<Dropdown>();
    d->caption_text = caption;
    d->add_options({"English", "German", "French"});
    // Adding options is enough to show the first one; no value has been set yet.
    EXPECT_EQ(caption->text, "English");
    std::vector<std::string> seen; // what the handler reads at the time of the event
    d->on_value_changed.add_call(rec, "SetInt");
    // Reading the caption inside the handler checks the order: the text must already be the new
    // one when the event goes out.
    d->on_value_changed.add_listener([&](int i) { seen.push_back(std::to_string(i) + " " + caption->text); });
    struct Case {
        int set;
        int value;
        const char* caption;
        bool event;
    };
    // Indices are clamped to the three options: 7 becomes 2 and -3 becomes 0. Choosing 1 again
    // changes nothing and sends no event.
    const Case cases[] = {
        {1, 1, "German", true}, {1, 1, "German", false}, {7, 2, "French", true}, {-3, 0, "English", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        size_t before = seen.size();
        d->set_value(c.set);
        EXPECT_EQ(d->value(), c.value);
        EXPECT_EQ(caption->text, c.caption);
        EXPECT_EQ(seen.size() - before, c.event ? 1u : 0u);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1 German", "2 French", "0 English"}));
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"SetInt 1", "SetInt 2", "SetInt 0"}));

    d->set_value_without_notify(2);
    EXPECT_EQ(caption->text, "French");
    d->options[2].text = "Français";
    // The option text was written directly into the list, so the caption shows it only after this
    // refresh.
    d->refresh_shown_value();
    EXPECT_EQ(caption->text, "Français");
    d->clear_options();
    // With no options left there is no index to clamp to: the value is 0, the caption empty, and
    // `seen` stays at its three entries.
    d->set_value(3);
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(caption->text, "");
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ControlsTest, DropdownOpensOnClickAndClosesOnChoice) {
    engine->begin_build(); // as a scene builds it: fields in place before it wakes
    GameObject& go = make_box("Languages", canvas, 100, 100, 200, 40);
    GameObject& list = make_box("List", go, 0, -120, 200, 120);
    auto* d = go.add_component<Dropdown>();
    // Has to be set before end_build: the drop-down hides this list as it wakes, which the first
    // check relies on.
    d->list_template = &list;
    d->add_options({"English", "German"});
    engine->end_build();
    EXPECT_FALSE(list.active_self()); // the list starts hidden
    // Inside the box, which spans x 100 to 300 and y 100 to 140; the list hangs directly below it.
    click_at({150, 120});
    EXPECT_TRUE(d->is_expanded());
    EXPECT_TRUE(list.active_self());
    // Choosing does two things, setting the value and closing the list again.
    d->select(1);
    EXPECT_EQ(d->value(), 1);
    EXPECT_FALSE(d->is_expanded());
    EXPECT_FALSE(list.active_self());
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsMark) {
    GameObject& go = make_box("Mute", canvas, 0, 0, 50, 50);
    GameObject& mark = make_box("Mark", go, 10, 10, 30, 30);
    auto* t = go.add_component<Toggle>();
    t->graphic = mark.get_component<Image>();
    t->on_value_changed.add_call(rec, "SetFlag");
    // The point also lies on the mark, a child drawn inside the toggle, and the click still
    // reaches the toggle. It was on to begin with, so one click turns it off.
    click_at({25, 25});
    EXPECT_FALSE(t->is_on());
    EXPECT_FALSE(mark.get_component<Image>()->enabled());
    t->set_is_on(false); // no change
    // The mark follows the silent change too; only the event is left out, so the click remains the
    // one recorded call.
    t->set_is_on_without_notify(true);
    EXPECT_TRUE(mark.get_component<Image>()->enabled());
    EXPECT_EQ(rec->calls, std::vector<std::string>{"SetFlag false"});
}

TEST_F(ControlsTest, ImageFillAmountIsClamped) {
    auto* img = make_box("Bar", canvas, 0, 0, 10, 10).get_component<Image>();
    const std::pair<float, float> cases[] = {{0.45f, 0.45f}, {1.2f, 1}, {-0.1f, 0}, {0, 0}};
    for (auto [set, want] : cases) {
        img->set_fill_amount(set);
        EXPECT_EQ(img->fill_amount(), want) << set;
    }
    img->sprite = make_sprite("bar", 64, 16);
    // Replaces the 10 x 10 box with the sprite's own 64 x 16, so the sprite must be assigned
    // first.
    img->set_native_size();
    EXPECT_EQ(RectTransform::of(img->game_object()).size(), Vector2(64, 16));
}
