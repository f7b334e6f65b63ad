// Routines started inside a frame: a first wait of "next frame" ends in the following frame, whether
// the routine was started from start() or from update(); handles, owners and nested routines.
#include "support/engine_fixture.hpp"

#include "engine/schedule/routine_scheduler.hpp"

using namespace tf;
using tf::test::EngineTest;

namespace {

// Starts one routine from start() and one from its first update(); each records the frame it was
// started in and the frame it resumed in after awaiting NextFrame.
class FrameStarter : public Component {
    TF_COMPONENT(FrameStarter, Component)
public:
    long long started_in_start = -1, resumed_from_start = -1;
    long long started_in_update = -1, resumed_from_update = -1;
    bool updated = false;

    void start() override { start_coroutine(Wait(started_in_start, resumed_from_start)); }
    void update() override {
        if (updated) return;
        updated = true;
        start_coroutine(Wait(started_in_update, resumed_from_update));
    }
    Routine Wait(long long& started, long long& resumed) {
        started = game_time().frame_count();
        co_await NextFrame{};
        resumed = game_time().frame_count();
    }
};

// Awaits a child that counts frames; the child's end wakes the parent in the next frame.
class Nester : public Component {
    TF_COMPONENT(Nester, Component)
public:
    std::vector<std::string> log;
    Routine Child(int frames) {
        for (int i = 0; i < frames; ++i)
            co_await NextFrame{};
        log.push_back("child done " + std::to_string(game_time().frame_count()));
    }
    Routine Parent(int frames) {
        co_await Child(frames);
        log.push_back("parent done " + std::to_string(game_time().frame_count()));
    }
    Routine Forever() {
        for (;;)
            co_await NextFrame{};
    }
    Routine OneFrame() { co_await NextFrame{}; }
    Routine Churn() {
        for (;;)
            co_await OneFrame();
    }
    // Switches its own object off while it runs, which stops it (and its sibling) on the spot.
    Routine SwitchOff(int frames) {
        for (int i = 0; i < frames; ++i)
            co_await NextFrame{};
        log.push_back("off");
        game_object().set_active(false);
        log.push_back("still ran to the next wait");
        co_await NextFrame{};
        log.push_back("never");
    }
};

} // namespace

TF_REGISTER(FrameStarter) {}
TF_REGISTER(Nester) {}

TEST_F(EngineTest, NextFrameStartedInsideAFrameResumesInTheFollowingFrame) {
    auto* c = GameObject::create("starter").add_component<FrameStarter>();
    step(); // start() and the first update() run in this frame
    EXPECT_EQ(c->started_in_start, 1);
    EXPECT_EQ(c->started_in_update, 1);
    EXPECT_EQ(c->resumed_from_start, -1) << "resumed in the frame it was started in";
    EXPECT_EQ(c->resumed_from_update, -1) << "resumed in the frame it was started in";
    step();
    EXPECT_EQ(c->resumed_from_start, 2);
    EXPECT_EQ(c->resumed_from_update, 2);
}

TEST_F(EngineTest, RoutineHandlesStayValidOnlyForTheirOwnRoutine) {
    auto* n = GameObject::create("n").add_component<Nester>();
    RoutineScheduler& rs = engine->routines();
    RoutineId a = n->start_coroutine(n->Forever());
    EXPECT_TRUE(rs.is_running(a));
    n->stop_coroutine(a);
    EXPECT_FALSE(rs.is_running(a));
    // The freed place is reused; the old handle must not reach the new routine.
    RoutineId b = n->start_coroutine(n->Forever());
    EXPECT_NE(a, b);
    EXPECT_FALSE(rs.is_running(a));
    n->stop_coroutine(a);
    EXPECT_TRUE(rs.is_running(b));
    EXPECT_FALSE(rs.is_running(0));
    EXPECT_EQ(rs.count(), 1u);
}

TEST_F(EngineTest, StoppingOneOwnerLeavesTheOthersRoutinesAlone) {
    auto* a = GameObject::create("a").add_component<Nester>();
    auto* b = GameObject::create("b").add_component<Nester>();
    std::vector<RoutineId> of_b;
    for (int i = 0; i < 3; ++i) {
        a->start_coroutine(a->Forever());
        a->start_coroutine(a->Parent(100)); // a parent and its child
        of_b.push_back(b->start_coroutine(b->Forever()));
    }
    EXPECT_EQ(engine->routines().count(), 12u);
    a->stop_all_coroutines();
    EXPECT_EQ(engine->routines().count(), 3u);
    for (RoutineId id : of_b)
        EXPECT_TRUE(engine->routines().is_running(id));
    step(3);
    EXPECT_TRUE(a->log.empty());
    GameObject::destroy(b->game_object());
    step();
    EXPECT_EQ(engine->routines().count(), 0u);
}

TEST_F(EngineTest, ChildEndWakesItsParentInTheNextFrame) {
    struct Case {
        int child_frames;
        std::vector<std::string> log;
    };
    // Started outside a frame (frame 0): a child awaiting k frames ends in frame k, its parent in k+1.
    const Case cases[] = {
        {1, {"child done 1", "parent done 2"}},
        {3, {"child done 3", "parent done 4"}},
    };
    for (const Case& c : cases) {
        engine = nullptr;
        engine = std::make_unique<Engine>(test::headless_backends());
        auto* n = GameObject::create("n").add_component<Nester>();
        RoutineId parent = n->start_coroutine(n->Parent(c.child_frames));
        step(c.child_frames + 3);
        EXPECT_EQ(n->log, c.log) << c.child_frames << " child frames";
        EXPECT_FALSE(engine->routines().is_running(parent));
        EXPECT_EQ(engine->routines().count(), 0u);
    }
}

TEST_F(EngineTest, StoppingAParentStopsTheChildItAwaits) {
    auto* n = GameObject::create("n").add_component<Nester>();
    RoutineId parent = n->start_coroutine(n->Parent(5));
    EXPECT_EQ(engine->routines().count(), 2u);
    n->stop_coroutine(parent);
    EXPECT_EQ(engine->routines().count(), 0u);
    step(8);
    EXPECT_TRUE(n->log.empty());
}

TEST_F(EngineTest, ParentsAwaitingShortChildrenAgainAndAgain) {
    auto* n = GameObject::create("n").add_component<Nester>();
    for (int i = 0; i < 50; ++i)
        n->start_coroutine(n->Churn());
    // A child ends every other frame; its parent wakes in the next frame and starts another.
    for (int frame = 0; frame < 20; ++frame) {
        step();
        EXPECT_GE(engine->routines().count(), 50u);
        EXPECT_LE(engine->routines().count(), 100u);
    }
    n->stop_all_coroutines();
    EXPECT_EQ(engine->routines().count(), 0u);
}

TEST_F(EngineTest, ARoutineThatSwitchesItsObjectOffStopsWithIt) {
    auto* n = GameObject::create("n").add_component<Nester>();
    n->start_coroutine(n->Forever());
    RoutineId off = n->start_coroutine(n->SwitchOff(2));
    step(4);
    EXPECT_EQ(n->log, (std::vector<std::string>{"off", "still ran to the next wait"}));
    EXPECT_FALSE(engine->routines().is_running(off));
    EXPECT_EQ(engine->routines().count(), 0u);
}
