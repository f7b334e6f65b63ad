// The species models over the creatures' box skeletons: the skin shows, the boxes do not, and the
// clips' bones carry the model's bones. The safari vehicles wear their model, and the generated
// pictures that the screens load by name are all there at their sizes.
#include <filesystem>
#include <string>
#include <vector>

#include "creatures/dinos_controller.hpp"
#include "creatures/vehicle_movent.hpp"
#include "engine/backends/sdl_gl/sdl_image_codec.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/model.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/game_object.hpp"
#include "prefabs/creature_prefabs.hpp"
#include "prefabs/ride_prefabs.hpp"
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

TEST_F(CreatureModelTest, AShotAtTheVisibleHeadOrTrunkMeetsThatCollider) {
    // Species with a head collider, their tag prefixes (the Dimetrodon has none) and where the
    // head's sphere sits.
    constexpr const char* kHead = "Skeleton/Body/Neck/Head";
    struct Case {
        const tf::Prefab* prefab;
        const char* prefix;
        const char* head;
    };
    const Case cases[] = {
        {&prefabs::anky_prefab(), "Anky",
         "Anky/root/spine0/spine1/spine2/spine3/spine4/neck0/neck1/neck2/neck3/head/Anky_Head"},
        {&prefabs::dinosaur_prefab(1), "Brach", kHead},
        {&prefabs::dinosaur_prefab(2), "Comp", kHead},
        {&prefabs::dinosaur_prefab(3), "Dilo", kHead},
        {&prefabs::dinosaur_prefab(5), "Ovi", kHead},
        {&prefabs::dinosaur_prefab(7), "Rap", kHead},
        {&prefabs::dinosaur_prefab(8), "Rex", kHead},
        {&prefabs::dinosaur_prefab(9), "Spino", kHead},
        {&prefabs::dinosaur_prefab(10), "Steg", kHead},
        {&prefabs::dinosaur_prefab(11), "Tric", kHead},
        {&prefabs::dinosaur_prefab(12), "Para", kHead},
        {&prefabs::dinosaur_prefab(13), "Carnotaurus", kHead}};
    for (const auto& [prefab, prefix, head_path] : cases) {
        SCOPED_TRACE(prefix);
        tf::GameObject& dino = make(*prefab);
        auto* skin = dino.get_component_in_children<tf::SkinnedMeshRenderer>();
        ASSERT_NE(skin, nullptr);
        // Inside the skull: below and ahead of the head bone, along the jaw.
        auto skull = [&] {
            const tf::Vector3 head = bone(*skin, "Head").transform().position();
            return head + (bone(*skin, "Jaw").transform().position() - head) * 2.0f;
        };
        // The trunk: the middle of the back, between the hips and the chest.
        const tf::Vector3 trunk =
            (bone(*skin, "Spine").transform().position() + bone(*skin, "Hips").transform().position()) * 0.5f;
        // Standing as made, a shot from the side at either part meets that part's collider first.
        for (const auto& [at, zone] : {std::pair{skull(), "_Head"}, std::pair{trunk, "_Body"}}) {
            auto hit = tf::Physics::raycast(at + tf::Vector3{30, 0, 0}, {-1, 0, 0}, 60);
            ASSERT_TRUE(hit) << zone;
            EXPECT_EQ(hit->game_object()->tag(), std::string(prefix) + zone);
        }
        // Mid-way through the eating clip, neck bent down: the head collider went with the skull.
        {
            run_for(1.0f);
            tf::Transform* head_box = dino.transform().find(head_path);
            ASSERT_NE(head_box, nullptr);
            auto* sphere = head_box->game_object().get_component<tf::SphereCollider>();
            ASSERT_NE(sphere, nullptr);
            const tf::Vector3 centre = head_box->transform_point(sphere->center());
            EXPECT_LT((centre - skull()).magnitude(), sphere->radius());
            // With the neck at its lowest the top half of the skull stays above the grass, so an
            // eating dinosaur can still be shot in the head.
            EXPECT_GE(centre.y - dino.transform().position().y, sphere->radius() * 0.5f);
        }
        tf::GameObject::destroy(dino);
        step(1);
    }
}

TEST_F(CreatureModelTest, TheSafariVehiclesWearTheVehicleModelOnWheelsThatTurnInPlace) {
    for (const tf::Prefab* p : {&prefabs::jeep_prefab(), &prefabs::safari_vehicle_prefab()}) {
        SCOPED_TRACE(p->name);
        tf::GameObject& car = make(*p);
        tf::Transform* chassis = car.transform().find("Chassis");
        ASSERT_NE(chassis, nullptr);
        auto* body = chassis->game_object().get_component<tf::MeshRenderer>();
        ASSERT_NE(body, nullptr);
        ASSERT_TRUE(body->mesh);
        EXPECT_GT(body->mesh->triangle_count(), 12u) << "still the stand-in box";
        // The body stands on its wheels: from the ground to above a seated hunter's eyes.
        EXPECT_NEAR(body->mesh->bounds.min().y, 0.35f, 0.05f);
        EXPECT_GT(body->mesh->bounds.max().y, 2.2f);

        const char* names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_BL", "Wheel_BR"};
        const tf::Vector3 at[4] = {
            {-0.95f, 0.4f, 1.3f}, {0.95f, 0.4f, 1.3f}, {-0.95f, 0.4f, -1.3f}, {0.95f, 0.4f, -1.3f}};
        tf::MeshRef first;
        for (int i = 0; i < 4; ++i) {
            tf::Transform* wheel = car.transform().find(names[i]);
            ASSERT_NE(wheel, nullptr) << names[i];
            EXPECT_NEAR((wheel->local_position() - at[i]).magnitude(), 0.0f, 1e-4f) << names[i];
            auto* r = wheel->game_object().get_component<tf::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            ASSERT_TRUE(r->mesh);
            if (!first) first = r->mesh;
            EXPECT_EQ(r->mesh, first) << "the four wheels share one mesh, so they draw as one batch";
            // The rides turn a wheel about its own x: its tyre must be round about that axle and
            // touch the ground (the axle's height is the tyre's radius).
            const tf::Bounds b = r->mesh->bounds;
            EXPECT_NEAR(b.center.y, 0.0f, 1e-3f);
            EXPECT_NEAR(b.center.z, 0.0f, 1e-3f);
            EXPECT_NEAR(b.extents.y, b.extents.z, 0.02f);
            EXPECT_NEAR(b.extents.y, 0.4f, 0.02f);
        }
    }
}

// Every picture the screens load by name (content/pictures/<dir>/<Name>.png), at the size it is
// drawn for; a missing one would show as a plain coloured rectangle.
TEST(GeneratedPictures, EveryNamedPictureIsThereAtItsSize) {
    struct Group {
        const char* dir;
        std::vector<std::string> names;
        int width, height;
    };
    std::vector<std::string> days, guns;
    for (int i = 1; i <= 8; ++i)
        days.push_back("Day_" + std::to_string(i));
    for (int i = 1; i <= 10; ++i)
        guns.push_back("Gun_" + std::to_string(i));
    const std::vector<Group> groups = {
        {"flags",
         {"English", "French", "German", "Spanish", "Italian", "Portuguese", "Japanese", "Korean", "Russian",
          "Turkish", "Thailand", "SaudiArabia"},
         256,
         160},
        {"days", days, 256, 320},
        {"portraits",
         {"Ankylosaurus", "Brachiosaurus", "Compsognathus", "Dilophosaurus", "Dimetrodon", "Oviraptor",
          "Pterosaur", "Raptor", "Tyrannosaurus", "Spinosaurus", "Stegosaurus", "Triceratops",
          "Parasaurolophus", "Carnotaurus"},
         256,
         256},
        {"guns", guns, 512, 192},
        {"ui",
         {"Lock", "Coin", "Video", "Sound_On", "Sound_Off", "Music", "Star", "Back", "Home", "Settings",
          "Store", "Crosshair"},
         128,
         128},
        {"ui", {"FailScratch", "Minimap_Frame"}, 256, 256},
    };
    const std::filesystem::path root = std::filesystem::path(TF_SOURCE_DIR) / "content" / "pictures";
    for (const Group& g : groups)
        for (const std::string& name : g.names) {
            SCOPED_TRACE(std::string(g.dir) + "/" + name);
            auto picture = tf::load_texture(tf::SdlImageCodec{}, root / g.dir / (name + ".png"));
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->width(), g.width);
            EXPECT_EQ(picture->height(), g.height);
        }
    // A portrait is the model seen from the side: every species model has one.
    for (const Group& g : groups) {
        if (std::string(g.dir) != "portraits") continue;
        for (const std::string& name : g.names) {
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(TF_SOURCE_DIR) / "content" /
                                                         "models" / (name + ".tfm")))
                << name;
        }
    }
}

} // namespace
