// Delayed calls and coroutines on game time.
#include "support/engine_fixture.hpp"

#include "engine/schedule/invoker.hpp"
#include "engine/schedule/routine_scheduler.hpp"

using namespace tf;
using tf::test::EngineTest;

namespace {

// Drives delayed calls and coroutines frame by frame and checks when each takes effect on game
// time. Counter is the probe: its Tick notes the frame it ran in, and its routines append a word
// to steps around their waits, so a test reads progress from the last entry or the length of the
// list. ScheduleTest makes one Counter on demand. A test picks dt, asks for a call or starts a
// routine, then steps the engine; game time moves only with those steps, and not at time scale 0.
class Counter : public Component {
    TF_COMPONENT(Counter, Component)
public:
    int ticks = 0;
    std::vector<long long> tick_frames;
    std::vector<std::string> steps;
    void Tick() {
        ++ticks;
        tick_frames.push_back(game_time().frame_count());
    }
    Routine Walk() {
        steps.push_back("begin");
        co_await Seconds(0.5);
        steps.push_back("after 0.5");
        co_await NextFrame{};
        steps.push_back("next frame");
        // Watches ticks on the component itself, so whoever calls Tick releases this wait, be it
        // the invoker or a test calling it directly.
        co_await Until{[this] { return ticks >= 1; }};
        steps.push_back("ticked");
    }
    Routine Real() {
        co_await RealSeconds(0.25);
        steps.push_back("real");
    }
    Routine Outer() {
        steps.push_back("outer");
        co_await Inner();
        steps.push_back("outer done");
    }
    Routine Inner() {
        steps.push_back("inner");
        co_await Seconds(0.1);
        steps.push_back("inner done");
    }
    // The word is taken by value so that the coroutine frame owns it; a reference to the caller's
    // string could dangle after the first wait.
    Routine Spell(std::string word) {
        for (char c : word) {
            steps.push_back(std::string(1, c));
            co_await Seconds(0.1);
        }
    }
};

} // namespace

// These strings are what invoke and start_coroutine look up by name. Real, Outer and Inner are
// left out because the tests start them from a Routine object.
TF_REGISTER(Counter) {
    r.op("Tick", &Counter::Tick);
    r.op("Walk", &Counter::Walk);
    r.op("Spell", &Counter::Spell);
}

class ScheduleTest : public EngineTest {
protected:
    Counter& counter() {
        if (!c_) c_ = GameObject::create("c").add_component<Counter>();
        return *c_;
    }
    Counter* c_ = nullptr;
};

TEST_F(ScheduleTest, InvokeRunsOnceAfterItsDelay) {
    dt = 0.1;
    // The delay falls between two frames on purpose: 0.25 has not passed at 0.2, so the call runs
    // in the frame at 0.3.
    counter().invoke("Tick", 0.25f);
    EXPECT_TRUE(counter().is_invoking("Tick"));
    step(2); // t = 0.2
    EXPECT_EQ(counter().ticks, 0);
    step(); // t = 0.3
    EXPECT_EQ(counter().ticks, 1);
    EXPECT_FALSE(counter().is_invoking());
    step(5);
    EXPECT_EQ(counter().ticks, 1);
}

TEST_F(ScheduleTest, RepeatingCallsAndPeriodsShorterThanAFrame) {
    struct Case {
        double dt, delay, period, seconds;
        int expected;
    };
    // First after `delay`, then every `period`; never more than once a frame.
    const Case cases[] = {
        {0.1, 0.0, 0.5, 1.05, 3},        // 0, 0.5, 1.0
        {0.1, 0.3, 0.2, 1.05, 4},        // 0.3, 0.5, 0.7, 0.9 (plus float slack at 1.1 excluded)
        {1.0 / 60, 0.0, 0.001, 1.0, 60}, // once per frame
        {1.0 / 60, 0.0, 0.0, 0.5, 30},
    };
    for (const Case& c : cases) {
        engine = nullptr;
        engine = std::make_unique<Engine>(test::headless_backends());
        // The cached Counter went with the old engine. Clearing the pointer makes counter() create
        // a fresh one, with ticks at 0, in the new engine.
        c_ = nullptr;
        dt = c.dt;
        counter().invoke_repeating("Tick", static_cast<float>(c.delay), static_cast<float>(c.period));
        run_for(c.seconds);
        EXPECT_EQ(counter().ticks, c.expected)
            << "dt " << c.dt << " delay " << c.delay << " period " << c.period;
        // Frame numbers must rise strictly: two ticks in one frame would leave equal neighbours,
        // which the total alone might not show.
        for (size_t i = 1; i < counter().tick_frames.size(); ++i)
            EXPECT_LT(counter().tick_frames[i - 1], counter().tick_frames[i]);
    }
}

TEST_F(ScheduleTest, CancelByNameAndTimeScaleZero) {
    dt = 0.1;
    counter().invoke_repeating("Tick", 0, 0.1f);
    // "Other" is not registered, but game time reaches only about 0.6 s here, so the call stays
    // pending and shows that cancelling "Tick" leaves it alone.
    counter().invoke("Other", 5);
    step(3);
    int before = counter().ticks;
    engine->time().set_time_scale(0);
    step(10);
    EXPECT_EQ(counter().ticks, before); // frozen
    engine->time().set_time_scale(1);
    counter().cancel_invoke("Tick");
    EXPECT_FALSE(counter().is_invoking("Tick"));
    EXPECT_TRUE(counter().is_invoking("Other"));
    // Time runs again by now, so an unchanged count comes from the cancel and not from the freeze.
    step(3);
    EXPECT_EQ(counter().ticks, before);
}

TEST_F(ScheduleTest, CallsOfInactiveObjectsDoNotRun) {
    dt = 0.1;
    counter().invoke("Tick", 0.1f);
    counter().game_object().set_active(false);
    step(3);
    EXPECT_EQ(counter().ticks, 0);
}

TEST_F(ScheduleTest, UnknownOperationIsReported) {
    counter().invoke("Nope", 0);
    // Set up after invoke but before the step, so the report it has to catch is the one made while
    // the frame runs the call.
    tf::test::ExpectBadData expect;
    step();
    EXPECT_TRUE(expect.any_contains("Counter.Nope"));
}

TEST_F(ScheduleTest, CoroutineWaitsInOrder) {
    dt = 0.1;
    counter().start_coroutine(counter().Walk());
    EXPECT_EQ(counter().steps, (std::vector<std::string>{"begin"})); // ran to its first wait at once
    step(4);                                                         // t = 0.4
    EXPECT_EQ(counter().steps.size(), 1u);
    step(); // t = 0.5
    EXPECT_EQ(counter().steps.back(), "after 0.5");
    step();
    EXPECT_EQ(counter().steps.back(), "next frame");
    step(3);
    EXPECT_EQ(counter().steps.size(), 3u); // waits for a tick
    // Called directly, not through the invoker: ticks becomes 1 at once, yet Walk notices only
    // when the next step tests its condition.
    counter().Tick();
    step();
    EXPECT_EQ(counter().steps.back(), "ticked");
    EXPECT_EQ(engine->routines().count(), 0u);
}

TEST_F(ScheduleTest, TimeScaleZeroStopsAllButRealTimeWaits) {
    dt = 0.1;
    counter().start_coroutine(counter().Walk());
    counter().start_coroutine(counter().Real());
    engine->time().set_time_scale(0);
    // Ten frames of 0.1 s cover the 0.25 s real-time wait, while Walk's 0.5 s of game time does
    // not advance at all.
    step(10);
    EXPECT_EQ(counter().steps, (std::vector<std::string>{"begin", "real"}));
}

TEST_F(ScheduleTest, DeactivationAndDestroyStopCoroutines) {
    dt = 0.1;
    counter().start_coroutine(counter().Walk());
    counter().game_object().set_active(false);
    // Read without a step in between: deactivation has to stop the routine at once, whereas the
    // destroy below is checked after a step.
    EXPECT_EQ(engine->routines().count(), 0u);
    counter().game_object().set_active(true);
    counter().start_coroutine(counter().Walk());
    GameObject::destroy(counter().game_object());
    step();
    EXPECT_EQ(engine->routines().count(), 0u);
}

TEST_F(ScheduleTest, DisabledComponentKeepsItsCoroutines) {
    dt = 0.1;
    counter().start_coroutine(counter().Walk());
    // Disabling the component, unlike deactivating its object, leaves the routine running, so the
    // 0.5 s wait still ends in the fifth frame.
    counter().set_enabled(false);
    step(5);
    EXPECT_EQ(counter().steps.back(), "after 0.5");
}

TEST_F(ScheduleTest, NestedRoutineResumesOuterAfterInner) {
    dt = 0.05;
    counter().start_coroutine(counter().Outer());
    EXPECT_EQ(counter().steps, (std::vector<std::string>{"outer", "inner"}));
    // Two frames of 0.05 s end Inner's wait. Outer wakes one frame after its child ends, hence the
    // separate step below.
    run_for(0.1);
    EXPECT_EQ(counter().steps.back(), "inner done");
    step();
    EXPECT_EQ(counter().steps.back(), "outer done");
}

TEST_F(ScheduleTest, StartAndStopByName) {
    dt = 0.1;
    counter().start_coroutine("Spell", Arg{std::string("abc")});
    EXPECT_EQ(counter().steps, (std::vector<std::string>{"a"}));
    step();
    EXPECT_EQ(counter().steps.back(), "b");
    // "a" came at the start and "b" at 0.1 s. Stopping here keeps "c" from following, so the list
    // stays at two entries.
    counter().stop_coroutine("Spell");
    step(5);
    EXPECT_EQ(counter().steps.size(), 2u);
    tf::test::ExpectBadData expect;
    // Tick is registered but returns no Routine, so the start is refused with id 0, which stands
    // for no routine, and a report is made.
    EXPECT_EQ(counter().start_coroutine("Tick"), 0u); // not a coroutine
    EXPECT_FALSE(expect.reports().empty());
}

namespace {
// A predicate that owns a shared_ptr, named before it is awaited (see Until).
Routine wait_for(std::shared_ptr<int> flag, std::vector<std::string>& log) {
    auto set = [flag] { return *flag > 0; };
    co_await Until{set};
    log.push_back("set");
}
} // namespace

TEST_F(ScheduleTest, UntilWithAnOwningPredicateKeepsItsCapturesAlive) {
    auto flag = std::make_shared<int>(0);
    counter().start_coroutine(wait_for(flag, counter().steps));
    // The reference count serves as the probe: a lower number would mean that the waiting
    // predicate does not hold its own copy of the pointer.
    EXPECT_EQ(flag.use_count(), 4); // ours, the parameter, the named lambda, the waiting copy
    step(2);
    *flag = 1;
    step();
    EXPECT_EQ(counter().steps, std::vector<std::string>{"set"});
    step();
    // With the routine finished, its parameter and both lambda copies must be gone, leaving just
    // the test's own reference.
    EXPECT_EQ(flag.use_count(), 1);
}

namespace {
struct FakeRequest {
    bool finished = false;
    bool done() const { return finished; }
};
// The request is held by value, so it lives as long as the waiting routine; the log is a reference
// and must outlive it.
Routine fetch(std::shared_ptr<FakeRequest> req, std::vector<std::string>& log) {
    co_await req;
    log.push_back("fetched");
}
} // namespace

TEST_F(ScheduleTest, AwaitingARequestResumesWhenItIsDoneEvenWhilePaused) {
    auto req = std::make_shared<FakeRequest>();
    counter().start_coroutine(fetch(req, counter().steps));
    engine->time().set_time_scale(0);
    step(3);
    EXPECT_TRUE(counter().steps.empty());
    req->finished = true; // as a worker thread would flip it
    // Time scale is still 0 here, so the wait depends on done() being polled each frame and not on
    // game time.
    step();
    EXPECT_EQ(counter().steps, std::vector<std::string>{"fetched"});
}
