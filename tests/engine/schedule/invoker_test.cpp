// Delayed calls: order of calls due together, cancelling (at once, also from inside a call) and
// calls asked for while the phase runs.
#include "support/engine_fixture.hpp"

#include "engine/schedule/invoker.hpp"

using namespace tf;
using tf::test::EngineTest;

namespace {

class Caller : public Component {
    TF_COMPONENT(Caller, Component)
public:
    std::vector<std::string> log;
    Caller* other = nullptr;
    void note(const char* what) {
        log.push_back(std::string(what) + "@" + std::to_string(game_time().frame_count()));
    }
    void A() { note("A"); }
    void B() { note("B"); }
    void C() { note("C"); }
    // Cancels C (on the other caller, if set) and asks for A again at once.
    void Meddle() {
        note("Meddle");
        (other ? other : this)->cancel_invoke("C");
        invoke("A", 0);
    }
};

} // namespace

TF_REGISTER(Caller) {
    r.op("A", &Caller::A);
    r.op("B", &Caller::B);
    r.op("C", &Caller::C);
    r.op("Meddle", &Caller::Meddle);
}

class InvokerTest : public EngineTest {
protected:
    InvokerTest() { dt = 0.1; }
    Caller& make(const char* name) { return *GameObject::create(name).add_component<Caller>(); }
};

TEST_F(InvokerTest, CancelledCallsAreGoneAtOnce) {
    Caller& c = make("c");
    c.invoke("A", 0.5f);
    c.invoke("B", 0.1f);
    c.invoke("C", 0.3f);
    for (int i = 0; i < 1000; ++i)
        c.invoke("C", 100.0f + static_cast<float>(i));
    Invoker& inv = engine->invoker();
    EXPECT_EQ(inv.pending(), 1003u);
    c.cancel_invoke("C");
    EXPECT_EQ(inv.pending(), 2u);
    EXPECT_FALSE(c.is_invoking("C"));
    EXPECT_TRUE(c.is_invoking("A"));
    EXPECT_FALSE(c.is_invoking("NeverAskedFor"));
    c.cancel_invoke("NeverAskedFor");
    step(6);
    EXPECT_EQ(c.log, (std::vector<std::string>{"B@1", "A@5"}));
    EXPECT_EQ(inv.pending(), 0u);
}

TEST_F(InvokerTest, CallsDueTogetherRunInTheOrderAskedAndCancellingInsideAPhaseHolds) {
    Caller& c = make("c");
    Caller& d = make("d");
    d.other = &c;
    // All due in frame 2: c.B, then d.Meddle (cancels c.C and asks for d.A at once), then c.C.
    c.invoke("B", 0.15f);
    d.invoke("Meddle", 0.15f);
    c.invoke("C", 0.15f);
    step(4);
    EXPECT_EQ(c.log, (std::vector<std::string>{"B@2"}));
    EXPECT_EQ(d.log, (std::vector<std::string>{"Meddle@2", "A@3"})) << "asked for in a phase: the next frame";
}

TEST_F(InvokerTest, CancelAllTouchesOnlyItsOwnCalls) {
    Caller& c = make("c");
    Caller& d = make("d");
    c.invoke_repeating("A", 0, 0.1f);
    c.invoke("B", 0.2f);
    d.invoke_repeating("A", 0, 0.2f);
    step(2);
    c.cancel_invoke();
    EXPECT_FALSE(c.is_invoking());
    EXPECT_TRUE(d.is_invoking("A"));
    EXPECT_EQ(engine->invoker().pending(), 1u);
    c.log.clear();
    step(3);
    EXPECT_TRUE(c.log.empty());
    EXPECT_EQ(d.log.size(), 3u); // frames 1, 2 and 4
}
