// Animator state machines: conditions, triggers, exit times, transitions seen from game code,
// normalized time, speed, bone tracks and blending, data files.
#include "support/engine_fixture.hpp"

#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"

using namespace tf;
using tf::test::EngineTest;

namespace {

// Makes a clip without tracks: it poses nothing, but its length and loop flag are enough to drive
// state times and exit times.
Clip clip(const char* name, float length, bool loop) {
    Clip c;
    c.name = name;
    c.length = length;
    c.loop = loop;
    return c;
}

// A creature-like machine driven by an int: 0 idle, 1 walk, 4 attack; a jump on a trigger.
std::shared_ptr<AnimatorController> creature() {
    // The first state added is the one an Animator starts in, here Idle. Each transition is
    // completely set up before the next is added, so no reference has to stay valid while the
    // controller grows.
    auto c = std::make_shared<AnimatorController>();
    c->add_parameter("AnimCount", ParameterType::Int);
    c->add_parameter("Jump", ParameterType::Trigger);
    c->add_state("Idle", clip("Idle", 2, true));
    c->add_state("Walk", clip("Walk", 1, true));
    c->add_state("Attack", clip("Attack", 0.5f, false));
    c->add_state("Jump", clip("Jump", 1, false));

    // The duration keeps its default, which the tests below count on being 0.25 s.
    auto& walk = c->add_any_state_transition("Walk");
    // AnimCount stays at 1 while the creature walks, so this condition holds in every frame.
    // Without this setting the any-state transition could restart Walk again and again.
    walk.can_transition_to_self = false;
    c->add_condition(walk, "AnimCount", ConditionMode::Equals, 1);
    auto& attack = c->add_any_state_transition("Attack");
    attack.can_transition_to_self = false;
    // With no blend time the target becomes the current state in the same frame and there is never
    // a next state to read.
    attack.duration = 0;
    c->add_condition(attack, "AnimCount", ConditionMode::Equals, 4);
    auto& stop = c->add_transition("Walk", "Idle");
    c->add_condition(stop, "AnimCount", ConditionMode::Equals, 0);
    // The trigger is tested only on the way out of Idle. Set in another state, it stays pending
    // until Idle is current again.
    auto& jump = c->add_transition("Idle", "Jump");
    jump.duration = 0;
    c->add_condition(jump, "Jump", ConditionMode::If);
    // There is no condition here: reaching the exit time is enough. Exit times are in normalized
    // time, so 1 means one full play of the clip, while the duration of the blend is in seconds.
    auto& land = c->add_transition("Jump", "Idle");
    land.has_exit_time = true;
    land.exit_time = 1;
    land.duration = 0.5f;
    return c;
}

} // namespace

// Drives Animators frame by frame. Within a step the state times move on first and transitions are
// tested after that, so a state entered in a step still stands at time 0 when the step returns.
// The expected times in these tests depend on that order.
class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() { dt = 0.125; } // exact in binary, so times add up exactly
    // The start state is in place as soon as the controller is set, so tests may read state info
    // or call play before the first step.
    Animator& make(std::shared_ptr<const AnimatorController> c, const char* name = "dino") {
        GameObject& go = GameObject::create(name);
        Animator* a = go.add_component<Animator>();
        a->set_controller(std::move(c));
        return *a;
    }
};

TEST_F(AnimatorTest, IntConditionBlendsIntoTheNextState) {
    Animator& a = make(creature());
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Idle"));
    a.set_integer("AnimCount", 1);
    // This frame moves Idle on by 0.125 s and only then starts the blend, which is why Walk is
    // still at 0.
    step();
    ASSERT_TRUE(a.is_in_transition(0));
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Idle"));
    EXPECT_TRUE(a.get_next_state_info(0).is_name("Walk"));
    EXPECT_FLOAT_EQ(a.get_next_state_info(0).normalized_time, 0);

    step(); // 0.125 s into the 0.25 s blend: both play
    EXPECT_TRUE(a.is_in_transition(0));
    // Idle has played two frames, 0.25 s of its 2 s, and Walk one frame, 0.125 s of its 1 s. Both
    // come to 0.125 by different routes.
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 0.25f / 2);
    EXPECT_FLOAT_EQ(a.get_next_state_info(0).normalized_time, 0.125f);

    step(); // blend over: Walk is current and has played 0.25 s
    EXPECT_FALSE(a.is_in_transition(0));
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Walk"));
    EXPECT_FALSE(a.get_next_state_info(0).valid());
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 0.25f);

    // Eight frames add 1 s to the 0.25 s already played, giving 1.25. Normalized time is not
    // wrapped for looping states: the whole part counts finished loops.
    step(8); // the parameter still says walk; no restart; loops are counted
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Walk"));
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 1.25f);
    EXPECT_EQ(a.get_current_state_info(0).length, 1);
    EXPECT_TRUE(a.get_current_state_info(0).loop);
}

// The first step only switches both animators to Attack at time 0. The next adds 0.125 s to the
// slow one and 0.25 s to the fast one, 0.25 and 0.5 of the half-second clip.
TEST_F(AnimatorTest, ZeroDurationSwitchesAtOnceAndSpeedScalesTime) {
    Animator& slow = make(creature(), "slow");
    Animator& fast = make(creature(), "fast");
    fast.speed = 2;
    slow.set_integer("AnimCount", 4);
    fast.set_integer("AnimCount", 4);
    step();
    EXPECT_TRUE(slow.get_current_state_info(0).is_name("Attack"));
    EXPECT_FALSE(slow.is_in_transition(0));
    step(1);
    EXPECT_FLOAT_EQ(slow.get_current_state_info(0).normalized_time, 0.125f / 0.5f);
    EXPECT_FLOAT_EQ(fast.get_current_state_info(0).normalized_time, 0.25f / 0.5f);
    // Seven frames have now been played in Attack: 0.875 / 0.5 = 1.75. Time is not clamped at 1
    // for a clip that does not loop.
    step(6); // a one-shot state keeps counting past its end
    EXPECT_FLOAT_EQ(slow.get_current_state_info(0).normalized_time, 0.875f / 0.5f);
}

// The jump lasts eight frames after the one that enters it, then blends for four frames. As the
// trigger was cleared on entry, Idle does not jump again once the blend is over.
TEST_F(AnimatorTest, TriggerIsConsumedAndExitTimeEndsTheJump) {
    Animator& a = make(creature());
    a.set_trigger("Jump");
    step();
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Jump"));
    // A trigger can be read like a bool: true while pending, false once a transition has used it.
    EXPECT_FALSE(a.get_bool("Jump")) << "the transition consumed the trigger";
    step(7); // 0.875 of the jump
    EXPECT_FALSE(a.is_in_transition(0));
    step(); // exit time 1 reached
    EXPECT_TRUE(a.is_in_transition(0));
    EXPECT_TRUE(a.get_next_state_info(0).is_name("Idle"));
    step(4);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Idle"));
    EXPECT_FALSE(a.get_current_state_info(0).is_name("Jump"));
}

TEST_F(AnimatorTest, UnusedTriggerWaitsUntilAStateTestsIt) {
    Animator& a = make(creature());
    a.set_integer("AnimCount", 1);
    // One frame starts the blend and two more finish it, so Walk is the only state playing from
    // here.
    step(3);               // walking
    a.set_trigger("Jump"); // nothing leaving Walk looks at it
    step(2);
    EXPECT_TRUE(a.get_bool("Jump"));
    a.set_integer("AnimCount", 0);
    // The frame that completes the blend leaves the trigger alone although Idle is now current.
    // The jump is taken in the frame after it, as the next step shows.
    step(3); // blend back to Idle (0.25 s), then the jump fires
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Idle"));
    step();
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Jump"));
    EXPECT_FALSE(a.get_bool("Jump"));
}

// With an exit time below 1 the transition is open from that point to the end of each loop, and
// closed again when the next loop begins.
TEST_F(AnimatorTest, ExitTimeBelowOneOpensOncePerLoop) {
    auto c = std::make_shared<AnimatorController>();
    c->add_parameter("Go", ParameterType::Bool);
    c->add_state("A", clip("A", 1, true));
    c->add_state("B", clip("B", 1, true));
    auto& t = c->add_transition("A", "B");
    t.has_exit_time = true;
    t.exit_time = 0.5f;
    t.duration = 0;
    c->add_condition(t, "Go", ConditionMode::If);

    struct Case {
        int set_after; // frames of 0.125 s before Go is set
        int fires_at;  // frame in which A hands over to B
    };
    // A is at 0.125 s x frame. Go set early waits for 0.5 at frame 4. Set before frame 7, it fires
    // at once because 0.875 is past 0.5 in the same loop. Set before frame 10, at 0.25 into the
    // second loop, it waits for 1.5 at frame 12.
    for (Case cs : {Case{1, 4}, Case{6, 7}, Case{9, 12}}) {
        SCOPED_TRACE(cs.set_after);
        // The controller is shared by all three cases but parameters belong to each Animator: a Go
        // left over from the case before would make the second case fire at frame 4.
        Animator& a = make(c);
        for (int f = 1; f <= cs.fires_at; ++f) {
            // The flag is set before the step, so the transition test of this same frame already
            // sees it.
            if (f == cs.set_after + 1) a.set_bool("Go", true);
            step();
            EXPECT_EQ(a.get_current_state_info(0).is_name("B"), f == cs.fires_at) << "frame " << f;
            if (a.get_current_state_info(0).is_name("B")) break;
        }
        // The step lets the destruction take effect before the next case makes its own animator.
        GameObject::destroy(a.game_object());
        step();
    }
}

TEST_F(AnimatorTest, BoneTracksPoseChildrenAndBlendToRest) {
    auto c = std::make_shared<AnimatorController>();
    Clip swing = clip("Swing", 1, true);
    Track arm;
    // Track paths name children by their object names, starting below the Animator's own object.
    // The children are created after the controller is set, so the path has to be resolved later
    // than that.
    arm.path = "root/arm";
    arm.euler = {{0, {0, 0, 0}}, {1, {0, 90, 0}}};
    arm.position = {{0, {0, 0, 0}}, {1, {2, 0, 0}}};
    swing.tracks.push_back(arm);
    c->add_state("Swing", swing);
    c->add_state("Still", clip("Still", 1, true)); // poses nothing

    Animator& a = make(c);
    GameObject& root = GameObject::create("root", &a.transform());
    GameObject& bone = GameObject::create("arm", &root.transform());
    // Half of each track's range: x goes from 0 to 2 and stands at 1, the turn goes from 0 to 90
    // degrees and stands at 45.
    step(4); // 0.5 s: halfway along both tracks
    EXPECT_EQ(bone.transform().local_position(), Vector3(1, 0, 0));
    EXPECT_EQ(bone.transform().local_rotation(), Quaternion::euler(0, 45, 0));

    // Called between frames, the fade starts at once, so both of the next two steps count: 0.25 s
    // of 0.5 s is half weight. Swing's x of 1.5 then becomes 0.75 and its 67.5 degrees become
    // 33.75.
    a.cross_fade_in_fixed_time("Still", 0.5f);
    step(2); // Swing at 0.75 s (x 1.5, 67.5 deg), halfway back to the rest pose
    EXPECT_TRUE(a.is_in_transition(0));
    EXPECT_EQ(bone.transform().local_position(), Vector3(0.75f, 0, 0));
    EXPECT_EQ(bone.transform().local_rotation(), Quaternion::euler(0, 33.75f, 0));
    // The fade is complete and Still has no track for the arm, so the bone must return to its rest
    // pose and not keep the last one from Swing.
    step(2);
    EXPECT_EQ(bone.transform().local_position(), Vector3(0, 0, 0));
    EXPECT_EQ(bone.transform().local_rotation(), Quaternion::identity());
}

TEST_F(AnimatorTest, PlayJumpsAndDisablingStartsOver) {
    Animator& a = make(creature());
    // Without this the Walk to Idle transition, which fires at 0, would leave Walk during the
    // steps below.
    a.set_integer("AnimCount", 1);
    // The last argument is a normalized start time. The jump takes effect immediately, with no
    // blend and no step.
    a.play("Walk", 0, 0.5f);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Walk"));
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 0.5f);
    step(2);
    a.play("Walk"); // already current: keeps its time
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 0.75f);

    a.game_object().set_active(false);
    step(4);
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 0.75f) << "frozen while inactive";
    // Enabling again puts both the state machine and the parameters back to their starting values,
    // so AnimCount is 0 as well.
    a.game_object().set_active(true);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Idle"));
    EXPECT_EQ(a.get_integer("AnimCount"), 0);

    // With this flag set, the state survives being disabled. No step runs after play here, so
    // AnimCount at 0 has no chance to move Walk to Idle.
    a.keep_state_on_disable = true;
    a.play("Walk");
    a.set_enabled(false);
    a.set_enabled(true);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Walk"));
}

// Two frames put Idle at 0.25 s of 2 s. The four frames run at scale 0 must add nothing to that.
TEST_F(AnimatorTest, TimeScaleZeroFreezesAnimators) {
    Animator& a = make(creature());
    step(2);
    engine->time().set_time_scale(0);
    step(4);
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 0.25f / 2);
}

TEST_F(AnimatorTest, BadNamesAreReportedOnceAndIgnored) {
    Animator& a = make(creature());
    tf::test::ExpectBadData expect;
    for (int i = 0; i < 3; ++i)
        a.set_integer("AnimCnt", 1);
    a.set_float("AnimCount", 1.0f); // wrong type
    a.play("Fly");
    // One report for the unknown parameter despite three calls, one for the wrong type and one for
    // the unknown state.
    EXPECT_EQ(expect.reports().size(), 3u);
    EXPECT_TRUE(expect.any_contains("AnimCnt"));
    EXPECT_EQ(a.get_integer("AnimCount"), 0);
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Idle"));
    EXPECT_FALSE(a.get_current_state_info(1).valid()) << "only layer 0 exists";
}

// No step is made here: time passes only through the arguments of set_float, and each call moves
// the stored value part of the way. The value may come close to its target but must not go past
// it.
TEST_F(AnimatorTest, DampedFloatMovesSmoothlyTowardItsTarget) {
    auto c = std::make_shared<AnimatorController>();
    c->add_parameter("Blend", ParameterType::Float);
    c->add_state("S", clip("S", 1, true));
    Animator& a = make(c);
    a.set_float("Blend", 1, 0.25f, 0.125f);
    const float first = a.get_float("Blend");
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 1);
    for (int i = 0; i < 40; ++i)
        a.set_float("Blend", 1, 0.25f, 0.125f);
    EXPECT_NEAR(a.get_float("Blend"), 1, 1e-3f);
    EXPECT_LE(a.get_float("Blend"), 1.0f);
}

TEST_F(AnimatorTest, ControllerFromData) {
    const char* text = R"({
        "parameters": [ { "name": "AnimCount", "type": "int", "default": 0 },
                        { "name": "twohanded", "type": "bool", "default": true } ],
        "states": [ { "name": "Anky|Stand1A", "clip": { "length": 2, "loop": true } },
                    { "name": "Anky|Walk", "speed": 2,
                      "clip": { "length": 1, "loop": true,
                                "tracks": [ { "path": "spine", "position": [[0, 0, 0, 0], [1, 0, 4, 0]] } ] } } ],
        "transitions": [ { "any_state": true, "to": "Anky|Walk", "duration": 0, "can_transition_to_self": false,
                           "conditions": [ { "parameter": "AnimCount", "mode": "equals", "threshold": 1 } ] } ]
    })";
    // The second argument is a label for the data, which turns up in the reports about bad
    // entries.
    auto c = AnimatorController::from_json_text(text, "test controller");
    ASSERT_TRUE(c);
    Animator& a = make(c);
    GameObject& spine = GameObject::create("spine", &a.transform());
    EXPECT_TRUE(a.get_bool("twohanded"));
    a.set_integer("AnimCount", 1);
    step(2); // switched in the first frame, then 0.125 s at state speed 2
    EXPECT_TRUE(a.get_current_state_info(0).is_name("Anky|Walk"));
    EXPECT_FLOAT_EQ(a.get_current_state_info(0).normalized_time, 0.25f);
    EXPECT_EQ(a.get_current_state_info(0).speed, 2);
    // A position key is time, x, y, z. At 0.25 s the y track from 0 to 4 stands at 1, so state
    // speed affects the bones as well as the reported time.
    EXPECT_EQ(spine.transform().local_position(), Vector3(0, 1, 0));
}

// Data without any usable state gives no controller at all. A fault in one transition is reported
// and costs only that transition.
TEST_F(AnimatorTest, BadControllerDataIsReported) {
    struct Case {
        const char* what;
        const char* text;
        bool usable;
    };
    const Case cases[] = {
        {"not json", "{ states: ", false},
        {"no states", R"({ "parameters": [] })", false},
        {"unknown parameter", R"({ "states": [ { "name": "A" }, { "name": "B" } ],
            "transitions": [ { "from": "A", "to": "B", "duration": 0,
                               "conditions": [ { "parameter": "Nope", "mode": "if" } ] } ] })",
         true},
        {"bad mode", R"({ "parameters": [ { "name": "N", "type": "int" } ],
            "states": [ { "name": "A" }, { "name": "B" } ],
            "transitions": [ { "from": "A", "to": "B", "duration": 0,
                               "conditions": [ { "parameter": "N", "mode": "roughly" } ] } ] })",
         true},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        tf::test::ExpectBadData expect;
        auto c = AnimatorController::from_json_text(cs.text, "bad.json");
        EXPECT_FALSE(expect.reports().empty());
        EXPECT_TRUE(expect.any_contains("bad.json"));
        ASSERT_EQ(c != nullptr, cs.usable);
        if (!c) continue;
        Animator& a = make(c, cs.what);
        step(3);
        // These transitions have no blend time. If just the bad condition were dropped, the
        // transition would be unconditional and B would be current after the first step.
        EXPECT_TRUE(a.get_current_state_info(0).is_name("A")) << "the broken transition never fires";
    }
}
