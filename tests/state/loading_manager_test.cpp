// The loading screen: the 2 s minimum, whole percentages on the bar, retries that rebuild the
// level, requests that can never load, and the sounds it silences.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/sound_manager.hpp"
#include "engine/audio/audio_synth.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/scene_manager.hpp"
#include "prefabs/sound_registry_prefab.hpp"
#include "scenes/loading_scene.hpp"
#include "state/dummy_loading.hpp"
#include "state/level_manager.hpp"
#include "state/loading_manager.hpp"
#include "state/scene_requests.hpp"
#include "support/engine_fixture.hpp"

namespace {

class LoadingTest : public tf::test::EngineTest {
protected:
    LoadingTest() {
        // Run-wide state as a run begins.
        LoadingManager::SceneName.clear();
        DummyLoading::Is_1stTime = false;
        // A binary fraction keeps game time and load progress exact.
        dt = 1.0 / 64;
        tf::SceneManager& s = engine->scenes();
        s.register_scene("Menu", [](tf::Scene&) { tf::GameObject::create("MenuRoot"); });
        s.register_scene("Loading", scenes::build_loading_scene);
        level_load_seconds(0.4f);
        s.load_scene("Menu");
        step();
    }

    /// (Re)registers the level scene with the real seconds its background load takes.
    void level_load_seconds(float seconds) {
        engine->scenes().register_scene(
            "Level", [](tf::Scene&) { tf::GameObject::create("LevelRoot").add_component<LevelManager>(); },
            seconds);
    }
    std::string scene() { return engine->scenes().active_scene().name(); }
    /// Steps until the active scene is `name`; the game time that took, or -1 past `limit`.
    double time_until_scene(const std::string& name, double limit = 10) {
        double t = 0;
        while (scene() != name) {
            if (t > limit) return -1;
            step();
            t += dt;
        }
        return t;
    }
};

TEST_F(LoadingTest, ARequestSetsTheNameAndSwitchesToLoadingAfterTheFrame) {
    request_scene_via_loading("Level");
    EXPECT_EQ(LoadingManager::SceneName, "Level");
    EXPECT_EQ(scene(), "Menu");
    step();
    EXPECT_EQ(scene(), "Loading");
}

TEST_F(LoadingTest, AnInstantLoadStillShowsTheScreenForTwoSeconds) {
    level_load_seconds(0);
    request_scene_via_loading("Level");
    step();
    ASSERT_EQ(scene(), "Loading");
    const double shown = time_until_scene("Level");
    EXPECT_GE(shown, 2.0);
    EXPECT_LE(shown, 2.0 + 4 * dt);
}

TEST_F(LoadingTest, PercentagesAreWholeAndTheBarFollowsThem) {
    // 0.9 s to reach 0.9: progress rises by exactly 1/64 a frame.
    level_load_seconds(0.9f);
    request_scene_via_loading("Level");
    step();
    ASSERT_EQ(scene(), "Loading");
    tf::Text* bar_text =
        tf::GameObject::find("Canvas_Loading/ProgressBar/LoadingPer")->get_component<tf::Text>();
    tf::Image* bar_fill =
        tf::GameObject::find("Canvas_Loading/ProgressBar/LoadingBar")->get_component<tf::Image>();
    EXPECT_EQ(tf::GameObject::find("Canvas_Loading/Text_Loading")->get_component<tf::Text>()->text,
              "Loading ");

    std::vector<int> shown;
    std::vector<std::string> texts;
    for (int frame = 0; frame < 400 && scene() == "Loading"; ++frame) {
        const int percent = static_cast<int>(LoadingManager::myScript->LoadingPer);
        if (shown.empty() || shown.back() != percent) shown.push_back(percent);
        const std::string& text = bar_text->text;
        if (texts.empty() || texts.back() != text) {
            texts.push_back(text);
            const int on_bar = std::stoi(text.substr(8));
            EXPECT_FLOAT_EQ(bar_fill->fill_amount(), on_bar / 100.0f) << text;
        }
        step();
    }
    ASSERT_EQ(scene(), "Level");

    // After k frames of loading the progress is k/64; the screen shows it truncated and stops
    // updating at the first value of 0.85 or more (k = 55).
    std::vector<int> expected = {0};
    for (int k = 1; k <= 55; ++k)
        if (100 * k / 64 != expected.back()) expected.push_back(100 * k / 64);
    EXPECT_EQ(shown, expected);
    std::vector<std::string> expected_texts;
    for (int p : expected)
        expected_texts.push_back("Loading " + std::to_string(p) + "%");
    EXPECT_EQ(texts, expected_texts);
}

TEST_F(LoadingTest, RetryRebuildsTheLevelAndTheNameStaysForTheNextEntry) {
    request_scene_via_loading("Level");
    ASSERT_GT(time_until_scene("Level"), 0);
    tf::Ref<tf::GameObject> first = tf::GameObject::find("LevelRoot");
    tf::Ref<LevelManager> first_manager = LevelManager::myScript;
    ASSERT_TRUE(first);

    request_scene_via_loading("Level");
    ASSERT_GT(time_until_scene("Loading"), 0);
    ASSERT_GT(time_until_scene("Level"), 0);
    EXPECT_FALSE(first);
    EXPECT_FALSE(first_manager);
    tf::GameObject* second = tf::GameObject::find("LevelRoot");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LevelManager::myScript.get(), second->get_component<LevelManager>());

    // Nobody cleared the name: entering the loading screen again loads the level again.
    EXPECT_EQ(LoadingManager::SceneName, "Level");
    engine->scenes().load_scene("Loading");
    ASSERT_GT(time_until_scene("Loading"), 0);
    EXPECT_GT(time_until_scene("Level"), 0);
}

TEST_F(LoadingTest, ANameThatCannotLoadIsReportedAndTheMenuFollows) {
    for (const char* name : {"", "Nowhere", "Loading"}) {
        tf::test::ExpectBadData bad;
        request_scene_via_loading(name);
        ASSERT_GT(time_until_scene("Loading"), 0) << name;
        const double waited = time_until_scene("Menu");
        EXPECT_GE(waited, 2.0) << name;
        EXPECT_LE(waited, 2.0 + 4 * dt) << name;
        EXPECT_TRUE(bad.any_contains("\"" + std::string(name) + "\"")) << name;
        EXPECT_EQ(LoadingManager::SceneName, name);
    }
}

TEST_F(LoadingTest, EnteringTheScreenStopsTheSoundsButNotTheClick) {
    prefabs::build_persistent_sound_objects();
    step();
    Sound_Manager& sounds = *Sound_Manager::_instance;
    // A click long enough to outlast the frames below.
    sounds.Sound_Button->set_clip(tf::synth_tone("long click", 440, 1.0f, 8000));
    sounds.Sound_Menu->Play();
    sounds.Sound_Button->Play();
    request_scene_via_loading("Level");
    step(2);
    ASSERT_EQ(scene(), "Loading");
    EXPECT_FALSE(sounds.Sound_Menu->isPlaying());
    EXPECT_TRUE(sounds.Sound_Button->isPlaying());
}

TEST_F(LoadingTest, TheFirstLoadingScreenOfARunShowsTheSplash) {
    request_scene_via_loading("Level");
    step(2);
    ASSERT_EQ(scene(), "Loading");
    EXPECT_TRUE(tf::GameObject::find("Canvas_Loading/BGSplash"));
    EXPECT_FALSE(tf::GameObject::find("Canvas_Loading/BG"));
    EXPECT_EQ(engine->prefs().get_string("Game1stTime1"), "true");
    ASSERT_GT(time_until_scene("Level"), 0);

    request_scene_via_loading("Menu");
    step(2);
    ASSERT_EQ(scene(), "Loading");
    EXPECT_FALSE(tf::GameObject::find("Canvas_Loading/BGSplash"));
    EXPECT_TRUE(tf::GameObject::find("Canvas_Loading/BG"));
}

} // namespace
