// The parts of the loading screen on their own: the progress bar, the splash background, and the
// small component that moves on to the menu.
#include <gtest/gtest.h>

#include "engine/platform/pref_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "state/dummy_loading.hpp"
#include "state/load_scene.hpp"
#include "state/loading_progress_bar.hpp"
#include "support/engine_fixture.hpp"

namespace {

class LoadingPartsTest : public tf::test::EngineTest {
protected:
    // The flag is static and outlives the engine of a single test, so without this reset the
    // splash tests would depend on the order they run in.
    LoadingPartsTest() { DummyLoading::Is_1stTime = false; }

    // Wires the bar by hand. The image and the text are assigned before the first step, so the
    // component finds both when its first frame runs.
    LoadingProgressBar& make_bar() {
        auto& go = tf::GameObject::create("ProgressBar");
        auto* bar = go.add_component<LoadingProgressBar>();
        auto& fill = tf::GameObject::create("LoadingBar", &go.transform());
        bar->LoadingBar = fill.add_component<tf::Image>();
        bar->LoadingBar->rect_transform().set_size({600, 24});
        bar->LoadingPer = tf::GameObject::create("LoadingPer", &go.transform()).add_component<tf::Text>();
        return *bar;
    }
};

TEST_F(LoadingPartsTest, BarLearnsItsRectangleInTheFirstFrameAndScalesItsWidth) {
    LoadingProgressBar& bar = make_bar();
    EXPECT_FALSE(bar.Is_True);
    step();
    ASSERT_TRUE(bar.Is_True);
    // A 600 x 24 rectangle around a centred pivot.
    EXPECT_FLOAT_EQ(bar._TextureCompleteRect.x, -300);
    EXPECT_FLOAT_EQ(bar._TextureCompleteRect.y, -12);
    EXPECT_FLOAT_EQ(bar._TextureCompleteRect.width, 600);
    EXPECT_FLOAT_EQ(bar._TextureCompleteRect.height, 24);

    struct Case {
        float percent;
        float width;
    };
    // The percentage is held to 0 to 100 before it scales the 600 wide rectangle: 25 gives 600 *
    // 0.25 = 150, 150 gives the full 600 and -10 gives 0. The height stays at 24 throughout.
    const Case cases[] = {{25, 150}, {100, 600}, {150, 600}, {-10, 0}, {0, 0}};
    for (const Case& c : cases) {
        bar.SetPercentage(c.percent);
        EXPECT_FLOAT_EQ(bar._TextureCurrentRect.width, c.width) << c.percent;
        EXPECT_FLOAT_EQ(bar._TextureCurrentRect.height, 24) << c.percent;
    }
}

TEST_F(LoadingPartsTest, BarShowsTheWholePercentAndFillsToIt) {
    LoadingProgressBar& bar = make_bar();
    step();
    EXPECT_EQ(bar.LoadingPer->text, "Loading 0%");
    EXPECT_FLOAT_EQ(bar.LoadingBar->fill_amount(), 0);

    // The field is only an input; text, fill and rectangle follow in the next frame. For 45 the
    // width is 600 * 0.45 = 270.
    bar.mf_Percentage = 45;
    step();
    EXPECT_EQ(bar.LoadingPer->text, "Loading 45%");
    EXPECT_FLOAT_EQ(bar.LoadingBar->fill_amount(), 0.45f);
    EXPECT_FLOAT_EQ(bar._TextureCurrentRect.width, 270);
    EXPECT_FLOAT_EQ(bar.f_PercentageVisible, 45);

    // The fraction is cut off for the text, so 45.7 still reads 45% and is not rounded up to 46.
    bar.mf_Percentage = 45.7f;
    step();
    EXPECT_EQ(bar.LoadingPer->text, "Loading 45%");
}

TEST_F(LoadingPartsTest, SplashOnlyOnTheFirstStartOfTheRun) {
    auto make = [] {
        auto& root = tf::GameObject::create("Canvas");
        auto* dummy = root.add_component<DummyLoading>();
        dummy->BG = &tf::GameObject::create("BG", &root.transform());
        dummy->BGSplash = &tf::GameObject::create("BGSplash", &root.transform());
        // The splash starts hidden, so finding it active later proves that the component switched
        // it on.
        dummy->BGSplash->set_active(false);
        auto& bar = tf::GameObject::create("Bar", &root.transform());
        bar.add_component<tf::Image>();
        dummy->Bars = {&bar};
        return dummy;
    };
    DummyLoading* first = make();
    // Checked before any step: the marker is written as the component is added, not in its first
    // frame.
    EXPECT_EQ(engine->prefs().get_string("Game1stTime1"), "true");
    step();
    EXPECT_TRUE(DummyLoading::Is_1stTime);
    EXPECT_TRUE(first->BGSplash->active_self());
    EXPECT_FALSE(first->BG->active_self());
    const tf::Color c = first->Bars[0]->get_component<tf::Image>()->color;
    // While the splash is up the bar images are fully transparent: white with alpha 0.
    EXPECT_EQ(c, tf::Color(1, 1, 1, 0));

    first->ChangeSprite();
    EXPECT_FALSE(first->BGSplash->active_self());
    EXPECT_TRUE(first->BG->active_self());

    // A new scene does not reset the static flag, so the second component finds it set and keeps
    // the plain background and the white bar.
    load("Again", [](tf::Scene&) {});
    DummyLoading* second = make();
    step();
    EXPECT_FALSE(second->BGSplash->active_self());
    EXPECT_TRUE(second->BG->active_self());
    EXPECT_EQ(second->Bars[0]->get_component<tf::Image>()->color, tf::Color::white());
}

TEST_F(LoadingPartsTest, SplashNeedsItsObjectAndTheMarkerIsWrittenOnce) {
    // A marker that already has a value is left as it is, whatever that value says.
    engine->prefs().set_string("Game1stTime1", "earlier");
    auto& go = tf::GameObject::create("Canvas");
    auto* dummy = go.add_component<DummyLoading>();
    dummy->BG = &tf::GameObject::create("BG", &go.transform());
    step();
    EXPECT_EQ(engine->prefs().get_string("Game1stTime1"), "earlier");
    // With no BGSplash assigned the flag stays false and BG stays visible, and ChangeSprite below
    // must cope with the unset pointer as well.
    EXPECT_FALSE(DummyLoading::Is_1stTime);
    EXPECT_TRUE(dummy->BG->active_self());
    dummy->ChangeSprite();
    EXPECT_TRUE(dummy->BG->active_self());
}

TEST_F(LoadingPartsTest, LoadSceneMovesOnAfterOneSecond) {
    engine->scenes().register_scene("Target", [](tf::Scene&) {});
    load("Start", [](tf::Scene&) {
        tf::GameObject::create("Loader").add_component<LoadScene>()->MenuSceneName = "Target";
    });
    dt = 1.0 / 64;
    step(64); // start, then 63/64 s
    EXPECT_EQ(engine->scenes().active_scene().name(), "Start");
    // The first of these frames completes the full second, 64/64; the other leaves room for the
    // scene switch to take effect.
    step(2);
    EXPECT_EQ(engine->scenes().active_scene().name(), "Target");
}

} // namespace
