// The species models over the creatures' box skeletons: the skin shows, the boxes do not, and the
// clips' bones carry the model's bones.
#include <string>

#include "creatures/dinos_controller.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/model.hpp"
#include "engine/scene/game_object.hpp"
#include "prefabs/creature_prefabs.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;

namespace {

class CreatureModelTest : public EngineTest {
protected:
    tf::GameObject& make(const tf::Prefab& p) {
        tf::GameObject* out = nullptr;
        load("Prefab", [&](tf::Scene&) {
            out = &p.build(nullptr);
            if (auto* d = out->get_component<Dinos_Controller>())
                d->m_CurrentDinoState = Dinos_Controller::Dino_State::Eat;
        });
        return *out;
    }
};

// Where the skin puts a point of the model's rest pose, through bone `i`.
tf::Vector3 skinned(const tf::SkinnedMeshRenderer& skin, size_t i, tf::Vector3 rest) {
    std::vector<tf::Matrix4x4> m;
    skin.skin_matrices(m);
    return m[i].multiply_point3x4(rest);
}

tf::GameObject& bone(const tf::SkinnedMeshRenderer& skin, const std::string& name) {
    for (const auto& b : skin.bones)
        if (b && b->name() == name) return *b;
    ADD_FAILURE() << "no bone " << name;
    return *skin.bones.front();
}

TEST_F(CreatureModelTest, EverySpeciesShowsItsSkinnedModelAndHidesItsBoxes) {
    for (int s = 0; s < 14; ++s) {
        SCOPED_TRACE(s);
        tf::GameObject& root = s == 0   ? make(prefabs::anky_prefab())
                               : s == 6 ? make(prefabs::ptera_prefab())
                                        : make(prefabs::dinosaur_prefab(s));
        auto skins = root.get_components_in_children<tf::SkinnedMeshRenderer>();
        ASSERT_EQ(skins.size(), 1u);
        EXPECT_EQ(skins[0]->bones.size(), 19u);
        EXPECT_TRUE(skins[0]->enabled());
        for (tf::MeshRenderer* box : root.get_components_in_children<tf::MeshRenderer>(true))
            EXPECT_FALSE(box->enabled()) << box->game_object().name();
        // At rest the skin is the model as made, only placed: every bone moves a point at its own
        // head to the same place as the Model object does.
        const tf::Matrix4x4 holder = skins[0]->transform().local_to_world();
        for (size_t i = 0; i < skins[0]->bones.size(); ++i) {
            const tf::Vector3 head = skins[0]->bones[i]->transform().position();
            const tf::Vector3 rest = holder.inverse().multiply_point3x4(head);
            const tf::Vector3 at = skinned(*skins[0], i, rest);
            EXPECT_NEAR((at - head).magnitude(), 0.0f, 1e-3f) << skins[0]->bones[i]->name();
        }
    }
}

TEST_F(CreatureModelTest, TheModelStandsOnTheGroundAtTheBoxesHipHeight) {
    // Tyrannosaurus: body length 4, hips at 0.35 of it; the feet reach down to about the ground.
    tf::GameObject& rex = make(prefabs::dinosaur_prefab(8));
    auto* skin = rex.get_component_in_children<tf::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    EXPECT_NEAR(bone(*skin, "Hips").transform().position().y, 1.4f, 1e-3f);
    EXPECT_NEAR(bone(*skin, "Foot.L").transform().position().y, 0.0f, 0.15f);
    EXPECT_GT(bone(*skin, "Head").transform().position().z, 1.0f); // faces +z like the boxes
}

TEST_F(CreatureModelTest, TheAnimatedBoxesCarryTheModelsBones) {
    tf::GameObject& raptor = make(prefabs::dinosaur_prefab(7));
    auto* skin = raptor.get_component_in_children<tf::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    const tf::Vector3 foot_l = bone(*skin, "Foot.L").transform().position();
    const tf::Vector3 foot_r = bone(*skin, "Foot.R").transform().position();
    const tf::Vector3 head = bone(*skin, "Head").transform().position();
    // Swing the +x hind leg forward by hand, as the walk clip does.
    tf::Transform* leg = raptor.transform().find("Skeleton/Body/Leg_BR");
    ASSERT_NE(leg, nullptr);
    leg->set_local_rotation(tf::Quaternion::euler(-40, 0, 0));
    EXPECT_GT((bone(*skin, "Foot.L").transform().position() - foot_l).magnitude(), 0.1f);
    EXPECT_NEAR((bone(*skin, "Foot.R").transform().position() - foot_r).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((bone(*skin, "Head").transform().position() - head).magnitude(), 0.0f, 1e-4f);
    // The head follows the head box, which carries the head collider.
    raptor.transform().find("Skeleton/Body/Neck")->set_local_rotation(tf::Quaternion::euler(50, 0, 0));
    EXPECT_GT((bone(*skin, "Head").transform().position() - head).magnitude(), 0.1f);
}

} // namespace
