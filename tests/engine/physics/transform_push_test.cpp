// What the physics world sees of scene transforms: every change a query must not miss (the
// collider's own move, an ancestor's, a new parent, a layer, a collider switched off and on) and
// colliders that are gone, which no hit may return.
#include "support/engine_fixture.hpp"

#include "engine/physics/physics.hpp"

using namespace tf;

namespace {

class TransformPushTest : public tf::test::EngineTest {
protected:
    /// A 1 x 1 x 1 box collider on a new object at `pos` under `parent`.
    GameObject& box(const std::string& name, Vector3 pos, Transform* parent = nullptr) {
        auto& go = GameObject::create(name, parent);
        go.transform().set_position(pos);
        go.add_component<BoxCollider>();
        return go;
    }

    /// The name of the object a ray straight down from high above (x, z) meets first, or "".
    static std::string down_at(float x, float z, uint32_t mask = all_layers) {
        auto hit = Physics::raycast({x, 100, z}, {0, -1, 0}, 1000, mask);
        return hit ? hit->game_object()->name() : "";
    }
};

} // namespace

TEST_F(TransformPushTest, EveryKindOfMoveIsSeenByTheNextQuery) {
    auto& root = GameObject::create("root");
    auto& middle = GameObject::create("middle", &root.transform());
    auto& leaf = box("leaf", {0, 0, 0}, &middle.transform());
    auto& other_parent = GameObject::create("other");
    other_parent.transform().set_position({-30, 0, 0});
    step();
    ASSERT_EQ(down_at(0, 0), "leaf");

    // Each change is followed by a query at once, with no frame between; x is where leaf's box
    // must be found afterwards.
    struct Case {
        const char* what;
        std::function<void()> change;
        float x;
    };
    const Case cases[] = {
        {"own move",
         [&] {
             leaf.transform().set_position({5, 0, 0});
         },
         5},
        {"parent move",
         [&] {
             middle.transform().set_local_position({3, 0, 0});
         },
         8},
        {"grandparent move",
         [&] {
             root.transform().set_position({10, 0, 0});
         },
         18},
        {"grandparent turn", [&] { root.transform().set_rotation(Quaternion::euler(0, 180, 0)); }, 2},
        {"new parent, local pose kept",
         [&] { leaf.transform().set_parent(&other_parent.transform(), false); }, -25},
        {"new parent's move",
         [&] {
             other_parent.transform().set_position({-40, 0, 0});
         },
         -35},
        {"old parent moves, no longer carries it",
         [&] {
             root.transform().set_position({60, 0, 0});
         },
         -35},
    };
    float previous = 0;
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(down_at(c.x, 0), "leaf") << c.what;
        if (c.x != previous) {
            EXPECT_EQ(down_at(previous, 0), "") << c.what << ": still found where it was";
        }
        previous = c.x;
    }
}

TEST_F(TransformPushTest, AncestorScaleReachesTheShape) {
    auto& root = GameObject::create("root");
    auto& leaf = box("leaf", {0, 0, 0}, &root.transform());
    step();
    EXPECT_EQ(down_at(0.8f, 0), "");
    root.transform().set_local_scale({4, 1, 1}); // the box now spans x -2..2
    EXPECT_EQ(down_at(1.8f, 0), "leaf");
    EXPECT_EQ(down_at(2.2f, 0), "");
    (void)leaf;
}

TEST_F(TransformPushTest, LayerChangeWithoutAMoveIsSeen) {
    auto& go = box("target", {0, 0, 0});
    step();
    go.set_layer(9);
    EXPECT_EQ(down_at(0, 0, 1u << 0), "");
    EXPECT_EQ(down_at(0, 0, 1u << 9), "target");
}

TEST_F(TransformPushTest, ColliderMovedWhileSwitchedOffIsFoundWhereItIsWhenBackOn) {
    struct Case {
        const char* what;
        std::function<void(GameObject&, bool)> set_on;
    };
    const Case cases[] = {
        {"component", [](GameObject& go, bool on) { go.get_component<BoxCollider>()->set_enabled(on); }},
        {"object", [](GameObject& go, bool on) { go.set_active(on); }},
        {"parent", [](GameObject& go, bool on) { go.transform().parent()->game_object().set_active(on); }},
    };
    for (const Case& c : cases) {
        auto& parent = GameObject::create("parent");
        auto& go = box("target", {0, 0, 0}, &parent.transform());
        step();
        c.set_on(go, false);
        EXPECT_EQ(down_at(0, 0), "") << c.what;
        parent.transform().set_position({7, 0, 0});
        go.transform().set_local_position({0, 0, 4});
        EXPECT_EQ(down_at(7, 4), "") << c.what << ": switched off";
        c.set_on(go, true);
        EXPECT_EQ(down_at(7, 4), "target") << c.what;
        EXPECT_EQ(down_at(0, 0), "") << c.what << ": found where it was switched off";
        GameObject::destroy(parent);
        step();
    }
}

TEST_F(TransformPushTest, DestroyedColliderIsNeverReturned) {
    auto& old_box = box("old", {0, 0, 0});
    step();
    auto hit = physics_system().world().raycast({0, 100, 0}, {0, -1, 0}, 1000);
    ASSERT_TRUE(hit);
    const uint64_t old_user = hit->user;
    ASSERT_EQ(physics_system().collider_of(old_user), old_box.get_component<Collider>());

    GameObject::destroy(*old_box.get_component<BoxCollider>());
    step();
    // A new collider may take the old one's place in the registry; the old user value stays dead.
    auto& newer = box("new", {20, 0, 0});
    EXPECT_EQ(physics_system().collider_of(old_user), nullptr);
    EXPECT_EQ(down_at(0, 0), "");
    EXPECT_EQ(down_at(20, 0), "new");
    EXPECT_EQ(physics_system().collider_of(0), nullptr);
    EXPECT_EQ(physics_system().collider_of(~uint64_t{0}), nullptr);

    // The object that kept its transform moves on without a collider; nothing follows it.
    old_box.transform().set_position({20, 0, 5});
    EXPECT_EQ(down_at(20, 5), "");
    (void)newer;
}

TEST_F(TransformPushTest, CollidersSharingAnObjectEachFollowItWhenOneGoes) {
    auto& go = GameObject::create("pair");
    auto* sphere = go.add_component<SphereCollider>();
    sphere->set_center({0, 0, 3});
    auto* cube = go.add_component<BoxCollider>();
    auto* capsule = go.add_component<CapsuleCollider>();
    capsule->set_center({0, 0, -3});
    step();
    GameObject::destroy(*cube); // the middle of the three
    step();
    go.transform().set_position({10, 0, 0});
    EXPECT_EQ(down_at(10, 3), "pair");
    EXPECT_EQ(down_at(10, -3), "pair");
    EXPECT_EQ(down_at(10, 0), "");
    EXPECT_EQ(down_at(0, 3), "");
    (void)sphere;
}

TEST_F(TransformPushTest, FallingBodyCarriesItsChildCollider) {
    dt = 0.02;
    box("ground", {0, -0.5f, 0}).transform().set_local_scale({50, 1, 50});
    auto& body = box("body", {0, 10, 0});
    auto& head = box("head", {0, 0, 0}, &body.transform());
    head.transform().set_local_position({0, 1.5f, 0});
    body.add_component<Rigidbody>();
    step(150); // landed and at rest: body centre 0.5 over the ground, head over it
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f);
    auto hit = Physics::raycast({0, 100, 0}, {0, -1, 0}, 1000);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object(), &head);
    EXPECT_NEAR(hit->point.y, 2.5f, 0.06f);
}
