// The level timer's text, the tutorial's steps and the hint line.
#include <algorithm>
#include <set>

#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "hunt/help_handler.hpp"
#include "hunt/hint_manager.hpp"
#include "hunt/hunt_fixture.hpp"
#include "support/engine_fixture.hpp"

using State = GameManager::GameState;
using Step = Help_Handler::HelpState;

namespace {

// ---- level timer ----------------------------------------------------------------------------------

class TimerTest : public tf::test::HuntTest {
protected:
    void SetUp() override {
        // Set before build(), so the level is built with the flag already true.
        with_panels = true;
        build();
    }
};

// The remaining time is rounded up to whole seconds before it is split: 65.2 becomes 66, shown as
// 01:06, and 59.01 becomes 60, which carries into the minutes as 01:00. A whole value such as
// 119.0 stays as it is.
TEST_F(TimerTest, TheTextIsTheRemainingTimeRoundedUp) {
    struct Case {
        float remaining;
        const char* text;
        int min, sec;
    } cases[] = {
        {65.2f, "01:06", 1, 6}, {59.01f, "01:00", 1, 0},  {0.4f, "00:01", 0, 1},
        {60.0f, "01:00", 1, 0}, {600.5f, "10:01", 10, 1}, {119.0f, "01:59", 1, 59},
    };
    for (const Case& c : cases) {
        // One frame of countdown lands on the value of the case.
        timer->mf_TimerTime = c.remaining + static_cast<float>(dt);
        step();
        // Adding dt and counting it down again can leave a small float error, hence the tolerance.
        EXPECT_NEAR(timer->mf_TimerTime, c.remaining, 1e-4f);
        EXPECT_EQ(timer->TimerText->text, c.text) << c.remaining;
        EXPECT_EQ(timer->min, c.min) << c.remaining;
        EXPECT_EQ(timer->sec, c.sec) << c.remaining;
    }
    // Zero and negative times both show 00:00, so a last frame that overshoots never shows a minus
    // sign.
    EXPECT_EQ(TimerScript::format_time(0), "00:00");
    EXPECT_EQ(TimerScript::format_time(-0.3f), "00:00");
}

TEST_F(TimerTest, TheTextTurnsRedAtFiveSecondsAndStaysRed) {
    const tf::Color before = timer->TimerText->color;
    // 5.5 - 0.4 = 5.1 is still above the limit and keeps the old colour; another 0.2 s gives 4.9
    // and turns the text red.
    timer->mf_TimerTime = 5.5f;
    run_for(0.4);
    EXPECT_EQ(timer->TimerText->color, before);
    run_for(0.2);
    EXPECT_EQ(timer->TimerText->color, tf::Color::red());
    EXPECT_EQ(timer->TimerText->outline_color, tf::Color::white());
    timer->mf_TimerTime = 30; // an extra life does not set the colour back
    step();
    EXPECT_EQ(timer->TimerText->color, tf::Color::red());
}

TEST_F(TimerTest, TheTimerStandsStillWhilePaused) {
    hud_manager->Btn_PauseClick();
    const float frozen = timer->mf_TimerTime;
    // 120 frames of pause must not take anything off the time. After the resume 60 frames take off
    // one second, give or take two frames.
    step(120);
    EXPECT_EQ(timer->mf_TimerTime, frozen);
    ui->Btn_ResumeClick();
    step(60);
    EXPECT_NEAR(timer->mf_TimerTime, frozen - 1.0f, 2 * dt);
}

// ---- the HUD's tutorial gates ---------------------------------------------------------------------

TEST_F(TimerTest, TheTutorialGatesTheSheetAndTheFireButton) {
    manager->Selected_Level = 1; // theme 1 level 1
    auto& tuto = tf::GameObject::create("Canvas_Tuto");
    manager->Canvas_Tuto = &tuto;
    auto& sheet = tf::GameObject::create("Obj_ShowTargets");
    hud_manager->Obj_ShowTargets = &sheet;
    // The three flags are static and keep their values from one test to the next, so each is set
    // here before it is relied on.
    Help_Handler::Is_SwipeDone = false;
    Help_Handler::Is_MapDone = false;
    Help_Handler::Is_FireDone = false;

    hud_manager->Btn_TargetClick(); // before the swipe: nothing
    EXPECT_FALSE(hud_manager->Is_Show);
    EXPECT_FALSE(Help_Handler::Is_MapDone);
    Help_Handler::Is_SwipeDone = true;
    hud_manager->Btn_TargetClick();
    EXPECT_TRUE(hud_manager->Is_Show);
    EXPECT_TRUE(Help_Handler::Is_MapDone);

    hud_manager->Btn_FireClick(true); // before the zoom step: refused
    // The tutorial canvas shows whether the shot was accepted: a refused press leaves it active,
    // an accepted one hides it.
    EXPECT_TRUE(tuto.active_self());
    Help_Handler::Is_FireDone = true;
    hud_manager->Btn_FireClick(true);
    EXPECT_FALSE(tuto.active_self());
}

// ---- tutorial ---------------------------------------------------------------------------------------

class TutorialTest : public tf::test::EngineTest {
protected:
    // Builds the tutorial canvas by hand with all the pictures, the text and the camera wired up.
    // The final step() runs a first frame, so each test begins with the tutorial already on its
    // swipe step.
    void SetUp() override {
        Help_Handler::Is_SwipeDone = false;
        Help_Handler::Is_MapDone = false;
        Help_Handler::Is_FireDone = true; // cleared when the tutorial starts
        load("Tutorial", [this](tf::Scene&) {
            auto& canvas = tf::GameObject::create("Canvas_Tuto");
            help = canvas.add_component<Help_Handler>();
            auto image = [&](const char* name) {
                return tf::GameObject::create(name, &canvas.transform()).add_component<tf::Image>();
            };
            help->im_Swipe = image("im_Swipe");
            help->im_Zoom = image("im_Zoom");
            help->im_Task = image("im_Task");
            help->im_Fire = image("im_Fire");
            help->im_Map = image("im_Map");
            help->Text_Help =
                tf::GameObject::create("Text_Help", &canvas.transform()).add_component<tf::Text>();
            camera = &tf::GameObject::create("Main Camera");
            // A tilted start makes the later reset visible: the fire step has to bring this
            // rotation back to identity.
            camera->transform().set_local_rotation(tf::Quaternion::euler(10, 40, 0));
            help->_camera = camera;
        });
        step();
    }
    /// The pointer pictures shown, in the order swipe, zoom, task, fire, map.
    std::string pictures() const {
        // Reads the enabled flag of each picture, so "00100" means that only the task pointer is
        // shown.
        std::string s;
        for (const auto* im :
             {&help->im_Swipe, &help->im_Zoom, &help->im_Task, &help->im_Fire, &help->im_Map})
            s += (*im)->enabled() ? '1' : '0';
        return s;
    }
    // Presses the button at the start point, moves in five equal parts and releases, with a frame
    // after each change. The press has a frame of its own, so the tutorial sees the start point
    // before the pointer moves.
    void drag(tf::Vector2 from, tf::Vector2 to) {
        tf::SyntheticInput& in = tf::input().synthetic();
        in.move_mouse(from);
        in.mouse_button_down(0);
        step();
        for (int i = 1; i <= 5; ++i) {
            // A 10 pixel drag moves only 2 pixels a frame, so it counts as a swipe only if the
            // distance is measured from the start point and not between frames.
            in.move_mouse(from + (to - from) * (i / 5.0f));
            step();
        }
        in.mouse_button_up(0);
        step();
    }

    Help_Handler* help = nullptr;
    tf::GameObject* camera = nullptr;
};

TEST_F(TutorialTest, ItStartsOnTheSwipeStep) {
    EXPECT_EQ(Help_Handler::_instance.get(), help);
    EXPECT_FALSE(Help_Handler::Is_FireDone);
    EXPECT_EQ(help->m_CurrentHelpState, Step::Swipe);
    EXPECT_EQ(help->Text_Help->text, "Swipe And Look Around For the Targets");
    EXPECT_EQ(pictures(), "10000");
}

TEST_F(TutorialTest, OnlyAHorizontalDragOfTenPixelsIsTheSwipe) {
    struct Case {
        tf::Vector2 move;
        bool done;
    } cases[] = {{{0, 120}, false}, {{9, 40}, false}, {{10, 0}, true}, {{-12, 3}, true}};
    for (const Case& c : cases) {
        // The flag is static and a passed case moves the tutorial on, so both the flag and the
        // step are put back before each drag.
        Help_Handler::Is_SwipeDone = false;
        help->Show_SwipeState();
        drag({600, 300}, tf::Vector2{600, 300} + c.move);
        EXPECT_EQ(Help_Handler::Is_SwipeDone, c.done) << c.move.x << "," << c.move.y;
        EXPECT_EQ(help->m_CurrentHelpState, c.done ? Step::Target : Step::Swipe);
        EXPECT_EQ(help->startpos, tf::Vector3()) << "cleared on release";
    }
    EXPECT_EQ(help->Text_Help->text, "Check Your Mission Status Here");
    EXPECT_EQ(pictures(), "00100");
    // The task pointer pulses toward 1.2 and back.
    float largest = 1;
    // The scale goes up and down again, so the last frame says little; the largest value over 40
    // frames shows how far the pulse reaches.
    for (int i = 0; i < 40; ++i) {
        step();
        largest = std::max(largest, help->im_Task->transform().local_scale().x);
    }
    EXPECT_NEAR(largest, 1.2f, 0.02f);
}

TEST_F(TutorialTest, TheSheetShowsTheMapStepAndTheZoomStepThreeSecondsLater) {
    // The test sets the flags that the HUD would set. The tutorial notices them on its next frame,
    // so one step() is enough to reach the map step.
    Help_Handler::Is_SwipeDone = true;
    Help_Handler::Is_MapDone = true;
    step();
    EXPECT_EQ(help->m_CurrentHelpState, Step::Map);
    EXPECT_EQ(help->Text_Help->text, "Helps You To Understand The Target Location");
    EXPECT_EQ(pictures(), "00001");
    // 2.9 s after the map step it is still shown; 0.2 s more makes 3.1 s and passes the
    // three-second wait.
    run_for(2.9);
    EXPECT_EQ(help->m_CurrentHelpState, Step::Map);
    run_for(0.2);
    EXPECT_EQ(help->m_CurrentHelpState, Step::Zoom);
    EXPECT_EQ(help->Text_Help->text, "Move Up And Down To Zoom-in and Zoom-out");
    EXPECT_EQ(pictures(), "01000");
}

TEST_F(TutorialTest, ZoomingToTheTopWithinThreeSecondsShowsTheFireStepAtOnce) {
    // The swipe flag stays false here: the map flag alone starts the three-second wait.
    Help_Handler::Is_MapDone = true;
    step();
    run_for(1.0);
    Help_Handler::Is_FireDone = true; // the slider reached its top
    step();
    EXPECT_EQ(help->m_CurrentHelpState, Step::Shoot);
    EXPECT_EQ(help->Text_Help->text, "Click To Shoot-Down all Targets");
    EXPECT_EQ(pictures(), "00010");
    EXPECT_TRUE(help->Is_ShowingShootHelp);
    EXPECT_EQ(camera->transform().local_rotation(), tf::Quaternion::identity());
    // The zoom step still follows at 3 s; firing stays allowed.
    run_for(2.1);
    EXPECT_EQ(help->m_CurrentHelpState, Step::Zoom);
    EXPECT_EQ(pictures(), "01000");
    EXPECT_TRUE(Help_Handler::Is_FireDone);
    EXPECT_TRUE(help->Is_ShowingShootHelp);
}

// ---- hints ------------------------------------------------------------------------------------------

class HintTest : public tf::test::EngineTest {};

TEST_F(HintTest, AHintIsOneOfTheNineInYellow) {
    HintManager* hints = nullptr;
    load("Hints", [&](tf::Scene&) {
        auto& go = tf::GameObject::create("Text_Hint");
        go.add_component<tf::Text>();
        hints = go.add_component<HintManager>();
    });
    step();
    EXPECT_EQ(HintManager::myScript.get(), hints);
    ASSERT_EQ(hints->Hints.size(), 9u);
    const std::set<std::string> all(hints->Hints.begin(), hints->Hints.end());
    auto* text = hints->get_component<tf::Text>();
    std::set<std::string> seen;
    // With nine equally likely hints, the chance that 300 draws miss one of them is negligible, so
    // the check for nine seen hints does not fail by bad luck.
    for (int i = 0; i < 300; ++i) {
        hints->AssaignHint();
        // rfind with position 0 matches only at the very start of the text. The prefix is 7
        // characters long, which is why the hint itself begins at index 7.
        ASSERT_EQ(text->text.rfind("Hint : ", 0), 0u) << text->text;
        const std::string hint = text->text.substr(7);
        EXPECT_TRUE(all.count(hint)) << hint;
        seen.insert(hint);
    }
    // The set drops repeats, so a size of nine also proves that no two hints have the same
    // wording.
    EXPECT_EQ(seen.size(), 9u) << "every hint can be drawn";
    EXPECT_EQ(text->color, tf::Color::yellow());
}

} // namespace
