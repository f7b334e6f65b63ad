// Scene loads: the switch after the frame, survivors, background loads with held activation.
#include "support/engine_fixture.hpp"

using namespace tf;
using tf::test::EngineTest;

// Checks when scene loads take effect and what survives them. A test asks the SceneManager for a
// load, then calls step() to run the frame that ends with the switch. The registered builders each
// make one root named after their scene, so finding an object by name tells which scene is live.
class SceneManagerTest : public EngineTest {
protected:
    SceneManagerTest() {
        // Order matters: it sets the build indices, Start 0, Menu 1 and Level 2, which tests use.
        // Capturing the pointer by value is fine because it points to a string literal.
        for (const char* name : {"Start", "Menu", "Level"})
            engine->scenes().register_scene(
                name, [name](Scene&) { GameObject::create(std::string(name) + "Root"); }, 0.5f);
    }
    SceneManager& scenes() { return engine->scenes(); }
};

TEST_F(SceneManagerTest, SwitchHappensAfterTheFrameThatAsked) {
    EXPECT_TRUE(scenes().load_scene("Menu"));
    // The request alone changes nothing; the old scene stays active until the frame ends.
    EXPECT_EQ(scenes().active_scene().name(), "");
    EXPECT_EQ(GameObject::find("MenuRoot"), nullptr);
    step();
    EXPECT_EQ(scenes().active_scene().name(), "Menu");
    EXPECT_EQ(scenes().active_scene().build_index(), 1);
    EXPECT_NE(GameObject::find("MenuRoot"), nullptr);
    scenes().load_scene(2);
    step();
    EXPECT_EQ(scenes().active_scene().name(), "Level");
    EXPECT_EQ(GameObject::find("MenuRoot"), nullptr);
}

TEST_F(SceneManagerTest, UnknownScenesAreReportedAndIgnored) {
    // Must exist before the bad requests, since it collects their reports; each refused load adds
    // one.
    tf::test::ExpectBadData expect;
    EXPECT_FALSE(scenes().load_scene("Nowhere"));
    EXPECT_FALSE(scenes().load_scene(7));
    EXPECT_EQ(scenes().load_scene_async(""), nullptr);
    EXPECT_EQ(expect.reports().size(), 3u);
    step();
    EXPECT_EQ(scenes().active_scene().name(), "");
}

TEST_F(SceneManagerTest, SurvivorsKeepTheirStateAcrossLoads) {
    scenes().load_scene("Menu");
    step();
    auto& keeper = GameObject::create("Sound_Manager");
    auto& child = GameObject::create("Music", &keeper.transform());
    // Only the parent is marked; the child survives because it hangs below it.
    GameObject::dont_destroy_on_load(keeper);
    Ref<GameObject> k = &keeper, c = &child;
    scenes().load_scene("Level");
    step();
    scenes().load_scene("Menu");
    step();
    EXPECT_TRUE(k);
    EXPECT_TRUE(c);
    EXPECT_EQ(GameObject::find("Sound_Manager/Music"), &child);
}

TEST_F(SceneManagerTest, ReloadingTheSameSceneBuildsItFresh) {
    scenes().load_scene("Level");
    step();
    // The rebuilt root has the same name, so only a Ref, which turns false once its object is
    // destroyed, can tell old from new.
    Ref<GameObject> first = GameObject::find("LevelRoot");
    scenes().load_scene("Level");
    step();
    EXPECT_FALSE(first);
    EXPECT_NE(GameObject::find("LevelRoot"), nullptr);
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    dt = 0.1; // 0.5 s load: 0.18 of progress a frame
    auto op = scenes().load_scene_async("Level");
    ASSERT_TRUE(op);
    // Set before the first step so the load cannot activate by itself.
    op->allow_scene_activation = false;
    std::vector<float> progress;
    // Five frames of 0.18 reach 0.9; the other three show that progress holds there.
    for (int i = 0; i < 8; ++i) {
        step();
        progress.push_back(op->progress());
    }
    EXPECT_NEAR(progress[0], 0.18f, 1e-5);
    EXPECT_NEAR(progress[1], 0.36f, 1e-5);
    EXPECT_FLOAT_EQ(progress[7], 0.9f);
    EXPECT_FALSE(op->is_done());
    EXPECT_EQ(scenes().active_scene().name(), "");
    op->allow_scene_activation = true;
    step();
    EXPECT_TRUE(op->is_done());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(scenes().active_scene().name(), "Level");
}

TEST_F(SceneManagerTest, LevelTimeRestartsWithEachLoad) {
    // Runs the clock first, so the zero below proves a restart.
    step(5);
    scenes().load_scene("Menu");
    step();
    EXPECT_EQ(engine->time().time_since_level_load(), 0.f);
    step(3);
    EXPECT_NEAR(engine->time().time_since_level_load(), 3 * dt, 1e-6);
}

namespace {
// Leaves a marker behind when it goes, as an effect spawned on death would.
class LeavesMarker : public Component {
    TF_COMPONENT(LeavesMarker, Component)
public:
    // Runs during the scene's teardown, so the new object must not be swept away with the old
    // scene.
    void on_destroy() override { GameObject::create("Marker"); }
};
} // namespace
TF_REGISTER(LeavesMarker) {}

TEST_F(SceneManagerTest, ObjectsMadeWhileASceneGoesBelongToTheNextOne) {
    scenes().load_scene("Menu");
    step();
    GameObject::create("dying").add_component<LeavesMarker>();
    scenes().load_scene("Level");
    step();
    GameObject* marker = GameObject::find("Marker");
    ASSERT_NE(marker, nullptr);
    // The marker was made while "Menu" was going, yet belongs to "Level".
    EXPECT_EQ(marker->scene(), &scenes().active_scene());
    scenes().load_scene("Menu");
    step();
    EXPECT_EQ(GameObject::find("Marker"), nullptr); // went with "Level"
}
