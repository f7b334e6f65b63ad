// Lifecycle and frame order of components, recorded by probe components.
#include "support/engine_fixture.hpp"

#include "engine/audio/audio_engine.hpp"
#include "engine/input/input.hpp"
#include "engine/kit/gun_sway.hpp"
#include "engine/kit/mini_map_marker.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/screen.hpp"
#include "engine/schedule/invoker.hpp"
#include "engine/ui/event_system.hpp"

using namespace tf;
using tf::test::EngineTest;
using tf::test::EventLog;

namespace {

// Global because the engine calls the components with no way back to the test. All probes write
// here, so the order across objects is recorded too.
EventLog g_log;

class Probe : public Component {
    TF_COMPONENT(Probe, Component)
public:
    // An entry that begins with "p." shows a callback that ran before the label was set.
    std::string label = "p";
    void awake() override { g_log.add(label + ".awake"); }
    void on_enable() override { g_log.add(label + ".enable"); }
    void start() override { g_log.add(label + ".start"); }
    void fixed_update() override { g_log.add(label + ".fixed"); }
    void update() override { g_log.add(label + ".update"); }
    void late_update() override { g_log.add(label + ".late"); }
    void on_disable() override { g_log.add(label + ".disable"); }
    void on_destroy() override { g_log.add(label + ".destroy"); }
    void Ping() { g_log.add(label + ".ping"); }
};

// Only awake: must never be put on the update lists.
class Quiet : public Component {
    TF_COMPONENT(Quiet, Component)
};

// Adds a probe "b" on its first update.
class Spawner : public Component {
    TF_COMPONENT(Spawner, Component)
public:
    // The flag lets only the first update create an object. add_component wakes the probe before
    // it returns, so its awake and enable are logged under the default label and later callbacks
    // under "b".
    void update() override {
        if (done) return;
        done = true;
        auto& go = GameObject::create("b");
        go.add_component<Probe>()->label = "b";
    }
    bool done = false;
};

// Dereferences a missing object every update.
class Thrower : public Component {
    TF_COMPONENT(Thrower, Component)
public:
    // The target is never set, so each call throws from the empty reference, and the engine has to
    // catch it.
    void update() override { target->set_active(false); }
    Ref<GameObject> target;
};

} // namespace

TF_REGISTER(Spawner) {}
TF_REGISTER(Thrower) {}
TF_REGISTER(Probe) {
    r.op("Ping", &Probe::Ping);
    r.field("label", &Probe::label);
}
TF_REGISTER(Quiet) {}

class LifecycleTest : public EngineTest {
protected:
    LifecycleTest() {
        // The log outlives each test, so entries left by an earlier one would otherwise fail the
        // exact comparisons.
        g_log.clear();
        dt = 0.02; // one fixed step a frame
    }
    /// A probe labelled `name`, woken once the label is set (as a prefab would be).
    Probe* probe(const std::string& name, Transform* parent = nullptr) {
        // Between begin_build and end_build waking is held back. Without the pair, awake would run
        // inside add_component and log "p.awake".
        engine->begin_build();
        auto& go = GameObject::create(name, parent);
        auto* p = go.add_component<Probe>();
        p->label = name;
        engine->end_build();
        return p;
    }
    std::vector<std::string>& events() { return g_log.events; }
};

// Waking needs no frame: awake and enable are logged before any step. Start waits for the next
// frame, comes ahead of even the fixed update, and is not repeated in the second frame.
TEST_F(LifecycleTest, RuntimeComponentWakesAtOnceAndStartsBeforeFirstUpdate) {
    probe("a");
    EXPECT_EQ(events(), (std::vector<std::string>{"a.awake", "a.enable"}));
    events().clear();
    step();
    EXPECT_EQ(events(), (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.late"}));
    events().clear();
    step();
    EXPECT_EQ(events(), (std::vector<std::string>{"a.fixed", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, SceneBuildWakesAfterTheWholeBuildWithFieldsInPlace) {
    // Half a fixed step a frame, so loading and the step after it are needed together before
    // fixed_update runs once.
    dt = 0.01;
    load("Fixture", [](Scene&) {
        auto& a = GameObject::create("a");
        auto* p = a.add_component<Probe>();
        g_log.add("built a");
        p->label = "A"; // set after add_component: awake must already see it
        auto& b = GameObject::create("b");
        b.add_component<Probe>()->label = "B";
        g_log.add("built b");
    });
    // Every awake comes before the first enable, so on_enable may rely on the other objects of the
    // scene being awake already.
    EXPECT_EQ(events(),
              (std::vector<std::string>{"built a", "built b", "A.awake", "B.awake", "A.enable", "B.enable"}));
    events().clear();
    step();
    // Starts come first, then the frame; the two 0.01 s frames have made up one fixed step.
    EXPECT_EQ(events(), (std::vector<std::string>{"A.start", "B.start", "A.fixed", "B.fixed", "A.update",
                                                  "B.update", "A.late", "B.late"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndDisablesWithParent) {
    auto& parent = GameObject::create("parent");
    // Turned off before the child exists, so even end_build must not wake the child.
    parent.set_active(false);
    probe("child", &parent.transform());
    EXPECT_TRUE(events().empty());
    parent.set_active(true);
    EXPECT_EQ(events(), (std::vector<std::string>{"child.awake", "child.enable"}));
    events().clear();
    // Disabled before any frame has run, so start is still owed. It comes after the second
    // activation, while awake is not repeated.
    parent.set_active(false);
    EXPECT_EQ(events(), (std::vector<std::string>{"child.disable"}));
    events().clear();
    step();
    EXPECT_TRUE(events().empty()); // inactive: no start, no update
    parent.set_active(true);
    step();
    EXPECT_EQ(events(), (std::vector<std::string>{"child.enable", "child.start", "child.fixed",
                                                  "child.update", "child.late"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButNotEnabled) {
    auto& go = GameObject::create("x");
    engine->begin_build();
    auto* p = go.add_component<Probe>();
    p->label = "x";
    // Done inside the build, so the component is already disabled when waking is decided.
    p->set_enabled(false);
    engine->end_build();
    // Awake depends on the object being active, not on the component being enabled; enable, start
    // and the updates wait for set_enabled(true).
    EXPECT_EQ(events(), (std::vector<std::string>{"x.awake"}));
    step();
    EXPECT_EQ(events().size(), 1u);
    p->set_enabled(true);
    step();
    EXPECT_EQ(events(),
              (std::vector<std::string>{"x.awake", "x.enable", "x.start", "x.fixed", "x.update", "x.late"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    Probe* p = probe("d");
    // A Ref turns false once its object is destroyed, so the test can ask about it when the plain
    // pointer may no longer be used.
    Ref<Probe> ref = p;
    step();
    events().clear();
    GameObject::destroy(p->game_object());
    EXPECT_TRUE(ref);                          // still there during the frame
    EXPECT_EQ(GameObject::find("d"), nullptr); // but no longer found
    // The doomed probe still gets this whole frame, then disable and destroy, in that order, at
    // its end.
    step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(events(),
              (std::vector<std::string>{"d.fixed", "d.update", "d.late", "d.disable", "d.destroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyAndChildrenGoWithParent) {
    Probe* parent = probe("parent");
    Probe* child = probe("child", &parent->transform());
    Ref<Probe> c = child;
    GameObject::destroy(parent->game_object(), 0.5f);
    // Runs to 0.45 s, short of the 0.5 s delay; the next call goes to 0.55 s, past it.
    run_for(0.45);
    EXPECT_TRUE(c);
    run_for(0.1);
    EXPECT_FALSE(c);
    // The count covers the parent as well, which has no Ref of its own here.
    EXPECT_EQ(engine->object_count(), 0u);
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
    auto& go = GameObject::create("spawner");
    go.add_component<Spawner>();
    step(); // the spawner adds "b" in its update
    EXPECT_EQ(events(), (std::vector<std::string>{"p.awake", "p.enable"})); // woken before the label was set
    events().clear();
    step();
    // "b" was made in the middle of the last frame's updates and got none of that frame's
    // callbacks. Its first full frame begins with start, as for any other probe.
    EXPECT_EQ(events(), (std::vector<std::string>{"b.start", "b.fixed", "b.update", "b.late"}));
}

TEST_F(LifecycleTest, QuietComponentsStayOffTheUpdateLists) {
    auto& go = GameObject::create("q");
    go.add_component<Quiet>();
    // The mask covers the per-frame callbacks a class overrides. Quiet has none of them and gets
    // 0; Probe has all three, and its awake or on_destroy adds no bit.
    EXPECT_EQ(Quiet::static_class_info().callbacks, 0u);
    EXPECT_EQ(Probe::static_class_info().callbacks, CbUpdate | CbLateUpdate | CbFixedUpdate);
}

TEST_F(LifecycleTest, ThrowingCallbackIsReportedAndOthersStillRun) {
    probe("a");
    // Placed between the two probes, so that "b.update" in the log proves the loop went on after
    // the throw.
    GameObject::create("t").add_component<Thrower>();
    probe("b");
    tf::test::ExpectBadData expect;
    step();
    events().clear();
    step();
    // The report names the component's class, its object and the callback that was interrupted.
    EXPECT_TRUE(expect.any_contains("Thrower on t (update)"));
    EXPECT_TRUE(expect.any_contains("missing or destroyed"));
    EXPECT_EQ(events(),
              (std::vector<std::string>{"a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(LifecycleTest, FindSeesActiveObjectsOnly) {
    auto& a = GameObject::create("Hunter");
    a.set_tag("Player");
    auto& child = GameObject::create("Gun", &a.transform());
    EXPECT_EQ(GameObject::find("Hunter"), &a);
    EXPECT_EQ(GameObject::find("Hunter/Gun"), &child);
    EXPECT_EQ(GameObject::find_with_tag("Player"), &a);
    // Only the parent is turned off, yet the gun is hidden as well: a look-up goes by whether the
    // object is active together with its parents.
    a.set_active(false);
    EXPECT_EQ(GameObject::find("Hunter"), nullptr);
    EXPECT_EQ(GameObject::find("Gun"), nullptr);
    EXPECT_EQ(GameObject::find_with_tag("Player"), nullptr);
    EXPECT_EQ(object_by_path("Hunter/Gun"), &child); // paths for scripts also see inactive ones
}

// A look-up by tag answers in creation order whatever order the tags were given in, and follows
// a tag changed, an object turned off, destroyed, or made after the others.
TEST_F(LifecycleTest, FindByTagFollowsTagsInCreationOrder) {
    auto& a = GameObject::create("a");
    auto& b = GameObject::create("b");
    auto& c = GameObject::create("c");
    // Tagged in the order c, a, b, so an answer in tagging order would read "cab" and not "abc".
    c.set_tag("Dino");
    a.set_tag("Dino");
    b.set_tag("Dino");
    auto names = [] {
        std::string out;
        for (GameObject* go : GameObject::find_game_objects_with_tag("Dino"))
            out += go->name();
        return out;
    };
    EXPECT_EQ(names(), "abc");
    EXPECT_EQ(GameObject::find_with_tag("Dino"), &a);
    a.set_tag("Player");
    EXPECT_EQ(names(), "bc");
    EXPECT_EQ(GameObject::find_with_tag("Player"), &a);
    b.set_active(false);
    // a has another tag and b is inactive, which leaves c as the first match.
    EXPECT_EQ(GameObject::find_with_tag("Dino"), &c);
    GameObject::destroy(c);
    // The object is still alive until the step, but a queued destroy hides it from look-ups at
    // once.
    EXPECT_EQ(GameObject::find_with_tag("Dino"), nullptr); // going at the end of the frame
    step();
    b.set_active(true);
    auto& d = GameObject::create("d");
    d.set_tag("Dino");
    // b kept its tag while inactive and returns to its place ahead of d, which was made later.
    EXPECT_EQ(names(), "bd");
    auto& e = GameObject::create("e");
    GameObject* untagged = GameObject::find_with_tag("Untagged");
    ASSERT_NE(untagged, nullptr);
    EXPECT_EQ(untagged->tag(), "Untagged");
    EXPECT_EQ(e.tag(), "Untagged");
}

namespace {
struct LateSystem : EngineSystem {
    int runs = 0;
    void run_phase(Phase p, Engine&) override {
        // Counts one phase only, so the number of runs equals the number of frames.
        if (p == Phase::Render) ++runs;
    }
};
// Adds a system from inside a phase, which the engine refuses: its services are made up front.
struct AddingSystem : EngineSystem {
    void run_phase(Phase p, Engine& e) override {
        // The Input phase falls inside the frame, when adding is refused. The look-up first keeps
        // it from asking again if the system is already there.
        if (p == Phase::Input && !e.system<LateSystem>()) e.add_system(std::make_unique<LateSystem>());
    }
};
} // namespace

TEST_F(LifecycleTest, SystemsAddedBeforeTheFirstFrameRunAfterTheEnginesOwn) {
    // The engine takes ownership and returns a reference, which stays good while the engine lives.
    LateSystem& late = engine->add_system(std::make_unique<LateSystem>());
    step(2);
    EXPECT_EQ(late.runs, 2);
}

TEST_F(LifecycleTest, AddingASystemDuringAFrameIsABug) {
    engine->add_system(std::make_unique<AddingSystem>());
    {
        // Both must be alive during the step: one takes the failed assertion, the other the report
        // on the interrupted phase.
        test::ExpectAssert asserts;
        test::ExpectBadData interrupted; // the engine reports the system whose phase stopped
        step();
        EXPECT_TRUE(asserts.any_contains("added during a frame"));
    }
    // The refusal must leave no trace: the system is not registered, not even for later frames.
    EXPECT_EQ(engine->system<LateSystem>(), nullptr);
}

TEST_F(LifecycleTest, EveryServiceExistsBeforeTheFirstFrame) {
    // No look-up adds anything: each finds what the engine made.
    EXPECT_EQ(&input(*engine), engine->system<Input>());
    EXPECT_EQ(&screen(*engine), engine->system<Screen>());
    EXPECT_EQ(&event_system(*engine), engine->system<EventSystem>());
    // The accessors that take no engine must reach the same one as those given it, so the
    // addresses are compared.
    EXPECT_EQ(&physics_system(), engine->system<PhysicsSystem>());
    EXPECT_EQ(&audio_engine(), engine->system<AudioEngine>());
    EXPECT_EQ(&render_scene(*engine), engine->system<RenderScene>());
    EXPECT_EQ(&gun_sway_system(), engine->system<GunSwaySystem>());
    EXPECT_EQ(&mini_map_registry(), engine->system<MiniMapRegistry>());
}
