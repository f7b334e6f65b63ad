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

// One of a crowd: every call it gets lands in one shared log, so the order across the crowd shows.
class Member : public Component {
    TF_COMPONENT(Member, Component)
public:
    static std::vector<std::string> log;
    int number = 0;
    Member* victim = nullptr; ///< whose Tick this one's Once cancels
    void note(const char* what) { log.push_back(std::string(what) + std::to_string(number)); }
    void Tick() { note("T"); }
    void Once() {
        note("O");
        if (victim) victim->cancel_invoke("Tick");
    }
};
std::vector<std::string> Member::log;

} // namespace

TF_REGISTER(Member) {
    r.op("Tick", &Member::Tick);
    r.op("Once", &Member::Once);
}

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

// A crowd whose calls all fall due in the same frames (each member ticks faster than the frame):
// they still run in the order of their due times, then of asking, and a call cancelled by an earlier
// call of the same frame does not run. Frames of 1/8 s, so every time is exact: frame 1 (at 0.125)
// runs every Tick (due at 0) in member order and sets it due at 0.1875; in frame 2 the Once calls
// (due 0.1875 too, asked for at the start) come before the Ticks (renewed in frame 1), and member
// 0's Once has cancelled member 1's Tick for good.
TEST_F(InvokerTest, ACrowdDueTogetherRunsInDueThenAskingOrder) {
    dt = 0.125;
    constexpr int kMembers = 150;
    std::vector<Member*> crowd;
    for (int k = 0; k < kMembers; ++k) {
        auto* m = GameObject::create("m" + std::to_string(k)).add_component<Member>();
        m->number = k;
        crowd.push_back(m);
        m->invoke_repeating("Tick", 0, 0.0625f);
        if (k % 3 == 0) m->invoke("Once", 0.1875f);
    }
    crowd[0]->victim = crowd[1];
    Member::log.clear();
    step();
    std::vector<std::string> want;
    for (int k = 0; k < kMembers; ++k)
        want.push_back("T" + std::to_string(k));
    EXPECT_EQ(Member::log, want) << "frame 1";

    Member::log.clear();
    step();
    want.clear();
    for (int k = 0; k < kMembers; k += 3)
        want.push_back("O" + std::to_string(k));
    for (int k = 0; k < kMembers; ++k)
        if (k != 1) want.push_back("T" + std::to_string(k));
    EXPECT_EQ(Member::log, want) << "frame 2";

    Member::log.clear();
    step();
    want.erase(want.begin(), want.begin() + (kMembers + 2) / 3);
    EXPECT_EQ(Member::log, want) << "frame 3: the Ticks alone, member 1's still gone";
    EXPECT_EQ(engine->invoker().pending(), static_cast<size_t>(kMembers - 1));
}
