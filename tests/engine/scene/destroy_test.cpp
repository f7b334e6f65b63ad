// End-of-frame destroys: every object of a doomed tree goes once, however often it (or a part of
// it) was queued; a live parent keeps its other children in order.
#include "support/engine_fixture.hpp"

#include <map>

using namespace tf;
using tf::test::EngineTest;

namespace {

std::map<std::string, int>* g_destroyed = nullptr;

class Doomed : public Component {
    TF_COMPONENT(Doomed, Component)
public:
    void on_destroy() override { ++(*g_destroyed)[game_object().name()]; }
};

// Queues another object, and its own again, while it is being destroyed.
class Chain : public Component {
    TF_COMPONENT(Chain, Component)
public:
    GameObject* other = nullptr;
    void on_destroy() override {
        GameObject::destroy(*other);
        GameObject::destroy(game_object());
    }
};

class DestroyTest : public EngineTest {
protected:
    DestroyTest() { g_destroyed = &destroyed; }
    ~DestroyTest() override {
        engine = nullptr; // the engine's own teardown still counts into `destroyed`
        g_destroyed = nullptr;
    }
    GameObject& make(const std::string& name, GameObject* parent = nullptr) {
        GameObject& go = GameObject::create(name);
        go.add_component<Doomed>();
        if (parent) go.transform().set_parent(&parent->transform());
        return go;
    }
    std::vector<std::string> children_of(GameObject& go) {
        std::vector<std::string> out;
        for (Transform* c : go.transform().children())
            out.push_back(c->game_object().name());
        return out;
    }
    std::map<std::string, int> destroyed;
};

} // namespace

TF_REGISTER(Doomed) {}
TF_REGISTER(Chain) {}

TEST_F(DestroyTest, EachObjectGoesOnceHoweverItWasQueued) {
    // keep ─┬─ a ── a1 ── a2
    //       ├─ b
    //       ├─ c ── c1
    //       └─ d
    GameObject& keep = make("keep");
    GameObject& a = make("a", &keep);
    GameObject& a1 = make("a1", &a);
    GameObject& a2 = make("a2", &a1);
    GameObject& b = make("b", &keep);
    GameObject& c = make("c", &keep);
    GameObject& c1 = make("c1", &c);
    make("d", &keep);
    const size_t before = engine->object_count();

    GameObject::destroy(a2); // a descendant queued before its ancestor
    GameObject::destroy(a);
    GameObject::destroy(a1);
    GameObject::destroy(a); // twice
    GameObject::destroy(c1);
    GameObject::destroy(c); // a child queued besides its parent
    GameObject::destroy(b);
    step();

    const std::map<std::string, int> once{{"a", 1}, {"a1", 1}, {"a2", 1}, {"b", 1}, {"c", 1}, {"c1", 1}};
    EXPECT_EQ(destroyed, once);
    EXPECT_EQ(engine->object_count(), before - 6);
    EXPECT_EQ(children_of(keep), std::vector<std::string>{"d"});
    EXPECT_TRUE(keep.alive());
}

TEST_F(DestroyTest, SiblingsDestroyedOneByOneLeaveTheRestInOrder) {
    GameObject& parent = make("parent");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 10; ++i)
        kids.push_back(&make("k" + std::to_string(i), &parent));
    for (int i = 0; i < 10; i += 3) // k0, k3, k6, k9
        GameObject::destroy(*kids[static_cast<size_t>(i)]);
    step();
    EXPECT_EQ(children_of(parent), (std::vector<std::string>{"k1", "k2", "k4", "k5", "k7", "k8"}));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(destroyed.count("k" + std::to_string(i)), i % 3 == 0 ? 1u : 0u) << i;
    // The survivors still know their parent.
    for (Transform* t : parent.transform().children())
        EXPECT_EQ(t->parent(), &parent.transform());
}

TEST_F(DestroyTest, ObjectsQueuedDuringTheirTreesDestroyGoInALaterRoundOnce) {
    // on_destroy of `a` queues `other` and `a` again; `other` goes in the same frame, a only once.
    GameObject& a = make("a");
    GameObject& other = make("other");
    a.add_component<Chain>()->other = &other;
    GameObject::destroy(a);
    step();
    EXPECT_EQ(destroyed, (std::map<std::string, int>{{"a", 1}, {"other", 1}}));
}
