// Small effects: timed and listed destruction, surviving scene loads, screen and camera set-up,
// font sizing, text mirroring, sprite keys and the instance holders.
#include <functional>

#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "support/engine_fixture.hpp"
#include "ui_motion/auto_move_rotate.hpp"
#include "ui_motion/camera_rendering_script.hpp"
#include "ui_motion/destroy_game_object.hpp"
#include "ui_motion/dont_destroy.hpp"
#include "ui_motion/fire_started.hpp"
#include "ui_motion/fps_joy_stick.hpp"
#include "ui_motion/gui_fixer_new.hpp"
#include "ui_motion/image_sprite_change.hpp"
#include "ui_motion/never_sleep.hpp"
#include "ui_motion/self_destroy.hpp"
#include "ui_motion/test.hpp"
#include "ui_motion/text_sizer.hpp"
#include "ui_motion/timed_destroy.hpp"
#include "ui_motion/type_text.hpp"

using tf::test::EngineTest;

namespace {

// Exercises a set of small, unrelated components, each test building its own objects, stepping the
// engine and reading the result. Time is counted in frames of 1/64 s, which seconds() works out
// from a duration. Where a component reads its fields as it is enabled or wakes, the test fills
// them between begin_build and end_build. Destruction is checked through tf::Ref, which tests
// false once its object is gone, and after at least one step.
class SmallEffectsTest : public EngineTest {
protected:
    SmallEffectsTest() { dt = 1.0 / 64.0; }
    // Rounds to the nearest whole frame: 4.9 s is 313.6 frames and runs as 314, or 4.906 s. Checks
    // close to a deadline have to leave room for this.
    void seconds(double s) { step(static_cast<int>(s * 64 + 0.5)); }
};

TEST_F(SmallEffectsTest, TimedDestroyWaitsItsDelayOfGameTimeAfterEachEnable) {
    auto& spark = tf::GameObject::create("Spark");
    auto* timed = spark.add_component<TimedDestroy>();
    EXPECT_FLOAT_EQ(timed->_destroyDelay, 5);
    tf::Ref<tf::GameObject> ref = &spark;

    seconds(3);
    spark.set_active(false); // the wait stops with the object
    // Longer than the whole delay, so a wait that kept running while inactive would have destroyed
    // the object by now.
    seconds(10);
    ASSERT_TRUE(ref);
    spark.set_active(true); // and starts over
    // Had the first 3 s been kept, the total would be 7.9 s and the object gone. It survives
    // because the count began again at zero.
    seconds(4.9);
    ASSERT_TRUE(ref);
    engine->time().set_time_scale(0); // paused: no game time passes
    seconds(20);
    ASSERT_TRUE(ref);
    engine->time().set_time_scale(1);
    // Adds 13 frames to the 314 from before the pause, 327 in all or about 5.11 s of game time,
    // which is just past the delay.
    seconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(SmallEffectsTest, TimedDestroyWithTheDefaultDelayGoesAfterFiveSeconds) {
    tf::Ref<tf::GameObject> ref = &tf::GameObject::create("Spark");
    ref->add_component<TimedDestroy>();
    // The deadline is frame 320. This runs 317 frames, and the 0.1 s below adds 6 more to reach
    // 323.
    seconds(4.95);
    EXPECT_TRUE(ref);
    seconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(SmallEffectsTest, SelfDestroyGoesItsTimeAfterStart) {
    tf::Ref<tf::GameObject> quick = &tf::GameObject::create("Quick");
    quick->add_component<SelfDestroy>(); // 1 s by default
    tf::Ref<tf::GameObject> slow = &tf::GameObject::create("Slow");
    // Set after the component is added and still honoured, because the wait begins at start. Its
    // deadline is frame 160: the checks below fall at frames 157 and 163.
    slow->add_component<SelfDestroy>()->m_time = 2.5f;
    seconds(0.95);
    EXPECT_TRUE(quick);
    seconds(0.1);
    EXPECT_FALSE(quick);
    seconds(1.4);
    EXPECT_TRUE(slow);
    seconds(0.1);
    EXPECT_FALSE(slow);
}

TEST_F(SmallEffectsTest, DestroyGameObjectDestroysItsListOnEachEnable) {
    tf::Ref<tf::GameObject> a = &tf::GameObject::create("A");
    tf::Ref<tf::GameObject> b = &tf::GameObject::create("B");
    tf::Ref<tf::GameObject> c = &tf::GameObject::create("C");
    engine->begin_build();
    auto& holder = tf::GameObject::create("Cleaner");
    auto* d = holder.add_component<DestroyGameObject>();
    // The empty entry sits in the middle on purpose: b is destroyed only if the walk goes on past
    // it.
    d->DelObj = {a, nullptr, b};
    engine->end_build();
    step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);

    // The list is swapped while the holder is inactive, so the next enable is what acts on the new
    // entries.
    holder.set_active(false);
    d->DelObj = {a, c}; // a is gone already
    holder.set_active(true);
    step();
    EXPECT_FALSE(c);
}

TEST_F(SmallEffectsTest, DontDestroySurvivesASceneLoad) {
    tf::Ref<tf::GameObject> keeper = &tf::GameObject::create("Keeper");
    keeper->add_component<DontDestroy>();
    tf::Ref<tf::GameObject> local = &tf::GameObject::create("Local");
    load("Next", [](tf::Scene&) { tf::GameObject::create("Fresh"); });
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    EXPECT_NE(tf::GameObject::find("Fresh"), nullptr);
    // A second load shows that the object is kept for good and not just carried over once.
    load("Again", [](tf::Scene&) {});
    EXPECT_TRUE(keeper);
}

TEST_F(SmallEffectsTest, NeverSleepRestoresTimeAndKeepsTheScreenOn) {
    // Starts paused, so the scale of 1 checked below can only come from the component.
    engine->time().set_time_scale(0);
    EXPECT_NE(engine->app().sleep_timeout(), tf::SleepTimeout::never);
    tf::GameObject::create("Awake").add_component<neverSleep>();
    step();
    EXPECT_FLOAT_EQ(engine->time().time_scale(), 1);
    EXPECT_EQ(engine->app().sleep_timeout(), tf::SleepTimeout::never);
    EXPECT_EQ(tf::screen(*engine).sleep_timeout(), tf::SleepTimeout::never);
}

TEST_F(SmallEffectsTest, CameraCullsLayersTenAndElevenAtTwentyUnits) {
    auto& go = tf::GameObject::create("Main Camera");
    auto* cam = go.add_component<tf::Camera>();
    // Filled with a value that is neither 0 nor 20, to show that the component writes all layers
    // and not just the two near ones.
    cam->layer_cull_distances.fill(7);
    go.add_component<CameraRenderingScript>();
    step();
    for (int layer = 0; layer < tf::Camera::layer_count; ++layer) {
        const bool near_layer = layer == 10 || layer == 11;
        EXPECT_FLOAT_EQ(cam->layer_cull_distances[layer], near_layer ? 20 : 0) << "layer " << layer;
        // A stored 0 means no distance of its own: layer 3 holds 0 and is culled at the far clip
        // plane, while layer 10 holds 20 and is culled at 20.
        EXPECT_FLOAT_EQ(cam->cull_distance(layer), near_layer ? 20 : cam->far_clip_plane)
            << "layer " << layer;
    }
}

TEST_F(SmallEffectsTest, TextSizerDividesTheScreenWidthTakenAtWake) {
    // width, divisor -> font size (whole-number division)
    const struct {
        // 1280 / 3 is 426.67 and is cut to 426, and 800 / 1000 is cut to 0. A divisor of 0 gives
        // size 0 instead of dividing.
        int width, value, size;
    } rows[] = {{1920, 4, 480}, {1920, 0, 0}, {1280, 3, 426}, {800, 1000, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.width << " / " << r.value);
        tf::screen(*engine).set_size(r.width, 720);
        engine->begin_build();
        auto& go = tf::GameObject::create("Title");
        auto* a = go.add_component<tf::Text>();
        auto* b = tf::GameObject::create("Subtitle", &go.transform()).add_component<tf::Text>();
        auto* sizer = go.add_component<TextSizer>();
        sizer->Texts = {a, b};
        sizer->Value = r.value;
        engine->end_build();
        tf::screen(*engine).set_size(640, 480); // too late: the width was taken at wake
        step();
        // Holds the undivided width, also in the row where the divisor is 0.
        EXPECT_EQ(sizer->TextValue, r.width);
        EXPECT_EQ(a->font_size, r.size);
        EXPECT_EQ(b->font_size, r.size);
        // Destroyed and stepped once, so that the next row does not run beside this one's objects.
        tf::GameObject::destroy(go);
        step();
    }
}

TEST_F(SmallEffectsTest, GUIFixerNewCollectsThePageImagesAtStart) {
    tf::screen(*engine).set_size(1920, 1080);
    auto& page = tf::GameObject::create("Page");
    auto* top = page.add_component<tf::Image>();
    auto* child = tf::GameObject::create("Icon", &page.transform()).add_component<tf::Image>();
    auto& off = tf::GameObject::create("Off", &page.transform());
    off.add_component<tf::Image>();
    // An inactive child's image is left out of the collection, which is why two images are
    // expected and not three.
    off.set_active(false);
    engine->begin_build();
    auto* fixer = tf::GameObject::create("Fixer").add_component<GUIFixerNew>();
    fixer->GUIObj = &page;
    engine->end_build();
    step();
    // The page size is 1280 by 800 whatever the screen measures; only TextValue follows the screen
    // width of 1920.
    EXPECT_FLOAT_EQ(fixer->GUIPageWidth, 1280);
    EXPECT_FLOAT_EQ(fixer->GUIPageHeight, 800);
    EXPECT_EQ(fixer->TextValue, 1920);
    ASSERT_EQ(fixer->GUIObjs.size(), 2u);
    // The order counts too: the page's own image comes first, then its child's.
    EXPECT_EQ(fixer->GUIObjs[0].get(), top);
    EXPECT_EQ(fixer->GUIObjs[1].get(), child);
}

TEST_F(SmallEffectsTest, TypeTextMirrorsItsSourceEveryFrame) {
    auto* source = tf::GameObject::create("Source").add_component<tf::Text>();
    auto* mirror = tf::GameObject::create("Mirror").add_component<tf::Text>();
    source->text = "Level 3";
    engine->begin_build();
    auto* copy = tf::GameObject::create("Copier").add_component<TypeText>();
    copy->MyGuiText = source;
    copy->MyText = mirror;
    engine->end_build();
    step();
    EXPECT_EQ(mirror->text, "Level 3");
    // Changed after the first copy, so a component that copied only once would fail the next
    // check.
    source->text = "Level 4";
    step();
    EXPECT_EQ(mirror->text, "Level 4");
}

TEST_F(SmallEffectsTest, ImageSpriteChangeFollowsKeysAThenB) {
    const tf::SpriteRef authored = tf::make_sprite("Authored", 8, 8);
    const tf::SpriteRef one = tf::make_sprite("One", 8, 8);
    const tf::SpriteRef two = tf::make_sprite("Two", 8, 8);
    // keys going down in one frame -> sprite shown
    const struct {
        // With both keys down the second sprite wins in either press order, because key B is
        // handled after key A and overwrites its choice. With no key the authored sprite stays.
        std::vector<const char*> keys;
        tf::SpriteRef shown;
    } rows[] = {{{}, authored}, {{"a"}, one}, {{"b"}, two}, {{"a", "b"}, two}, {{"b", "a"}, two}};
    for (const auto& r : rows) {
        auto* img = tf::GameObject::create("Picture").add_component<tf::Image>();
        img->sprite = authored;
        auto* change = tf::GameObject::create("Keys").add_component<ImageSpriteChange>();
        change->MyImage = img;
        change->Sprite1 = one;
        change->Sprite2 = two;
        tf::SyntheticInput& keys = tf::input(*engine).synthetic();
        for (const char* k : r.keys)
            keys.press_key(k);
        step();
        EXPECT_EQ(img->sprite, r.shown) << r.keys.size() << " keys";
        for (const char* k : r.keys)
            keys.release_key(k);
        // Runs a frame with the keys up, so the next row's presses count as going down again.
        step();
        tf::GameObject::destroy(img->game_object());
        tf::GameObject::destroy(change->game_object());
    }
}

TEST_F(SmallEffectsTest, InstanceHoldersKeepTheNewest) {
    // Each holder: add one to a fresh object, read its static.
    const struct {
        const char* name;
        // Each holder is its own type with its own static, so the table wraps the typed calls in
        // functions that return the common tf::Component pointer.
        std::function<tf::Component*(tf::GameObject&)> add;
        std::function<tf::Component*()> current;
    } rows[] = {
        {"FireStarted", [](tf::GameObject& g) { return g.add_component<FireStarted>(); },
         [] { return FireStarted::myScript.get(); }},
        {"AutoMoveRotate", [](tf::GameObject& g) { return g.add_component<AutoMoveRotate>(); },
         [] { return AutoMoveRotate::myScript.get(); }},
        // Inside a test body `Test` names the gtest base class, so the game class is spelled ::Test.
        {"Test", [](tf::GameObject& g) { return g.add_component<::Test>(); },
         [] { return ::Test::myScript.get(); }},
        {"FPSJoyStick", [](tf::GameObject& g) { return g.add_component<FPSJoyStick>(); },
         [] { return FPSJoyStick::myScript.get(); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        tf::Component* first = r.add(tf::GameObject::create("First"));
        EXPECT_EQ(r.current(), first);
        auto& second_go = tf::GameObject::create("Second");
        tf::Component* second = r.add(second_go);
        // The first object is still alive here; the static has simply moved on to the newer one.
        EXPECT_EQ(r.current(), second);
        EXPECT_TRUE(second->class_info().find_field("myScript")->is_static);
        tf::GameObject::destroy(second_go);
        step();
        // Destroying the newest leaves the static empty. It does not fall back to the first
        // component, though that one still exists.
        EXPECT_EQ(r.current(), nullptr);
    }
    auto* flag = tf::GameObject::create("Fire").add_component<FireStarted>();
    EXPECT_FALSE(flag->Is_FireStarted);
    // Sets the flag by field name from text, then reads it back through the static, which has to
    // refer to this new component.
    ASSERT_TRUE(flag->class_info().find_field("Is_FireStarted")->set(flag, "true"));
    EXPECT_TRUE(FireStarted::myScript->Is_FireStarted);
}

} // namespace
