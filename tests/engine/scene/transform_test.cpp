// Transform hierarchy: world and local poses, re-parenting, paths; prefabs and instantiate; the
// watchers a move reaches.
#include <functional>
#include <vector>

#include "support/engine_fixture.hpp"

using namespace tf;

class TransformTest : public tf::test::EngineTest {};

TEST_F(TransformTest, WorldPoseComesFromTheParentChain) {
    auto& root = GameObject::create("root");
    root.transform().set_position({10, 0, 0});
    root.transform().set_euler_angles({0, 90, 0}); // forward becomes +x
    root.transform().set_local_scale({2, 2, 2});
    auto& child = GameObject::create("child", &root.transform());
    child.transform().set_local_position({0, 0, 1});
    EXPECT_EQ(child.transform().position(), Vector3(12, 0, 0));
    EXPECT_EQ(child.transform().forward(), Vector3(1, 0, 0));
    EXPECT_EQ(child.transform().right(), Vector3(0, 0, -1));
    EXPECT_EQ(child.transform().up(), Vector3(0, 1, 0));
    EXPECT_EQ(child.transform().lossy_scale(), Vector3(2, 2, 2));
    EXPECT_EQ(root.transform().inverse_transform_point({12, 0, 0}), Vector3(0, 0, 1));
    child.transform().set_position({10, 4, 0});
    EXPECT_EQ(child.transform().local_position(), Vector3(0, 2, 0));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    auto& a = GameObject::create("a");
    a.transform().set_position({5, 0, 0});
    a.transform().set_euler_angles({0, 180, 0});
    auto& b = GameObject::create("b");
    b.transform().set_position({1, 2, 3});
    b.transform().set_euler_angles({0, 45, 0});
    b.transform().set_parent(&a.transform());
    EXPECT_EQ(b.transform().position(), Vector3(1, 2, 3));
    EXPECT_LT(Quaternion::angle(b.transform().rotation(), Quaternion::euler(0, 45, 0)), 1e-3f);
    b.transform().set_parent(nullptr);
    EXPECT_EQ(b.transform().position(), Vector3(1, 2, 3));
    auto& c = GameObject::create("c");
    c.transform().set_local_position({1, 0, 0});
    c.transform().set_parent(&a.transform(), false); // keeps the local pose instead
    EXPECT_EQ(c.transform().position(), Vector3(4, 0, 0));
}

TEST_F(TransformTest, FindByPathAndRefusedCycles) {
    auto& anky = GameObject::create("Anky");
    auto& root = GameObject::create("root", &anky.transform());
    auto& spine = GameObject::create("spine0", &root.transform());
    EXPECT_EQ(anky.transform().find("root/spine0"), &spine.transform());
    EXPECT_EQ(anky.transform().find("root/tail"), nullptr);
    EXPECT_EQ(spine.transform().path(), "Anky/root/spine0");
    tf::test::ExpectBadData expect;
    anky.transform().set_parent(&spine.transform());
    EXPECT_EQ(anky.transform().parent(), nullptr);
    EXPECT_EQ(expect.reports().size(), 1u);
}

namespace {
class Marker : public Component {
    TF_COMPONENT(Marker, Component)
public:
    int hp = 0;
    int hp_at_awake = -1;
    void awake() override { hp_at_awake = hp; }
};
} // namespace
TF_REGISTER(Marker) {
    r.field("hp", &Marker::hp);
}

TEST_F(TransformTest, PrefabsBuildFreshTreesThatWakeWithTheirFieldsSet) {
    Prefab dino{"Dino", [](Transform* parent) -> GameObject& {
                    auto& go = GameObject::create("Dino", parent);
                    go.add_component<Marker>()->hp = 100;
                    GameObject::create("head", &go.transform()).set_tag("Dino_Head");
                    return go;
                }};
    auto& herd = GameObject::create("Herd");
    GameObject& a = engine->instantiate(dino, {1, 0, 0}, Quaternion::identity(), &herd.transform());
    GameObject& b = engine->instantiate(dino, {2, 0, 0}, Quaternion::identity(), &herd.transform());
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.get_component<Marker>()->hp_at_awake, 100);
    EXPECT_EQ(b.transform().position(), Vector3(2, 0, 0));
    EXPECT_EQ(herd.transform().child_count(), 2);
    EXPECT_EQ(GameObject::find_game_objects_with_tag("Dino_Head").size(), 2u);
    EXPECT_EQ(GameObject::find_objects_of_type<Marker>().size(), 2u);
}

namespace {

/// Counts the changes it is told of.
struct CountingWatcher : TransformWatcher {
    int told = 0;
    void transform_changed() override { ++told; }
};

} // namespace

// Watchers below a moved transform hear of it once each, wherever they sit and however the tree
// changed since they were set; versions below a moved transform change with it.
TEST_F(TransformTest, AMoveReachesEveryWatcherBelowItOnceAndNoOtherWatcher) {
    //   root ─ a ─ a1 (watched) ─ a1x (watched)
    //        │   └ a2
    //        └ b ─ b1 (watched)
    //   other (watched, elsewhere)
    auto& root = GameObject::create("root");
    auto& a = GameObject::create("a", &root.transform());
    auto& a1 = GameObject::create("a1", &a.transform());
    auto& a1x = GameObject::create("a1x", &a1.transform());
    auto& a2 = GameObject::create("a2", &a.transform());
    auto& b = GameObject::create("b", &root.transform());
    auto& b1 = GameObject::create("b1", &b.transform());
    auto& other = GameObject::create("other");
    CountingWatcher w_a1, w_a1x, w_b1, w_other;
    a1.transform().set_watcher(&w_a1);
    a1x.transform().set_watcher(&w_a1x);
    b1.transform().set_watcher(&w_b1);
    other.transform().set_watcher(&w_other);
    auto told = [&] { return std::vector<int>{w_a1.told, w_a1x.told, w_b1.told, w_other.told}; };
    auto reset = [&] { w_a1.told = w_a1x.told = w_b1.told = w_other.told = 0; };

    struct Move {
        const char* what;
        std::function<void()> move;
        std::vector<int> told; ///< a1, a1x, b1, other
    };
    const Move moves[] = {
        {"root",
         [&] {
             root.transform().set_position({1, 0, 0});
         },
         {1, 1, 1, 0}},
        {"a",
         [&] {
             a.transform().set_local_scale({2, 2, 2});
         },
         {1, 1, 0, 0}},
        {"a2, no watcher below",
         [&] {
             a2.transform().set_position({0, 3, 0});
         },
         {0, 0, 0, 0}},
        {"a1x alone",
         [&] {
             a1x.transform().set_local_position({0, 1, 0});
         },
         {0, 1, 0, 0}},
        // b moves under a2: a's moves now reach b1, root's still do.
        {"b re-parented under a2", [&] { b.transform().set_parent(&a2.transform()); }, {0, 0, 1, 0}},
        {"a after the re-parent",
         [&] {
             a.transform().set_position({0, 0, 5});
         },
         {1, 1, 1, 0}},
        {"a2 after the re-parent",
         [&] {
             a2.transform().set_position({0, 0, 6});
         },
         {0, 0, 1, 0}},
        // a1 unwatched: its child still hears.
        {"a1 unwatched, then a",
         [&] {
             a1.transform().set_watcher(nullptr);
             a.transform().set_position({0, 0, 7});
         },
         {0, 1, 1, 0}},
        // a1 leaves for the other tree: root's moves no longer reach a1x, other's do.
        {"a1 moved under other, then root",
         [&] {
             a1.transform().set_parent(&other.transform());
             Transform::deliver_moves();
             reset();
             root.transform().set_position({2, 0, 0});
         },
         {0, 0, 1, 0}},
        {"other",
         [&] {
             other.transform().set_position({0, 9, 0});
         },
         {0, 1, 0, 1}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        reset();
        const uint64_t before = a1x.transform().version();
        m.move();
        EXPECT_EQ(told(), std::vector<int>(4, 0)) << "told before the moves are delivered";
        Transform::deliver_moves();
        EXPECT_EQ(told(), m.told);
        // a1x's version follows any move above it or of itself, as its watchers do.
        if (m.told[1] > 0) {
            EXPECT_NE(a1x.transform().version(), before);
        }
    }
    a1x.transform().set_watcher(nullptr);
    b1.transform().set_watcher(nullptr);
    other.transform().set_watcher(nullptr);
}

TEST_F(TransformTest, ADestroyedWatchedBranchIsNoLongerToldOfItsOldParentsMoves) {
    auto& root = GameObject::create("root");
    auto& branch = GameObject::create("branch", &root.transform());
    auto& leaf = GameObject::create("leaf", &branch.transform());
    auto& stays = GameObject::create("stays", &root.transform());
    CountingWatcher w_leaf, w_stays;
    leaf.transform().set_watcher(&w_leaf);
    stays.transform().set_watcher(&w_stays);
    leaf.transform().set_position({0, 0, 1}); // a move still to deliver when the branch goes
    GameObject::destroy(branch);
    step();
    Transform::deliver_moves();
    w_leaf.told = w_stays.told = 0;
    root.transform().set_position({0, 1, 0});
    Transform::deliver_moves();
    EXPECT_EQ(w_leaf.told, 0);
    EXPECT_EQ(w_stays.told, 1);
    // A new watched child of the same parent is reached.
    auto& fresh = GameObject::create("fresh", &root.transform());
    CountingWatcher w_fresh;
    fresh.transform().set_watcher(&w_fresh);
    root.transform().set_position({0, 2, 0});
    Transform::deliver_moves();
    EXPECT_EQ(w_fresh.told, 1);
    EXPECT_EQ(w_stays.told, 2);
    fresh.transform().set_watcher(nullptr);
    stays.transform().set_watcher(nullptr);
}

// A transform keeps a flat list of the watchers below it only while they are few; crossing that
// bound either way, by watching more or fewer objects or by moving a watched branch, loses none.
TEST_F(TransformTest, AMoveReachesTheWatchersBelowAcrossTheBoundOfAFlatList) {
    auto& root = GameObject::create("root");
    auto& branch = GameObject::create("branch", &root.transform());
    std::vector<GameObject*> leaves;
    std::vector<CountingWatcher> w(12);
    for (size_t i = 0; i < w.size(); ++i) {
        leaves.push_back(&GameObject::create("leaf", &branch.transform()));
        leaves.back()->transform().set_watcher(&w[i]);
    }
    auto told_after_root_move = [&] {
        Transform::deliver_moves(); // what the set-up itself moved
        for (CountingWatcher& x : w)
            x.told = 0;
        root.transform().translate({1, 0, 0});
        Transform::deliver_moves();
        int n = 0;
        for (const CountingWatcher& x : w)
            n += x.told;
        return n;
    };
    EXPECT_EQ(told_after_root_move(), 12);
    for (size_t i = 0; i < 6; ++i) // down to 6 watchers: below the bound again
        leaves[i]->transform().set_watcher(nullptr);
    EXPECT_EQ(told_after_root_move(), 6);
    for (size_t i = 6; i < 12; ++i)
        EXPECT_EQ(w[i].told, 1) << i;
    leaves[0]->transform().set_watcher(&w[0]); // a watcher comes back
    EXPECT_EQ(told_after_root_move(), 7);
    leaves[6]->transform().set_parent(nullptr); // a watched leaf leaves the tree
    EXPECT_EQ(told_after_root_move(), 6);
    EXPECT_EQ(w[6].told, 0);
    for (GameObject* leaf : leaves)
        leaf->transform().set_watcher(nullptr);
}
