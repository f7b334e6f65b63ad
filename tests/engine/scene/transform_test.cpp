// Transform hierarchy: world and local poses, re-parenting, paths; prefabs and instantiate.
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
