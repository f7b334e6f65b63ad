// The event system keeps its draw list between frames: whatever changes on screen in between (an
// element added, removed, disabled, moved, re-sorted, a setting written straight into a field) must
// show in the next hit test and in the routed pointer events, never the list of an earlier frame.
#include <functional>

#include "engine/ui/canvas_group.hpp"
#include "ui_fixture.hpp"

using namespace tf;
using tf::test::UiTest;

namespace {

// Back (canvas Other, sort -1) fills the screen. Canvas C (sort 0): Low at (100, 100) 100 x 100,
// then Holder (covers C, no graphic) with High at the same place as Low, so High is on top there.
class KeptDrawListTest : public UiTest {
protected:
    // Plain pointers into the built scene. A case may destroy the inner objects, but other and c
    // must survive its change, because the cleanup reaches the roots through them.
    struct Scene {
        GameObject* other;
        GameObject* back;
        GameObject* c;
        GameObject* low;
        GameObject* holder;
        GameObject* high;
    };

    // Low and High cover the same square, x and y 100..200, so whichever is on top decides the hit
    // at (150, 150). When both are out of the way, the hit falls through to Back on the other
    // canvas.
    Scene build() {
        Scene s{};
        s.other = &make_canvas("Other", -1);
        s.back = &make_box("Back", *s.other, 0, 0, 1280, 720);
        s.c = &make_canvas("C");
        s.low = &make_box("Low", *s.c, 100, 100, 100, 100);
        s.holder = &GameObject::create("Holder", &s.c->transform());
        // Gives Holder the same rectangle as C, so High's (100, 100) inside Holder is the same
        // screen spot as Low's inside C.
        RectTransform::of(*s.holder).stretch_to_parent();
        s.high = &make_box("High", *s.holder, 100, 100, 100, 100);
        return s;
    }
};

} // namespace

// Each case builds a fresh scene, lets the list be built and used while High is on top, applies
// one change, steps a frame and hit-tests again. A list carried over unchanged would still answer
// with High at its old place.
TEST_F(KeptDrawListTest, ChangesBetweenFramesShowInTheNextHitTest) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> prepare; // before the list is first built
        std::function<void(Scene&)> change;  // after it was built and used
        Vector2 point;
        const char* hit;
    };
    const Case cases[] = {
        {"an element added on top",
         {},
         [&](Scene& s) { make_box("New", *s.c, 120, 120, 20, 20); },
         {130, 130},
         "C/New"},
        {"the top element destroyed",
         {},
         [](Scene& s) { GameObject::destroy(*s.high); },
         {150, 150},
         "C/Low"},
        {"its graphic disabled",
         {},
         [](Scene& s) { s.high->get_component<Image>()->set_enabled(false); },
         {150, 150},
         "C/Low"},
        {"its object deactivated", {}, [](Scene& s) { s.high->set_active(false); }, {150, 150}, "C/Low"},
        {"its parent deactivated", {}, [](Scene& s) { s.holder->set_active(false); }, {150, 150}, "C/Low"},
        {"moved by its anchored position (old place)",
         {},
         [](Scene& s) {
             // High now covers x 400..500, so at x 150 Low is left uncovered.
             RectTransform::of(*s.high).set_anchored_position({400, 100});
         },
         {150, 150},
         "C/Low"},
        {"moved by its anchored position (new place)",
         {},
         [](Scene& s) {
             // The same move seen from the other end: 450 lies inside the new 400..500. A list
             // that dropped High without adding it back would pass the previous case and fail
             // here.
             RectTransform::of(*s.high).set_anchored_position({400, 100});
         },
         {450, 150},
         "C/Holder/High"},
        {"moved through its Transform",
         {},
         [](Scene& s) {
             Transform& t = s.high->transform();
             // Adds 300 to x without going through RectTransform. High goes from 100..200 to
             // 400..500, the same place as with the anchored position.
             t.set_local_position(t.local_position() + Vector3{300, 0, 0});
         },
         {450, 150},
         "C/Holder/High"},
        {"its parent moved",
         {},
         [](Scene& s) {
             Transform& t = s.holder->transform();
             // Raises High with its parent to y 400..500. Low is Holder's sibling, not its child,
             // so it stays and takes the hit.
             t.set_local_position(t.local_position() + Vector3{0, 300, 0});
         },
         {150, 150},
         "C/Low"},
        {"its parent scaled",
         {},
         [](Scene& s) {
             s.holder->transform().set_local_scale({0.5f, 0.5f, 1});
         },
         {150, 150},
         "C/Low"},
        {"its size written into the field",
         {},
         [](Scene& s) {
             // A plain field write with no setter call to announce it. High shrinks to 100..110,
             // which no longer reaches 150.
             RectTransform::of(*s.high).size_delta = {10, 10};
         },
         {150, 150},
         "C/Low"},
        {"its pivot written into the field",
         {},
         [](Scene& s) {
             // With the pivot at its top-right corner, High extends left and down from (100, 100).
             // It covers 0..100 and leaves the point.
             RectTransform::of(*s.high).pivot = {1, 1};
         },
         {150, 150},
         "C/Low"},
        {"its parent's anchors written into the fields",
         {},
         [](Scene& s) {
             RectTransform& r = RectTransform::of(*s.holder);
             // Holder's left edge moves to the middle of the canvas, x 640, and High is carried
             // along with it. High's own fields are not touched, so the change has to be noticed
             // on the parent.
             r.anchor_min = {0.5f, 0};
             r.anchor_max = {1, 1};
         },
         {150, 150},
         "C/Low"},
        {"siblings re-sorted",
         {},
         [](Scene& s) { s.holder->transform().set_sibling_index(0); },
         {150, 150},
         "C/Low"},
        {"re-parented to the lower canvas",
         {},
         [](Scene& s) { s.high->transform().set_parent(&s.back->transform(), false); },
         {150, 150},
         "C/Low"},
        {"the lower canvas sorted above (field)",
         {},
         [](Scene& s) { s.other->get_component<Canvas>()->sort_order = 1; },
         {150, 150},
         "Other/Back"},
        {"the canvases re-sorted in the hierarchy at equal sort order",
         [](Scene& s) {
             // Both under one parent, C after Other.
             s.other->get_component<Canvas>()->sort_order = 0;
             // As siblings under Top with equal sort orders, the two canvases are ordered by
             // sibling index alone. C starts at index 1, on top; the change moves Other there. The
             // common parent is also why the expected path begins with Top.
             GameObject& top = GameObject::create("Top");
             s.other->transform().set_parent(&top.transform(), false);
             s.c->transform().set_parent(&top.transform(), false);
         },
         [](Scene& s) { s.other->transform().set_sibling_index(1); },
         {150, 150},
         "Top/Other/Back"},
        {"a nested canvas's sort order written",
         [](Scene& s) {
             // Low starts far below at -5, which leaves High on top for the first check. Raising
             // the nested canvas to 5 lifts Low above C's own elements at 0. Its path stays C/Low,
             // since sorting does not alter the hierarchy.
             Canvas* n = s.low->add_component<Canvas>();
             n->override_sorting = true;
             n->sort_order = -5;
         },
         [](Scene& s) { s.low->get_component<Canvas>()->sort_order = 5; },
         {150, 150},
         "C/Low"},
        {"a nested canvas disabled",
         [](Scene& s) { s.holder->add_component<Canvas>(); },
         [](Scene& s) { s.holder->get_component<Canvas>()->set_enabled(false); },
         {150, 150},
         "C/Low"},
        {"a group's blocks_raycasts written",
         [](Scene& s) { s.holder->add_component<CanvasGroup>(); },
         [](Scene& s) { s.holder->get_component<CanvasGroup>()->blocks_raycasts = false; },
         {150, 150},
         "C/Low"},
        {"a group that lets rays through enabled",
         [](Scene& s) {
             // Disabled at first, the group has no effect and High is hit as usual. Enabling it
             // brings blocks_raycasts = false into force for High, which sits below Holder, and
             // the ray goes on to Low.
             CanvasGroup* g = s.holder->add_component<CanvasGroup>();
             g->blocks_raycasts = false;
             g->set_enabled(false);
         },
         [](Scene& s) { s.holder->get_component<CanvasGroup>()->set_enabled(true); },
         {150, 150},
         "C/Low"},
        {"the canvas's scaler written",
         {},
         [](Scene& s) {
             // At scale 2 the squares of Low and High move from 100..200 to 200..400 on screen, so
             // 150 misses both and reaches Back. Other keeps its own scaler and still fills the
             // screen. The resize case gets the same squares from a doubled screen.
             Canvas* c = s.c->get_component<Canvas>();
             c->scale_mode = ScaleMode::ConstantPixelSize;
             c->constant_scale_factor = 2;
         },
         {150, 150},
         "Other/Back"},
        {"the screen resized (the scaler doubles)",
         {},
         [&](Scene&) { src.resize(2560, 1440); },
         {150, 150},
         "Other/Back"},
        {"the top canvas disabled",
         {},
         [](Scene& s) { s.c->get_component<Canvas>()->set_enabled(false); },
         {150, 150},
         "Other/Back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s = build();
        // Cases that give {} hold an empty std::function, and calling one throws
        // std::bad_function_call.
        if (c.prepare) c.prepare(s);
        step();
        // Every case must start with High on top, or the later result would prove nothing. The
        // path is taken from C itself because one case has already moved C under Top.
        ASSERT_EQ(hit_path({150, 150}), s.c->transform().path() + "/Holder/High");
        hit_path(c.point); // the list as it was, used once more
        c.change(s);
        step();
        EXPECT_EQ(hit_path(c.point), c.hit);

        // Undo for the next case.
        src.resize(1280, 720);
        // Destroys from the root down, so that Top goes too in the case that nests both canvases
        // under it. There the two canvases share one root.
        for (GameObject* go : {s.other, s.c})
            GameObject::destroy(go->transform().root()->game_object());
        step();
        // An empty path shows that nothing of this scene is left to be hit in the next case.
        EXPECT_EQ(hit_path({150, 150}), "");
    }
}

// After the first step no frame runs between a change and its query, so the query itself has to
// notice the change.
TEST_F(KeptDrawListTest, QueriesSeeChangesMadeInTheSameFrame) {
    Scene s = build();
    step();
    EXPECT_EQ(hit_path({150, 150}), "C/Holder/High");
    // High shrinks to 100..110. The point 150 now belongs to Low, while 105 still lies in both and
    // can tell which of them is on top.
    RectTransform::of(*s.high).size_delta = {10, 10};
    EXPECT_EQ(hit_path({150, 150}), "C/Low");
    // Puts Holder, and High with it, before Low among C's children, so Low draws over High.
    s.holder->transform().set_sibling_index(0);
    EXPECT_EQ(hit_path({105, 105}), "C/Low");
    s.low->get_component<Image>()->set_enabled(false);
    EXPECT_EQ(hit_path({105, 105}), "C/Holder/High");
    // Holder has no graphic and Low's is disabled, so neither has an entry.
    EXPECT_EQ(events.draw_list().size(), 2u); // Back and High
}

// Counts recorded calls after each click. The count must rise when the click lands on the button
// and stay put when it lands on an old place or on the cover.
TEST_F(KeptDrawListTest, RoutedClicksFollowAButtonMovedBetweenFrames) {
    GameObject& canvas = make_canvas("Menu");
    Button& play = make_button("Play", canvas, {100, 100, 100, 100});
    click_at({150, 150});
    ASSERT_EQ(rec->calls.size(), 1u);

    RectTransform::of(play.game_object()).set_anchored_position({400, 100});
    step();
    click_at({150, 150});
    EXPECT_EQ(rec->calls.size(), 1u) << "clicked where the button was";
    click_at({450, 150});
    EXPECT_EQ(rec->calls.size(), 2u) << "missed where the button is";

    // Created after Play under the same canvas, so it draws over the button's new square,
    // 400..500, and takes the click.
    GameObject& cover = make_box("Cover", canvas, 400, 100, 100, 100);
    step();
    click_at({450, 150});
    EXPECT_EQ(rec->calls.size(), 2u) << "clicked through a cover added since";

    // With the cover gone, the same click has to reach Play again and raise the count to 3.
    GameObject::destroy(cover);
    step();
    click_at({450, 150});
    EXPECT_EQ(rec->calls.size(), 3u) << "the removed cover still blocks";

    // Hover follows too: the pointer resting on the button's new place gets it highlighted, and
    // moving the button away from under the resting pointer ends the hover.
    src.move_mouse({450, 150});
    step();
    EXPECT_EQ(events.raycast({450, 150}), &play.game_object());
    RectTransform::of(play.game_object()).set_anchored_position({800, 100});
    step();
    // Play now covers 800..900 and the canvas has no graphic of its own, so nothing remains under
    // the pointer.
    EXPECT_EQ(events.raycast({450, 150}), nullptr);
    click_at({850, 150});
    EXPECT_EQ(rec->calls.size(), 4u);
}

TEST_F(KeptDrawListTest, RootCanvasesKeepTheirHierarchyOrderAcrossRebuilds) {
    // Equal sort orders: the later root object draws on top.
    GameObject& first = make_canvas("First");
    make_box("Box", first, 100, 100, 100, 100);
    GameObject& second = make_canvas("Second");
    GameObject& second_box = make_box("Box", second, 100, 100, 100, 100);
    step();
    EXPECT_EQ(hit_path({150, 150}), "Second/Box");

    // The box now covers 100..160: 150 is still inside it, but 190 falls through to the box of
    // First. Both answers together show the new size and the unchanged canvas order.
    RectTransform::of(second_box).size_delta = {60, 60}; // a rebuild with the same canvases
    step();
    EXPECT_EQ(hit_path({150, 150}), "Second/Box");
    EXPECT_EQ(hit_path({190, 190}), "First/Box");

    // Adds and removes an unrelated root object just before Third is made. Third must still come
    // out as the last root, on top.
    GameObject::destroy(GameObject::create("Early"));
    GameObject& third = make_canvas("Third");
    make_box("Box", third, 100, 100, 100, 100);
    step();
    EXPECT_EQ(hit_path({150, 150}), "Third/Box");
    GameObject::destroy(third);
    step();
    EXPECT_EQ(hit_path({150, 150}), "Second/Box");
    // Nested now, a point at First's centre (it has no rectangle): its box moves there.
    second.transform().set_parent(&first.transform(), false);
    step();
    EXPECT_EQ(hit_path({150, 150}), "First/Box");
    // The box starts 100 units from First's centre at (640, 360) and is 60 wide, so it covers
    // 740..800 by 460..520. The point is its middle.
    EXPECT_EQ(hit_path({770, 490}), "First/Second/Box");
}
