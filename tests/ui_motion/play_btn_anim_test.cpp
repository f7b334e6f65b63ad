// Chasing arrows of the play button: the lighting cycle and its restart by name.
#include "ui_motion/play_btn_anim.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/schedule/routine_scheduler.hpp"
#include "engine/ui/image.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;

namespace {

// Runs the arrow animation frame by frame and checks which image is bright, that its routine ends
// once the object is inactive, and that a list one arrow short is reported. The constructor builds
// the button and fills the arrow list between begin_build and end_build, so the tests only have to
// step. images[i] and Arrows[i] belong to the same object, so one index means the same arrow in
// both.
class PlayBtnAnimTest : public EngineTest {
protected:
    PlayBtnAnimTest() {
        dt = 0.025; // samples fall mid-way between the 0.15 s steps
        engine->begin_build();
        auto& button = tf::GameObject::create("Play");
        anim = button.add_component<PlayBtnAnim>();
        for (int i = 0; i < 3; ++i) {
            auto& arrow = tf::GameObject::create("Arrow", &button.transform());
            images[i] = arrow.add_component<tf::Image>();
            images[i]->color = scene_color;
            anim->Arrows.emplace_back(&arrow);
        }
        engine->end_build();
    }

    static constexpr tf::Color scene_color{0.3f, 0.6f, 0.9f, 0.5f};
    PlayBtnAnim* anim = nullptr;
    tf::Image* images[3] = {};
};

TEST_F(PlayBtnAnimTest, OneArrowAtATimeIsBrightMovingFirstToThird) {
    EXPECT_EQ(PlayBtnAnim::myScript.get(), anim);
    const tf::Color bright{1, 1, 1, 1};
    const tf::Color dim{1, 1, 1, 0.2f};
    // time -> which arrow is bright (-1: all still at their scene colour)
    const struct {
        // The first arrow lights at frame 6 (0.15 s) and a round of three takes 18 frames. At
        // frame 200, 194 frames have passed since then: ten rounds and 14 frames, which is past
        // two more steps of 6, so arrow 2 is lit.
        int frame;
        int lit;
    } rows[] = {{4, -1}, {8, 0}, {14, 1}, {20, 2}, {26, 0}, {32, 1}, {38, 2}, {44, 0}, {200, 2}};
    int frame = 0;
    for (const auto& r : rows) {
        step(r.frame - frame);
        frame = r.frame;
        SCOPED_TRACE(testing::Message() << "t = " << frame * 0.025);
        for (int i = 0; i < 3; ++i) {
            const tf::Color want = r.lit < 0 ? scene_color : (i == r.lit ? bright : dim);
            EXPECT_EQ(images[i]->color, want) << "arrow " << i;
        }
        EXPECT_EQ(engine->routines().count(), 1u); // each round hands over to the next
    }
}

TEST_F(PlayBtnAnimTest, StopsWithItsObject) {
    step(8);
    anim->game_object().set_active(false);
    step(20);
    EXPECT_EQ(engine->routines().count(), 0u);
    EXPECT_EQ(images[0]->color.a, 1);
}

TEST_F(PlayBtnAnimTest, MissingArrowEndsTheRoutineWithAReport) {
    anim->Arrows.pop_back();
    // Set up before stepping, so that it is in place when the routine reaches the arrow that was
    // taken out.
    tf::test::ExpectBadData bad;
    step(8);
    EXPECT_FALSE(bad.reports().empty());
    EXPECT_EQ(engine->routines().count(), 0u);
}

} // namespace
