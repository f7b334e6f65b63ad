// Stand-alone fade: on start or on request, text or image, hiding the image at the end.
#include "ui_motion/alpha_script.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;

namespace {

class AlphaScriptTest : public EngineTest {
protected:
    // 1/64 is exact in binary, so 16 frames are exactly 0.25 s and the fades end on a frame.
    AlphaScriptTest() { dt = 1.0 / 64.0; }
};

// The fade goes from 0 to AlphaValue: 16 frames of delay, then 32 frames of fading. Frame 32 is
// half-way, 0.5, and frame 48 is the end.
TEST_F(AlphaScriptTest, TextFadesLinearlyAfterItsDelayWhenStarted) {
    engine->begin_build();
    auto& go = tf::GameObject::create("HeadShot");
    auto* text = go.add_component<tf::Text>();
    text->color = {1, 0.8f, 0, 0};
    auto* fade = go.add_component<AlphaScript>();
    fade->IsText = true;
    fade->IsOnStart = true;
    fade->AlphaValue = 1;
    fade->TimeInSec = 0.5f;
    fade->Delay = 0.25f;
    engine->end_build();
    EXPECT_EQ(AlphaScript::myScript.get(), fade);

    step(16); // 0.25 s: the delay is over
    EXPECT_FLOAT_EQ(text->color.a, 0);
    step(16);
    EXPECT_NEAR(text->color.a, 0.5f, 1e-5); // start() made the tween in the first frame
    step(16);
    // The end value is compared exactly, because the fade must land on its target and not just
    // near it. Green keeps its authored 0.8, as only alpha may change.
    EXPECT_EQ(text->color.a, 1);
    EXPECT_EQ(text->color.g, 0.8f);
    EXPECT_TRUE(go.active_self());
}

// Both settings of the flag run the same fade; they may differ only in whether the object is
// active afterwards.
TEST_F(AlphaScriptTest, ImageFadeCanHideItsObjectAtTheEnd) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden at the end" : "kept");
        engine->begin_build();
        auto& go = tf::GameObject::create("Flash");
        auto* img = go.add_component<tf::Image>();
        auto* fade = go.add_component<AlphaScript>();
        fade->AlphaValue = 0.25f;
        fade->TimeInSec = 1;
        fade->IsNeedImageFalse = hide;
        engine->end_build();
        step(10);
        EXPECT_EQ(img->color.a, 1); // no fade without IsOnStart
        fade->AlphFade();
        step(32);
        // Half-way from 1 to 0.25 is 0.625.
        EXPECT_NEAR(img->color.a, 0.625f, 1e-5);
        step(32);
        EXPECT_EQ(img->color.a, 0.25f);
        EXPECT_EQ(go.active_self(), !hide);
        tf::GameObject::destroy(go);
        // A frame passes after the destroy, so the next round does not start beside the old
        // object.
        step();
    }
}

// The shared handle follows the latest AlphaScript created.
TEST_F(AlphaScriptTest, NewestInstanceIsTheOneReached) {
    auto& a = tf::GameObject::create("A");
    a.add_component<tf::Text>();
    auto* first = a.add_component<AlphaScript>();
    EXPECT_EQ(AlphaScript::myScript.get(), first);
    auto& b = tf::GameObject::create("B");
    auto* second = b.add_component<AlphaScript>();
    EXPECT_EQ(AlphaScript::myScript.get(), second);
    tf::GameObject::destroy(b);
    step();
    // Losing the newest leaves the handle null; it does not fall back to the first, which is still
    // alive.
    EXPECT_EQ(AlphaScript::myScript.get(), nullptr);
}

} // namespace
