// Swipe paging and the level carousel: drags, flicks, taps, settling, the card layout and dimming.
#include "aiming/swipe_control.hpp"

#include "aiming/example_3d_object_character.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "state/my_game_prefs.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;

namespace {

// Plays presses, moves and releases of a synthetic pointer into SwipeControl one frame at a time,
// then reads smoothValue, the position that follows the drag and settles, and currentValue, the
// page chosen. One fixture runs the control alone with round numbers, the other puts it beside the
// card layout and feeds it from stored preferences. Both fill in the fields while the scene loads
// and let frames pass before a test touches the values. Pointer events share this one height, half
// of 720, so drags are purely horizontal.
constexpr float kY = 360;

class SwipeTest : public EngineTest {
protected:
    tf::SyntheticInput& pointer() { return tf::input().synthetic(); }
    // The pointer is placed before the button goes down, so the press lands at x and gets a frame
    // of its own.
    void down(float x) {
        pointer().move_mouse({x, kY});
        pointer().mouse_button_down();
        step();
    }
    // Each call is one frame, so repeating the same x means holding the pointer still.
    void move(float x) {
        pointer().move_mouse({x, kY});
        step();
    }
    // The last movement and the release fall in the same frame, so the release position still
    // counts towards the drag.
    void up(float x) {
        pointer().move_mouse({x, kY});
        pointer().mouse_button_up();
        step();
    }
};

// A control on its own with 64 pixels a page (exact in binary), resting on page 3.
class PagingTest : public SwipeTest {
protected:
    PagingTest() {
        load("Paging", [this](tf::Scene&) {
            ctrl = tf::GameObject::create("Swipe").add_component<SwipeControl>();
            ctrl->partWidth = 64;
            ctrl->maxValue = 14;
            ctrl->startValue = 3;
            ctrl->clickEdgeToSwitch = false;
            ctrl->mouseRect = {0, 0, 1280, 720};
        });
        run_for(0.3); // set-up after 0.2 s
        // The control may still be gliding at this point, so it is pinned to page 3 without speed
        // to give each test the same resting start.
        ctrl->smoothValue = 3;
        ctrl->xVelocity = 0;
        step();
    }
    SwipeControl* ctrl = nullptr;
};

TEST_F(PagingTest, SetupTakesItsValuesAfterAFifthOfASecond) {
    EXPECT_EQ(SwipeControl::mee.get(), ctrl);
    EXPECT_FLOAT_EQ(ctrl->partFactor, 1.0f / 64);
    EXPECT_EQ(ctrl->currentValue, 3);
    // The two edge areas are the halves of mouseRect: 1280 / 2 = 640 pixels each.
    EXPECT_EQ(ctrl->leftEdgeRectForClickSwitch, tf::Rect(0, 0, 640, 720));
    EXPECT_EQ(ctrl->rightEdgeRectForClickSwitch, tf::Rect(640, 0, 640, 720));
}

TEST_F(PagingTest, ReleaseDecidesThePageFromTheLastFramesOfTheDrag) {
    // x for a position p when the drag starts at 640 on page 3: 640 - (p - 3) * 64.
    struct Case {
        const char* what;
        std::vector<float> xs; // pointer after the press, the last one is the release
        float release_value;
        int page;
    } cases[] = {
        {"slow drag to 3.15 stays", {630, 630, 630, 630, 630, 630}, 3.15625f, 3},
        {"3.5, 3.55 then release at 3.6 selects 4", {608, 605, 602}, 3.59375f, 4},
        {"held at 4.5 rounds to even 4", {544, 544, 544, 544, 544, 544}, 4.5f, 4},
        {"held at 5.5 rounds to even 6", {480, 480, 480, 480, 480, 480}, 5.5f, 6},
        {"two pages left", {576, 512, 512, 512, 512, 512, 512}, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row leaves its own page and speed behind (the second ends on page 4), so the
        // resting state is restored before the next press.
        ctrl->currentValue = 3;
        ctrl->smoothValue = 3;
        ctrl->xVelocity = 0;
        down(640);
        // The final x is left for the release. Rows that repeat it have a pointer at rest by then,
        // so plain rounding decides the page; for 544 that is 3 + 96 / 64 = 4.5.
        for (size_t i = 0; i + 1 < c.xs.size(); ++i)
            move(c.xs[i]);
        up(c.xs.back());
        // The release frame still shows the dragged position; settling towards the page has not
        // begun yet.
        EXPECT_FLOAT_EQ(ctrl->smoothValue, c.release_value);
        EXPECT_EQ(ctrl->currentValue, c.page);
    }
}

TEST_F(PagingTest, DragOvershootsByAtMostATenthAndSettlesBack) {
    ctrl->currentValue = 0;
    ctrl->smoothValue = 0;
    down(100);
    move(700);
    // The drag of 600 pixels to the right is worth 9.375 pages, but the position is held 0.12
    // below page 0.
    EXPECT_FLOAT_EQ(ctrl->smoothValue, -0.12f);
    move(700);
    up(700);
    EXPECT_EQ(ctrl->currentValue, 0);
    run_for(3);
    EXPECT_NEAR(ctrl->smoothValue, 0, 1e-3);

    ctrl->currentValue = 14;
    ctrl->smoothValue = 14;
    down(1200);
    move(10);
    // At the other end 1190 pixels would be more than 18 pages, and the same 0.12 margin holds.
    EXPECT_FLOAT_EQ(ctrl->smoothValue, 14.12f);
    up(10);
    EXPECT_EQ(ctrl->currentValue, 14);
}

TEST_F(PagingTest, TapsStepOnlyWithEdgeSwitching) {
    down(900);
    up(904); // 4 pixels: a tap
    EXPECT_EQ(ctrl->currentValue, 3);
    ctrl->clickEdgeToSwitch = true;
    // Taps at 900 fall in the right half and go forward, the one at 100 in the left half goes
    // back: 3, 4, 5, then 4.
    for (auto [x, page] : {std::pair{900.f, 4}, {900.f, 5}, {100.f, 4}}) {
        down(x);
        up(x + 2);
        EXPECT_EQ(ctrl->currentValue, page);
    }
}

TEST_F(PagingTest, SettlingFollowsRealTimeAndIgnoresTheTimeScale) {
    ctrl->currentValue = 6;
    // With the scale at 0 game time stands still, so reaching page 6 can only come from real time.
    tf::game_time().set_time_scale(0);
    run_for(2);
    EXPECT_NEAR(ctrl->smoothValue, 6, 1e-2);
    tf::game_time().set_time_scale(1);
}

TEST_F(PagingTest, NoInputWithoutAllowInputOrOutsideTheArea) {
    ctrl->allowInput = false;
    down(640);
    move(400);
    up(400);
    EXPECT_FLOAT_EQ(ctrl->smoothValue, 3);
    ctrl->allowInput = true;
    // The area now ends at 100 pixels, so a press at 640 starts no drag at all.
    ctrl->mouseRect = {0, 0, 100, 100};
    down(640);
    move(400);
    up(400);
    EXPECT_EQ(ctrl->currentValue, 3);
    EXPECT_FALSE(ctrl->touched);
}

// The menu's carousel: 15 cards on the 1280-pixel screen.
class CarouselTest : public SwipeTest {
protected:
    // A negative unlocked count leaves that preference unwritten, as on a first start. The second
    // theme's count is fixed at 5, so a test can tell which of the two was used.
    void build(int theme, int unlocked) {
        tf::prefs().set_int(MyGamePrefs::Selected_Theme, theme);
        if (unlocked >= 0) tf::prefs().set_int(MyGamePrefs::Unlocked_Levels, unlocked);
        tf::prefs().set_int(MyGamePrefs::Unlocked_Levels1, 5);
        load("Carousel", [this](tf::Scene&) {
            auto& go = tf::GameObject::create("Levels");
            ctrl = go.add_component<SwipeControl>();
            layout = go.add_component<Example3DObjectCharacter>();
            layout->minXPos = -7;
            layout->maxXPos = 7;
            for (int i = 0; i < 15; ++i) {
                auto& card = tf::GameObject::create("Card", &go.transform());
                images.push_back(card.add_component<tf::Image>());
                layout->obj.emplace_back(&card);
            }
        });
        // A single step only, so that a test can still catch the control close to the last card.
        step(); // starts
    }
    void expect_dimmed_from(size_t first_dimmed) {
        // Both sides are checked: with 3, cards 0 to 2 must be fully opaque and card 3 onwards
        // must not be.
        for (size_t i = 0; i < images.size(); ++i)
            EXPECT_EQ(images[i]->color.a < 1, i >= first_dimmed) << "card " << i;
    }
    SwipeControl* ctrl = nullptr;
    Example3DObjectCharacter* layout = nullptr;
    std::vector<tf::Image*> images;
};

TEST_F(CarouselTest, OpensOnTheLastCardAndGlidesToCardTwo) {
    build(1, 3);
    EXPECT_EQ(ctrl->partWidth, 91); // 1280 / 14 in whole pixels
    EXPECT_EQ(ctrl->maxValue, 14);
    EXPECT_FALSE(ctrl->clickEdgeToSwitch);
    EXPECT_GT(ctrl->smoothValue, 13); // one settling step from the last card
    EXPECT_EQ(ctrl->currentValue, 2);
    run_for(4);
    EXPECT_NEAR(ctrl->smoothValue, 2, 1e-3);

    // Centre card: largest and raised; cards four pages away vanish.
    const tf::Transform& centre = layout->obj[2]->transform();
    EXPECT_NEAR(centre.local_position().x, -8, 1e-3);
    EXPECT_NEAR(centre.local_position().y, 50.4f, 1e-3);
    EXPECT_NEAR(centre.local_position().z, 0.55f, 1e-3);
    EXPECT_NEAR(centre.local_scale().x, 6.0f / 7, 1e-3);
    EXPECT_NEAR(centre.local_scale().z, 6, 1e-3);
    // Card 6 is 6 - 2 = 4 pages from the centre, the distance at which the size reaches zero.
    const tf::Transform& far = layout->obj[6]->transform();
    EXPECT_NEAR(far.local_scale().z, 0, 1e-3);
    EXPECT_NEAR(far.local_position().x, -4, 1e-3);
    EXPECT_NEAR(far.local_position().z, 0.53f, 1e-3);
}

// 700 - 518 = 182 pixels, twice the 91-pixel page, so page 2 becomes page 4. The repeated moves
// hold the pointer still, which keeps the speed of the drag out of the result.
TEST_F(CarouselTest, A182PixelDragMovesTwoPages) {
    build(1, 3);
    run_for(4);
    down(700);
    move(600);
    move(518);
    move(518);
    move(518);
    move(518);
    move(518);
    up(518);
    EXPECT_EQ(ctrl->currentValue, 4);
}

TEST_F(CarouselTest, DimsTheCardsAboveTheSelectedThemesUnlockedCount) {
    build(1, 3);
    expect_dimmed_from(3);
}

TEST_F(CarouselTest, DimsTheSecondThemeByItsOwnCount) {
    // The first theme's count is 3 here, so cards 3 and 4 stay bright only if the second theme's 5
    // is read.
    build(2, 3);
    expect_dimmed_from(5);
}

TEST_F(CarouselTest, FirstStartStoresOneUnlockedLevel) {
    build(1, -1);
    expect_dimmed_from(1);
    EXPECT_EQ(tf::prefs().get_int(MyGamePrefs::Unlocked_Levels), 1);
}

TEST_F(CarouselTest, TheControlOnScreenIsMeAgainWhenEnabled) {
    build(1, 3);
    SwipeControl* first = ctrl;
    auto& other = tf::GameObject::create("Other");
    auto* second = other.add_component<SwipeControl>();
    step();
    EXPECT_EQ(SwipeControl::mee.get(), second);
    first->game_object().set_active(false);
    // No step follows, so the control must take mee back within the activation itself, although
    // the second control is still active.
    first->game_object().set_active(true);
    EXPECT_EQ(SwipeControl::mee.get(), first);
}

} // namespace
