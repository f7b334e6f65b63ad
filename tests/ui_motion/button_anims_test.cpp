// Panel animator: which elements it drives, the backdrop, entry and exit of the whole panel.
#include "ui_motion/button_anims.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "support/engine_fixture.hpp"
#include "ui_motion/move_ui_base.hpp"

using tf::test::EngineTest;

namespace {

// The tree is Panel with Play and Hidden below it, Shop nested under Play, and a separate Black
// object with Elsewhere below it. That gives the panel's search a nested, an inactive and an
// outside element to tell apart.
class ButtonAnimsTest : public EngineTest {
protected:
    ButtonAnimsTest() {
        dt = 1.0 / 64.0;
        engine->begin_build();
        auto& root = tf::GameObject::create("Panel");
        anims = root.add_component<ButtonAnims>();
        auto& black = tf::GameObject::create("Black");
        backdrop = black.add_component<tf::Image>();
        anims->_blackTexture = &black;
        // Two pop-up buttons under the panel, one of them nested, and one on an inactive object.
        first = button("Play", root.transform());
        second = button("Shop", first->transform());
        hidden = button("Hidden", root.transform());
        hidden->game_object().set_active(false);
        stray = button("Elsewhere", black.transform());
        anims->_buttons = {stray}; // a scene list, replaced at start
        engine->end_build();
    }
    // The pop-up grows from half scale to full in a second, and ease 21 is linear, so its scale
    // shows directly how far the motion has come.
    MoveUIBase* button(const char* name, tf::Transform& parent) {
        auto& go = tf::GameObject::create(name, &parent);
        go.add_component<tf::Image>();
        auto* m = go.add_component<MoveUIBase>();
        m->popup = true;
        m->effectType = 21;
        return m;
    }
    float scale_of(MoveUIBase* m) { return m->transform().local_scale().x; }

    ButtonAnims* anims = nullptr;
    tf::Image* backdrop = nullptr;
    MoveUIBase* first = nullptr;
    MoveUIBase* second = nullptr;
    MoveUIBase* hidden = nullptr;
    MoveUIBase* stray = nullptr;
};

// The list authored in the scene holds just the outside button. After the first frame it holds
// Play and Shop, parent before child, without the inactive Hidden.
TEST_F(ButtonAnimsTest, DrivesTheActiveElementsFoundAtStart) {
    EXPECT_TRUE(anims->firstTime);
    step();
    ASSERT_EQ(anims->_buttons.size(), 2u);
    EXPECT_EQ(anims->_buttons[0].get(), first);
    EXPECT_EQ(anims->_buttons[1].get(), second);

    anims->CallAllAnims();
    EXPECT_FLOAT_EQ(scale_of(first), 0.5f);
    EXPECT_FLOAT_EQ(scale_of(second), 0.5f);
    // The outside button was dropped from the list, so it keeps full scale while the others jump
    // to their start.
    EXPECT_FLOAT_EQ(scale_of(stray), 1);
    step(32);
    // Half a second of linear growth from 0.5 to 1 gives 0.75.
    EXPECT_FLOAT_EQ(scale_of(first), 0.75f);
    step(32);
    EXPECT_FLOAT_EQ(scale_of(second), 1);
}

// With blackScreen set, entry shows the backdrop and exit hides it.
TEST_F(ButtonAnimsTest, BackdropFollowsEntryAndExitOnlyWithBlackScreen) {
    step();
    anims->blackScreen = true;
    backdrop->set_enabled(false);
    anims->CallAllAnims();
    EXPECT_TRUE(backdrop->enabled());
    anims->ReverseAll();
    EXPECT_FALSE(backdrop->enabled());

    anims->blackScreen = false;
    // Both starting states are tried, since a call that wrongly hid an already hidden backdrop
    // would go unnoticed.
    for (bool shown : {true, false}) {
        backdrop->set_enabled(shown);
        anims->ReverseAll();
        EXPECT_EQ(backdrop->enabled(), shown);
        anims->CallAllAnims();
        EXPECT_EQ(backdrop->enabled(), shown);
    }
}

TEST_F(ButtonAnimsTest, ReverseAllPlaysEachElementsExit) {
    // Pop-up has no exit of its own, so a slide is switched on to make the exit visible. A left
    // exit ends one unit below home: 10 - 1 = 9.
    first->xDir = true; // set after wake: its home is the value given here
    first->_val = 10;
    first->left = true;
    step();
    anims->ReverseAll();
    step(64);
    EXPECT_FLOAT_EQ(first->transform().local_position().x, 9);
}

TEST_F(ButtonAnimsTest, ElementsGoneSinceStartArePassedOver) {
    step();
    tf::GameObject::destroy(first->game_object()); // takes its nested child with it
    step();
    // A dereference of a gone element would be reported (and fail the test).
    anims->CallAllAnims();
    anims->ReverseAll();
    step(10);
    // Dead entries stay in the list as handles that test false, so the size is still 2 and each
    // use has to check its handle.
    EXPECT_EQ(anims->_buttons.size(), 2u);
    EXPECT_FALSE(anims->_buttons[0]);
    EXPECT_FALSE(anims->_buttons[1]);
}

TEST_F(ButtonAnimsTest, MissingBackdropIsReported) {
    step();
    anims->blackScreen = true;
    anims->_blackTexture = nullptr;
    // The collecting scope replaces the fixture's failing hook, so the report expected here does
    // not fail the test.
    tf::test::ExpectBadData bad;
    // The call goes through a message, as from a scene, so the missing backdrop ends in a report
    // and not in an exception here.
    anims->game_object().send_message("CallAllAnims");
    EXPECT_FALSE(bad.reports().empty());
}

} // namespace
