// Tweens on the engine's frame: timing, ease, loops, spaces, callbacks by name, the same-kind
// request rules, time scale, inactive and destroyed objects.
#include "support/engine_fixture.hpp"

#include <cmath>

#include "engine/core/mathf.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_system.hpp"

using namespace tf;
using tf::test::EngineTest;

namespace {

// Receives tween callbacks by operation name.
class TweenProbe : public Component {
    TF_COMPONENT(TweenProbe, Component)
public:
    // Each call appends, so comparing the whole vector checks the number of calls and their order
    // as well as the values.
    std::vector<float> values;
    // All the operations but OnValue share this list, so a test sees in which order different
    // callbacks came and that none came twice.
    std::vector<std::string> events;
    void OnValue(float v) { values.push_back(v); }
    void Done() { events.push_back("done"); }
    void Started() { events.push_back("start"); }
    void Tick() { events.push_back("tick"); }
    void Param(std::string s) { events.push_back("param " + s); }
};

TweenArgs linear(float time = 1) {
    TweenArgs a;
    a.time = time;
    a.ease = EaseType::Linear;
    return a;
}

} // namespace

// The strings that tests put in on_start, on_update and on_complete refer to these entries, so a
// name changed here must change in those tests too.
TF_REGISTER(TweenProbe) {
    r.op("OnValue", &TweenProbe::OnValue);
    r.op("Done", &TweenProbe::Done);
    r.op("Started", &TweenProbe::Started);
    r.op("Tick", &TweenProbe::Tick);
    r.op("Param", &TweenProbe::Param);
}

class TweenTest : public EngineTest {
protected:
    // A quarter second is exact in binary, so four frames add up to exactly 1 s and a tween ends
    // on the frame the tables expect. The shake test sets its own dt.
    TweenTest() { dt = 0.25; }
    GameObject& make(const char* name = "t", Vector3 at = {}) {
        GameObject& go = GameObject::create(name);
        go.transform().set_position(at);
        return go;
    }
    float x_of(GameObject& go) { return go.transform().position().x; }
};

// Each row: frames of 0.25 s run so far, expected x.
struct Frame {
    // A running total, not a step from the previous row. Rows must ascend: a row with a smaller
    // count than the one before runs no frames and checks x at the later time.
    int frames;
    float x;
};

// Steps frame by frame through `rows`, checking x after each row's frame count.
void expect_x_track(const std::vector<Frame>& rows, const std::function<void()>& step1,
                    const std::function<float()>& x) {
    // Carries over from row to row, so rows {4, 8} and {6, 8} run two frames between them, not
    // six.
    int done = 0;
    for (const Frame& row : rows) {
        while (done < row.frames) {
            step1();
            ++done;
        }
        EXPECT_NEAR(x(), row.x, 1e-5f) << "after " << row.frames << " frames";
    }
}

TEST_F(TweenTest, TimingDelayAndEaseFollowTheTimeline) {
    // 0 -> 8 over 1 s at 0.25 s frames; the first applied value is for t = dt.
    struct Case {
        const char* what;
        float delay;
        EaseType ease;
        std::vector<Frame> rows;
    };
    const Case cases[] = {
        {"linear", 0, EaseType::Linear, {{1, 2}, {2, 4}, {3, 6}, {4, 8}, {6, 8}}},
        // starts when 0.5 s have passed (applying t = 0), then runs its second
        {"delay 0.5", 0.5f, EaseType::Linear, {{1, 0}, {2, 0}, {3, 2}, {4, 4}, {6, 8}, {7, 8}}},
        // 8 t^2: 0.5, 2, 4.5, 8
        {"in quad", 0, EaseType::InQuad, {{1, 0.5f}, {2, 2}, {3, 4.5f}, {4, 8}}},
        // 8 (1 - 2^(-10 t)) at t = 0.5: 7.75; the end is exact
        {"out expo", 0, EaseType::OutExpo, {{2, 7.75f}, {4, 8}}},
    };
    // Every case gets a new object on the same engine, so no tween or position from an earlier
    // case can affect the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& go = make(c.what);
        TweenArgs a = linear();
        a.delay = c.delay;
        a.ease = c.ease;
        tween::move_to(go, {8, 0, 0}, a);
        expect_x_track(
            c.rows, [&] { step(); }, [&] { return x_of(go); });
        // The last row of each track lies at or past the end of its tween, for example 7 frames =
        // 1.75 s against 0.5 + 1 s, so a finished tween must have been removed by now.
        EXPECT_EQ(tween::count(go), 0);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutExpo) {
    GameObject& go = make();
    // No arguments at all, so this fixes the default duration as well as the ease: 7.75 after 0.5
    // s is 8 (1 - 2^-5), which needs a 1 s tween.
    tween::move_to(go, {8, 0, 0});
    step(2);
    EXPECT_NEAR(x_of(go), 7.75f, 1e-5f);
}

TEST_F(TweenTest, LoopRestartsAndPingPongReturns) {
    struct Case {
        const char* what;
        LoopType loop;
        float delay;
        std::vector<Frame> rows;
    };
    // 41 frames are 10.25 cycles, so the loop is a quarter of the way again at 8 * 0.25 = 2. Nine
    // frames of ping-pong are 2.25 cycles: out, back and a quarter out. With a 0.5 s delay a cycle
    // takes 6 frames, so the second one moves first at frame 9.
    const Case cases[] = {
        // 1.25 and 1.75 cycles
        {"loop", LoopType::Loop, 0, {{5, 2}, {7, 6}, {41, 2}}},
        {"ping-pong", LoopType::PingPong, 0, {{5, 6}, {7, 2}, {9, 2}}},
        // the delay is waited again before each further cycle, holding the cycle's first value
        {"loop with delay", LoopType::Loop, 0.5f, {{2, 0}, {5, 6}, {6, 0}, {8, 0}, {9, 2}}},
        {"ping-pong with delay", LoopType::PingPong, 0.5f, {{5, 6}, {6, 8}, {8, 8}, {9, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& go = make(c.what);
        go.add_component<TweenProbe>();
        TweenArgs a = linear();
        a.loop = c.loop;
        a.delay = c.delay;
        // Without an on_complete_target the call goes to the tween's own object, which is why the
        // probe is added to it above.
        a.on_complete = "Done";
        tween::move_to(go, {8, 0, 0}, a);
        expect_x_track(
            c.rows, [&] { step(); }, [&] { return x_of(go); });
        EXPECT_EQ(tween::count(go), 1);
        EXPECT_TRUE(go.get_component<TweenProbe>()->events.empty()) << "a looping tween never completes";
    }
}

TEST_F(TweenTest, WorldAndLocalSpaceUnderAScaledParent) {
    GameObject& parent = make("parent", {10, 0, 0});
    // A world x under this parent is 10 + 2 * local x. Both children start at local 0, which is
    // world 10.
    parent.transform().set_local_scale({2, 2, 2});
    GameObject& world = GameObject::create("world", &parent.transform());
    GameObject& local = GameObject::create("local", &parent.transform());

    tween::move_to(world, {14, 0, 0}, linear());
    TweenArgs la = linear();
    la.is_local = true;
    tween::move_to(local, {1, 0, 0}, la);

    step(2);
    // Halfway from world 10 to 14 is 12, and (12 - 10) / 2 gives local 1.
    EXPECT_NEAR(world.transform().position().x, 12, 1e-5f);
    EXPECT_NEAR(world.transform().local_position().x, 1, 1e-5f);
    // The local tween goes from 0 to 1, so halfway is 0.5, seen in the world as 10 + 2 * 0.5 = 11.
    // Had is_local been ignored, the object would have moved towards world 1 instead.
    EXPECT_NEAR(local.transform().local_position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(local.transform().position().x, 11, 1e-5f);
    step(2);
    EXPECT_EQ(world.transform().position(), Vector3(14, 0, 0));
    EXPECT_EQ(local.transform().local_position(), Vector3(1, 0, 0));
}

TEST_F(TweenTest, OneAxisMoveLeavesTheOtherAxesAlone) {
    GameObject& go = make("t", {1, 2, 3});
    tween::move_to_y(go, 6, linear());
    step(2);
    // y runs from 2 to 6 and is at 4 halfway; x and z keep their starting values.
    EXPECT_EQ(go.transform().position(), Vector3(1, 4, 3));
    // something else moves z meanwhile; the tween does not put it back
    go.transform().set_position({1, 4, 9});
    step(2);
    // A tween that wrote back the whole vector it started from would return z to 3 here.
    EXPECT_EQ(go.transform().position(), Vector3(1, 6, 9));
}

TEST_F(TweenTest, RelativeMovesTurnsAndScales) {
    GameObject& turned = make("turned");
    turned.transform().set_rotation(Quaternion::euler(0, 90, 0)); // forward is world right
    tween::move_by(turned, {0, 0, 4}, linear());                  // own forward
    // The same turn and the same offset as the object above; only the space of the offset differs,
    // so the two end at (4, 0, 0) and (0, 0, 4).
    GameObject& added = make("added");
    added.transform().set_rotation(Quaternion::euler(0, 90, 0));
    tween::move_add(added, {0, 0, 4}, linear()); // world forward
    GameObject& spun = make("spun");
    // rotate_by counts in full turns, not degrees: 0.25 * 360 = 90, so 45 degrees are due after
    // half the time.
    tween::rotate_by(spun, {0, 0.25f, 0}, linear()); // a quarter turn
    GameObject& grown = make("grown");
    // The amount is added to the scale of 1 found at the start: x and y go to 2, and the 0 leaves
    // z at 1.
    tween::scale_add(grown, {1, 1, 0}, linear());
    GameObject& popped = make("popped");
    // The given scale is the start and the object's present scale the goal, so it runs from 0.5 to
    // 1 and is at 0.75 halfway.
    tween::scale_from(popped, {0.5f, 0.5f, 0.5f}, linear());
    EXPECT_EQ(popped.transform().local_scale(), Vector3(0.5f, 0.5f, 0.5f)) << "from: set at once";

    step(2);
    EXPECT_EQ(turned.transform().position(), Vector3(2, 0, 0));
    EXPECT_EQ(added.transform().position(), Vector3(0, 0, 2));
    EXPECT_NEAR(spun.transform().euler_angles().y, 45, 1e-3f);
    EXPECT_EQ(grown.transform().local_scale(), Vector3(1.5f, 1.5f, 1));
    EXPECT_EQ(popped.transform().local_scale(), Vector3(0.75f, 0.75f, 0.75f));
    step(2);
    EXPECT_EQ(turned.transform().position(), Vector3(4, 0, 0));
    EXPECT_EQ(added.transform().position(), Vector3(0, 0, 4));
    EXPECT_EQ(spun.transform().rotation(), Quaternion::euler(0, 90, 0));
    EXPECT_EQ(grown.transform().local_scale(), Vector3(2, 2, 1));
    EXPECT_EQ(popped.transform().local_scale(), Vector3(1, 1, 1));
}

TEST_F(TweenTest, RotateToTakesTheShortWay) {
    GameObject& go = make();
    go.transform().set_rotation(Quaternion::euler(0, 350, 0));
    tween::rotate_to(go, {0, 10, 0}, linear());
    step(2); // halfway along 20 degrees
    // Going from 350 up through 360 to 10 passes 0 at the midpoint. Interpolating the plain
    // numbers would give (350 + 10) / 2 = 180, facing backwards.
    EXPECT_EQ(go.transform().rotation(), Quaternion::euler(0, 0, 0));
    step(2);
    EXPECT_EQ(go.transform().rotation(), Quaternion::euler(0, 10, 0));
}

TEST_F(TweenTest, ValueTweenCallsItsOperationsByName) {
    GameObject& go = make();
    auto* probe = go.add_component<TweenProbe>();
    GameObject& other = make("other");
    auto* receiver = other.add_component<TweenProbe>();

    TweenArgs a = linear();
    a.on_update = "OnValue";
    a.on_start = "Started";
    a.on_complete = "Done";
    // Only completion is redirected. The start and update calls still go to the tween's own
    // object, so the two probes must record different things.
    a.on_complete_target = &other;
    tween::value_to(go, 0, 1, a);
    // Two frames more than the 1 s tween needs, so a value or a completion sent after the end
    // would show up as an extra entry. The starting value 0 is not sent, as the first update is
    // for t = dt.
    step(6);
    EXPECT_EQ(probe->values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(probe->events, (std::vector<std::string>{"start"}));
    EXPECT_EQ(receiver->events, (std::vector<std::string>{"done"})) << "once, on the given target";
    EXPECT_TRUE(receiver->values.empty());
}

TEST_F(TweenTest, UpdateParamsAndHooksOfNonValueTweens) {
    GameObject& go = make();
    auto* probe = go.add_component<TweenProbe>();
    TweenArgs a = linear(0.5f);
    a.on_update = "Param";
    // A move has no value to hand to its update operation, so the argument is this fixed string,
    // and Param receives it on every update.
    a.on_update_params = std::string("p");
    int hook_calls = 0;
    bool completed = false;
    // The hook runs as well as the named operation, not instead of it: both are counted twice over
    // the two frames of a 0.5 s tween.
    a.update_hook = [&] { ++hook_calls; };
    a.complete_hook = [&] { completed = true; };
    tween::move_to(go, {1, 0, 0}, a);
    Vector3 last;
    // This form takes a setter instead of an operation name. Each update overwrites `last`, so
    // afterwards it holds the final value.
    tween::value_to(
        go, Vector3{0, 0, 0}, Vector3{2, 4, 6}, [&](Vector3 v) { last = v; }, linear(0.5f));
    step(3);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"param p", "param p"}));
    EXPECT_EQ(hook_calls, 2);
    EXPECT_TRUE(completed);
    EXPECT_EQ(last, Vector3(2, 4, 6));
}

TEST_F(TweenTest, IdenticalRequestIsDroppedAndAChangedOneReplaces) {
    // Asked again every frame, a ping-pong swing runs on as if asked once (to 60 deg over 2 s).
    GameObject& swing = make("swing");
    TweenArgs a = linear(2);
    a.loop = LoopType::PingPong;
    // Twelve frames are 3 s with 2 s per leg: the swing reaches 60 degrees at 2 s and is halfway
    // back at 3 s. Requests that restarted it would spoil that timing.
    for (int i = 0; i < 12; ++i) {
        tween::rotate_to(swing, {0, 60, 0}, a);
        step();
        EXPECT_EQ(tween::count(swing), 1);
    }
    // 3 s: on the way back, at 30 degrees
    EXPECT_EQ(swing.transform().rotation(), Quaternion::euler(0, 30, 0));

    // A request that differs only in time replaces the running one once it starts.
    GameObject& go = make("mover");
    tween::move_to(go, {8, 0, 0}, linear());
    step(2); // x = 4
    tween::move_to(go, {8, 0, 0}, linear(2));
    // The old tween is not removed by the request itself but when the new one starts in the next
    // step, so for now both are counted.
    EXPECT_EQ(tween::count(go), 2);
    step();
    EXPECT_EQ(tween::count(go), 1);
    // The new tween covers the remaining 4 units in 2 s, so one frame adds 4 * 0.25 / 2 = 0.5. Had
    // the old one moved once more first, to 6, this would read 6.25.
    EXPECT_NEAR(x_of(go), 4.5f, 1e-5f) << "the new one runs from where the old one stopped";

    // Another method of the same kind runs beside it.
    GameObject& scaled = make("scaled");
    tween::scale_to(scaled, {3, 3, 3}, linear());
    tween::scale_add(scaled, {1, 1, 1}, linear());
    step();
    EXPECT_EQ(tween::count(scaled), 2);

    // A value tween met first ends the comparison: both moves run.
    GameObject& faded = make("faded");
    faded.add_component<TweenProbe>();
    TweenArgs fade = linear();
    fade.on_update = "OnValue";
    // The order matters: this request has to come before the moves, so that the comparison meets
    // the value tween before it reaches move_to_x.
    tween::value_to(faded, 0, 1, fade);
    tween::move_to_x(faded, 4, linear());
    tween::move_to_y(faded, 4, linear());
    step(4);
    EXPECT_EQ(faded.transform().position(), Vector3(4, 4, 0));

    // Without it, the second move (other axes, so another request) replaces the first.
    GameObject& plain = make("plain");
    tween::move_to_x(plain, 4, linear());
    tween::move_to_y(plain, 4, linear());
    step(4);
    // x is still 0, so the first move was replaced before it moved the object at all.
    EXPECT_EQ(plain.transform().position(), Vector3(0, 4, 0));
}

TEST_F(TweenTest, TimeScaleZeroFreezesUnlessIgnored) {
    GameObject& go = make("scaled");
    GameObject& free = make("free");
    auto* probe = go.add_component<TweenProbe>();
    TweenArgs a = linear();
    a.on_update = "Tick";
    tween::move_to(go, {8, 0, 0}, a);
    TweenArgs b = linear();
    b.ignore_time_scale = true;
    tween::move_to(free, {8, 0, 0}, b);
    step(); // both at 2
    engine->time().set_time_scale(0);
    // Two frames with scaled time standing still: the first object stays at 2, while the other
    // goes on by 2 per frame to 6.
    step(2);
    EXPECT_NEAR(x_of(go), 2, 1e-5f);
    EXPECT_EQ(probe->events.size(), 1u) << "a frozen tween calls nothing";
    EXPECT_NEAR(x_of(free), 6, 1e-5f);
    engine->time().set_time_scale(1);
    step();
    // The frozen 0.5 s is not caught up afterwards; the tween goes on with a single frame's worth,
    // from 2 to 4.
    EXPECT_NEAR(x_of(go), 4, 1e-5f);
}

TEST_F(TweenTest, InactiveObjectPausesAndDestroyedOneLosesItsTweens) {
    GameObject& go = make("paused");
    tween::move_to(go, {8, 0, 0}, linear());
    step();
    go.set_active(false);
    step(3);
    go.set_active(true);
    step();
    // Two active frames count, one before and one after the pause, so x is 2 * 2 = 4. The three
    // inactive ones add nothing.
    EXPECT_NEAR(x_of(go), 4, 1e-5f);

    GameObject& doomed = make("doomed");
    GameObject& other = make("other");
    auto* receiver = other.add_component<TweenProbe>();
    TweenArgs a = linear();
    a.on_update = "Tick";
    // The callbacks go to an object that survives, so silence later on comes from the loss of the
    // tween's owner and not from a missing receiver.
    a.on_update_target = &other;
    a.on_complete = "Done";
    a.on_complete_target = &other;
    tween::value_to(doomed, 0, 1, a);
    step();
    GameObject::destroy(doomed);
    step(); // the object lasts until the end of this frame
    ASSERT_EQ(receiver->events.size(), 2u);
    step(4);
    EXPECT_EQ(receiver->events.size(), 2u) << "no callbacks after the object is gone";
    // This counts the tweens of all objects. The one on `paused` has run out during these steps
    // too, so the system must be empty.
    EXPECT_EQ(engine->system<TweenSystem>()->size(), 0u);
}

TEST_F(TweenTest, ShakeStaysWithinTheShrinkingAmountAndEndsAtTheStart) {
    // At 60 frames a second the 0.5 s shake lasts 30 frames, which makes i / 30 the elapsed share
    // in the loop below.
    dt = 1.0 / 60.0;
    GameObject& go = make("t", {1, 2, 3});
    TweenArgs a;
    a.time = 0.5f;
    tween::shake_position(go, {1, 2, 0}, a);
    bool moved = false;
    for (int i = 1; i < 30; ++i) {
        step();
        const Vector3 off = go.transform().position() - Vector3(1, 2, 3);
        // At i = 15 half the amount is left, so x may be off by at most 0.5 and y by at most 1.
        // The small addition allows for float rounding.
        const float left = 1 - i / 30.0f + 1e-4f; // remaining share of the amount
        EXPECT_LE(std::abs(off.x), 1 * left);
        EXPECT_LE(std::abs(off.y), 2 * left);
        EXPECT_EQ(off.z, 0);
        moved = moved || off.sqr_magnitude() > 1e-6f;
    }
    // Needed because a shake that never moved the object would satisfy all the bounds above.
    EXPECT_TRUE(moved);
    // The 30th frame ends the shake on paper, but 1/60 is not exact in binary and the sum may fall
    // just short; the 31st covers that.
    step(2);
    EXPECT_EQ(go.transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(tween::count(go), 0);

    // A punch swings out and settles back exactly where it began.
    GameObject& punched = make("punched", {1, 2, 3});
    tween::punch_position(punched, {0, 1, 0}, a);
    float furthest = 0;
    for (int i = 0; i < 29; ++i) {
        step();
        furthest = std::max(furthest, std::abs(punched.transform().position().y - 2));
    }
    EXPECT_GT(furthest, 0.1f);
    step(2);
    EXPECT_EQ(punched.transform().position(), Vector3(1, 2, 3));
}

TEST_F(TweenTest, StopByObjectKindAndNameAndDuration) {
    GameObject& go = make();
    TweenArgs named = linear(2);
    named.name = "slide";
    tween::move_to(go, {8, 0, 0}, named);
    tween::scale_to(go, {2, 2, 2}, linear());
    tween::rotate_to(go, {0, 90, 0}, linear());
    EXPECT_EQ(tween::duration(go), 2.0f) << "the oldest tween";
    EXPECT_TRUE(tween::set_duration(go, 4));
    // Also early enough that the 1 s scale and rotation are still running when they are counted
    // below.
    step(2); // x = 8 * 0.5 / 4
    EXPECT_NEAR(x_of(go), 1, 1e-5f);
    tween::stop(go, TweenKind::Scale);
    EXPECT_EQ(tween::count(go), 2);
    EXPECT_EQ(tween::count(go, TweenKind::Scale), 0);
    tween::stop_by_name("slide");
    EXPECT_EQ(tween::count(go), 1);
    step();
    EXPECT_NEAR(x_of(go), 1, 1e-5f) << "stopped where it was";
    tween::stop(go);
    EXPECT_EQ(tween::count(go), 0);
    // Without a tween the result is an empty optional, not a duration of 0.
    EXPECT_FALSE(tween::duration(go).has_value());
}

TEST_F(TweenTest, CallbacksMayChainAndStopTweens) {
    GameObject& go = make();
    TweenArgs first = linear(0.5f);
    // Starts a tween from inside the completion of another on the same object, so the system must
    // cope with its tweens changing while it runs them.
    first.complete_hook = [&] { tween::move_to(go, {0, 0, 0}, linear(0.5f)); };
    tween::move_to(go, {4, 0, 0}, first);
    step(2);
    // Still at 4: the chained tween does not advance in the frame that started it, and it needs
    // the two frames that follow to get back to 0.
    EXPECT_NEAR(x_of(go), 4, 1e-5f);
    step(2);
    EXPECT_NEAR(x_of(go), 0, 1e-5f);

    GameObject& halted = make("halted");
    TweenArgs self_stop = linear();
    int updates = 0;
    self_stop.update_hook = [&] {
        // The second update comes after x has been set to 4, so the stop leaves the object there
        // and frames three and four change nothing.
        if (++updates == 2) tween::stop(halted);
    };
    tween::move_to(halted, {8, 0, 0}, self_stop);
    step(4);
    EXPECT_EQ(updates, 2);
    EXPECT_NEAR(x_of(halted), 4, 1e-5f);
}

TEST_F(TweenTest, BadNumbersAreReportedAndDropped) {
    GameObject& go = make();
    tf::test::ExpectBadData expect;
    TweenArgs a;
    a.time = std::nanf("");
    tween::move_to(go, {1, 0, 0}, a);
    tween::move_to(go, {mathf::infinity, 0, 0});
    EXPECT_EQ(expect.reports().size(), 2u);
    // No frame has run yet, so both requests were turned away when made, the one with a NaN time
    // and the one with an infinite target.
    EXPECT_EQ(tween::count(go), 0);
}

TEST_F(TweenTest, ZeroTimeFinishesInTheFirstFrame) {
    GameObject& go = make();
    go.add_component<TweenProbe>();
    TweenArgs a = linear(0);
    // A loop normally never completes, but with zero time it does: the end value is applied and
    // "Done" comes once in the same frame.
    a.loop = LoopType::Loop;
    a.on_complete = "Done";
    tween::move_to(go, {3, 0, 0}, a);
    step();
    EXPECT_EQ(go.transform().position(), Vector3(3, 0, 0));
    EXPECT_EQ(go.get_component<TweenProbe>()->events, (std::vector<std::string>{"done"}));
}
