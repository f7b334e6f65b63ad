// The sound registry and the persisted sound settings: stopping everything, first start, the mute
// switch and its knob, the volume texts, and settings that outlive a run.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_manager.hpp"
#include "audio/soundmanager.hpp"
#include "audio/sounds.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/backends/null/null_audio_device.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/tween/tween.hpp"
#include "prefabs/sound_registry_prefab.hpp"
#include "support/engine_fixture.hpp"

namespace {

/// The null device, with a record of which clip each stop() was for.
class RecordingDevice final : public tf::AudioDevice {
public:
    // The engine takes ownership of the device, so the list of stops is shared and the test keeps
    // its own pointer to it.
    explicit RecordingDevice(std::shared_ptr<std::vector<std::string>> stops) : stops_(std::move(stops)) {}

    tf::VoiceId create_voice() override { return inner_.create_voice(); }
    void destroy_voice(tf::VoiceId id) override { inner_.destroy_voice(id); }
    std::size_t voice_count() const override { return inner_.voice_count(); }
    void set_clip(tf::VoiceId id, std::shared_ptr<tf::AudioClip> clip) override { inner_.set_clip(id, clip); }
    std::shared_ptr<tf::AudioClip> clip(tf::VoiceId id) const override { return inner_.clip(id); }
    void play(tf::VoiceId id) override { inner_.play(id); }
    void stop(tf::VoiceId id) override {
        // The clip is looked up before the voice is stopped; a voice without a clip is recorded as
        // "?" so that its stop still counts.
        auto c = inner_.clip(id);
        stops_->push_back(c ? c->name() : "?");
        inner_.stop(id);
    }
    void pause(tf::VoiceId id) override { inner_.pause(id); }
    bool is_playing(tf::VoiceId id) const override { return inner_.is_playing(id); }
    bool is_paused(tf::VoiceId id) const override { return inner_.is_paused(id); }
    double playback_time(tf::VoiceId id) const override { return inner_.playback_time(id); }
    void set_time(tf::VoiceId id, double s) override { inner_.set_time(id, s); }
    void set_volume(tf::VoiceId id, float v) override { inner_.set_volume(id, v); }
    float volume(tf::VoiceId id) const override { return inner_.volume(id); }
    void set_pitch(tf::VoiceId id, float p) override { inner_.set_pitch(id, p); }
    float pitch(tf::VoiceId id) const override { return inner_.pitch(id); }
    void set_loop(tf::VoiceId id, bool on) override { inner_.set_loop(id, on); }
    bool loop(tf::VoiceId id) const override { return inner_.loop(id); }
    void set_listener_volume(float v) override { inner_.set_listener_volume(v); }
    float listener_volume() const override { return inner_.listener_volume(); }
    void update(double dt) override { inner_.update(dt); }
    // Time is kept by the inner null device and nothing is heard, so the wrapper reports itself as
    // null too.
    bool is_null() const override { return true; }
    std::string name() const override { return "recording"; }

private:
    tf::NullAudioDevice inner_;
    std::shared_ptr<std::vector<std::string>> stops_; // outlives the test body: teardown stops too
};

/// A save store whose committed contents outlive the engine, as the device's storage does.
using Disk = std::map<std::string, tf::PrefValue>;
class DiskStore final : public tf::PrefStore {
public:
    // The order is fixed by the language: the base class is initialised before disk_, so *disk is
    // read before std::move empties the pointer.
    explicit DiskStore(std::shared_ptr<Disk> disk) : PrefStore(entries(*disk)), disk_(std::move(disk)) {}

protected:
    // Changed keys are merged into the shared map and the others stay as they were. Returning true
    // reports the batch as stored; the error text is not used.
    bool write_batch(std::span<const tf::PrefEntry> changes, std::string&) override {
        for (const auto& [key, value] : changes)
            (*disk_)[key] = value;
        return true;
    }

private:
    static std::vector<tf::PrefEntry> entries(const Disk& d) { return {d.begin(), d.end()}; }
    std::shared_ptr<Disk> disk_;
};

class SoundSettingsTest : public tf::test::EngineTest {
protected:
    /// Loads a scene named `scene` holding the registry and the settings, and lets them start.
    void enter(const std::string& scene) {
        load(scene, [](tf::Scene&) { prefabs::build_persistent_sound_objects(); });
        // The static pointers behind settings() and registry() are dereferenced unchecked, so
        // tests call enter() before they use either of them.
        step();
    }
    SoundManager& settings() { return *SoundManager::myScript; }
    Sound_Manager& registry() { return *Sound_Manager::_instance; }
    tf::GameObject& knob() { return settings().TargetImage->game_object(); }
    float knob_x() { return knob().transform().local_position().x; }
};

TEST_F(SoundSettingsTest, StopAllStopsTheTwentyTwoSourcesInOrderAndSparesTheClick) {
    auto stops = std::make_shared<std::vector<std::string>>();
    // The fixture's engine is destroyed before the new one is made, so two never exist at once.
    // The scene is entered only afterwards, which gives its sources voices on the recording
    // device.
    engine.reset(); // a fresh engine whose sound goes to the recording device
    tf::EngineBackends backends = tf::test::headless_backends();
    backends.audio_device = std::make_unique<RecordingDevice>(stops);
    engine = std::make_unique<tf::Engine>(std::move(backends));
    enter("Menu");
    tf::GameObject& root = registry().game_object();
    // 23 children are the 22 sources listed below and Sound_Button, which must be spared.
    ASSERT_EQ(root.transform().child_count(), 23);
    // Every source is started first; otherwise a source found silent at the end would prove
    // nothing.
    for (tf::Transform* child : root.transform().children())
        child->game_object().get_component<tf::AudioSource>()->Play();

    // Drops stops recorded while the scene was starting, so that the list holds only those made by
    // Stop_AllSounds.
    stops->clear();
    registry().Stop_AllSounds();

    // The order is compared as well as the names, so reordering the stops in the registry fails
    // here.
    const std::vector<std::string> expected = {"Sound_Menu",        "Sound_LevelSel",
                                               "Sound_LeveFail",    "Sound_Levelcomplete",
                                               "Sound_Forest",      "Sound_Desert",
                                               "Sound_GunUpgrade",  "Sound_BeforeFire",
                                               "Sound_AfterFire",   "Sound_Win",
                                               "Sound_DinoAttack",  "Sound_DinoWalkGrass",
                                               "Sound_DinoWalkMud", "Sound_VehicleMovement",
                                               "Sound_Brake",       "Sound_Carnotaurus",
                                               "Sound_Para",        "Sound_Steg",
                                               "Sound_Tric",        "Sound_tirano",
                                               "Sound_Zoom",        "Sound_DinoHurt"};
    EXPECT_EQ(*stops, expected);
    for (tf::Transform* child : root.transform().children()) {
        auto* source = child->game_object().get_component<tf::AudioSource>();
        // One comparison covers both sides: Sound_Button must still play and every other child
        // must not.
        EXPECT_EQ(source->isPlaying(), child->game_object().name() == "Sound_Button")
            << child->game_object().name();
    }
    // The click plays to its end.
    step();
    // One frame is about 0.017 s and the click lasts 0.06 s, so it is still under way.
    EXPECT_TRUE(registry().Sound_Button->isPlaying());
}

TEST_F(SoundSettingsTest, FirstStartIsSoundOnAtFullVolume) {
    // A volume other than 1 is set beforehand, so the 1 at the end must have been applied by the
    // start.
    tf::AudioListener::set_volume(0.3f);
    enter("Menu");
    run_for(0.25);
    tf::PrefStore& prefs = engine->prefs();
    // The fallback of -1 is no valid setting, so it would reveal a key that was never written.
    EXPECT_EQ(prefs.get_int("MuteStateC", -1), 1);
    EXPECT_EQ(prefs.get_float("MusicValueD", -1), 1.0f);
    EXPECT_EQ(prefs.get_float("SoundValueE", -1), 1.0f);
    // Despite its name, 1 goes with full volume and 0 with silence, the same values as are stored
    // under MuteStateC.
    EXPECT_EQ(settings().Is_Mute, 1);
    EXPECT_EQ(settings().Slider_Music->value(), 1.0f);
    EXPECT_EQ(settings().Slider_Sound->value(), 1.0f);
    EXPECT_NEAR(knob_x(), 28.1f, 1e-4);
    EXPECT_EQ(tf::AudioListener::volume(), 1.0f);
    EXPECT_EQ(settings().Text_MusicVol->text, "100%");
    EXPECT_EQ(settings().Text_SoundVol->text, "100%");
}

TEST_F(SoundSettingsTest, SwitchingOffInTheMenuSlidesTheKnobAndSilences) {
    enter("Menu");
    // Lets the knob's opening move finish, so the timing below starts from rest at 28.1.
    run_for(0.25);
    settings().SwitchBtn();
    // Volume and stored state change within the call, before a frame has run; only the knob takes
    // time.
    EXPECT_EQ(tf::AudioListener::volume(), 0.0f);
    EXPECT_EQ(settings().Is_Mute, 0);
    EXPECT_EQ(engine->prefs().get_int("MuteStateC", -1), 0);

    // Half way (0.1 s of 0.2) ease-out-sine has covered sin(pi/4) of the way from 28.1 to -28.1.
    step(6);
    // Six frames at 1/60 s are 0.1 s, and 28.1 - 56.2 × 0.7071 is about -11.64. A linear slide
    // would be at 0 here, so the easing itself is tested.
    EXPECT_NEAR(knob_x(), 28.1f - 56.2f * 0.70710678f, 0.01f);
    step(6);
    EXPECT_NEAR(knob_x(), -28.1f, 1e-4);
    EXPECT_NEAR(knob().transform().local_position().y, 3.0f, 1e-4);

    settings().SwitchBtn();
    EXPECT_EQ(tf::AudioListener::volume(), 1.0f);
    EXPECT_EQ(engine->prefs().get_int("MuteStateC", -1), 1);
    run_for(0.2);
    EXPECT_NEAR(knob_x(), 28.1f, 1e-4);
}

TEST_F(SoundSettingsTest, OutsideTheMenuTheKnobIsPlacedAtOnce) {
    // A scene not named Menu selects the other branch, where the knob is set without a slide.
    enter("1_Forest_Theme");
    run_for(0.25);
    settings().SwitchBtn();
    // No move may be running on the knob, and no frame is run before the position is read, so it
    // must have been set within the call.
    EXPECT_EQ(tf::tween::count(knob(), tf::TweenKind::Move), 0);
    const tf::Vector3 p = knob().transform().local_position();
    EXPECT_NEAR(p.x, -28.1f, 1e-4);
    EXPECT_NEAR(p.y, 3.0f, 1e-4);
    EXPECT_NEAR(p.z, 0.0f, 1e-4);
    EXPECT_EQ(tf::AudioListener::volume(), 0.0f);
    settings().SwitchBtn();
    EXPECT_NEAR(knob().transform().local_position().x, 28.1f, 1e-4);
    EXPECT_EQ(tf::AudioListener::volume(), 1.0f);
}

TEST_F(SoundSettingsTest, VolumeTextsRoundHalvesToEven) {
    enter("Menu");
    struct Case {
        float value;
        const char* text;
    };
    // 0.125, 0.375 and 0.625 are exact in binary, so times 100 they are true halves: 12.5 goes
    // down to 12, 37.5 up to 38 and 62.5 down to 62. Rounding halves up would give 13 and 63.
    const Case cases[] = {{0.125f, "12%"}, {0.375f, "38%"}, {0.625f, "62%"},
                          {0.0f, "0%"},    {0.994f, "99%"}, {0.996f, "100%"}};
    for (const Case& c : cases) {
        settings().Slider_Sound->set_value(c.value);
        settings().Slider_Music->set_value(c.value);
        // The texts are read after a frame, which gives them time to follow the sliders.
        step();
        EXPECT_EQ(settings().Text_SoundVol->text, c.text) << c.value;
        EXPECT_EQ(settings().Text_MusicVol->text, c.text) << c.value;
    }
}

TEST_F(SoundSettingsTest, SettingsSurviveARestart) {
    // The map is held by the test, so it survives the engine and plays the part of storage between
    // two runs.
    auto disk = std::make_shared<Disk>();
    // The store has to be replaced before the scene is entered, because the settings read it when
    // they start.
    engine->set_prefs(std::make_unique<DiskStore>(disk));
    enter("Menu");
    settings().SwitchBtn();
    settings().Slider_Music->set_value(0.5f);
    settings().Slider_Sound->set_value(0.25f);
    step();
    // Slider values reach the map when the engine is destroyed, so this must come before the
    // second engine is built.
    engine.reset(); // quitting stores the slider values

    engine = std::make_unique<tf::Engine>(tf::test::headless_backends());
    engine->set_prefs(std::make_unique<DiskStore>(disk));
    // Set to full, so that the silence checked below can only come from the stored state.
    tf::AudioListener::set_volume(1);
    enter("Menu");
    run_for(0.25);
    EXPECT_EQ(settings().Is_Mute, 0);
    EXPECT_EQ(tf::AudioListener::volume(), 0.0f);
    EXPECT_NEAR(knob_x(), -28.1f, 1e-4);
    EXPECT_EQ(settings().Slider_Music->value(), 0.5f);
    EXPECT_EQ(settings().Slider_Sound->value(), 0.25f);
    EXPECT_EQ(settings().Text_MusicVol->text, "50%");
    EXPECT_EQ(settings().Text_SoundVol->text, "25%");

    // The sliders reach the sources: the menu music and the click scale their authored volumes,
    // the result jingles take the music value as it is.
    Sounds& sounds = *Sounds::myScript;
    // With an authored volume of 0 the products below would be 0 at any slider value and would
    // test nothing.
    ASSERT_GT(sounds.Vol_Menu, 0.0f);
    ASSERT_GT(sounds.Vol_Button, 0.0f);
    // The music slider is at 0.5 and the sound slider at 0.25; the two differ so that a source
    // tied to the wrong slider shows up.
    EXPECT_NEAR(registry().Sound_Menu->volume(), sounds.Vol_Menu * 0.5f, 1e-6);
    EXPECT_NEAR(registry().Sound_Levelcomplete->volume(), 0.5f, 1e-6);
    EXPECT_NEAR(registry().Sound_LeveFail->volume(), 0.5f, 1e-6);
    EXPECT_NEAR(registry().Sound_Button->volume(), sounds.Vol_Button * 0.25f, 1e-6);
}

TEST_F(SoundSettingsTest, RegistryAndSettingsSurviveSceneChanges) {
    enter("Menu");
    tf::Ref<Sound_Manager> before = Sound_Manager::_instance;
    tf::Ref<SoundManager> settings_before = SoundManager::myScript;
    // The new scene does not build the sound objects, so whatever is found afterwards was carried
    // over from the menu.
    load("Gun_Selection", [](tf::Scene&) { tf::GameObject::create("GunRoot"); });
    step();
    EXPECT_TRUE(before);
    EXPECT_TRUE(settings_before);
    // Being alive is not enough: the registry must also be the same object, not a second one that
    // took its place.
    EXPECT_EQ(Sound_Manager::_instance.get(), before.get());
    EXPECT_TRUE(settings_before->Slider_Music);
}

TEST_F(SoundSettingsTest, SoundsPlaysByPathAndStopsTheMusic) {
    enter("Menu");
    Sounds& sounds = *Sounds::myScript;
    sounds.PlaySound("Sound_Manager/Sound_Win");
    EXPECT_TRUE(registry().Sound_Win->isPlaying());
    // These three are started so that the stop has something to act on. Sound_Win plays on
    // afterwards, so StopAllSounds here reaches less than the registry's Stop_AllSounds.
    registry().Sound_Menu->Play();
    registry().Sound_Levelcomplete->Play();
    registry().Sound_LeveFail->Play();
    sounds.StopAllSounds();
    EXPECT_FALSE(registry().Sound_Menu->isPlaying());
    EXPECT_FALSE(registry().Sound_Levelcomplete->isPlaying());
    EXPECT_FALSE(registry().Sound_LeveFail->isPlaying());
    EXPECT_TRUE(registry().Sound_Win->isPlaying());

    // Must be in place before the call with the bad path, since it collects the reports made while
    // it exists; the report has to name the path.
    tf::test::ExpectBadData bad;
    sounds.PlaySound("Nowhere/Nothing");
    EXPECT_TRUE(bad.any_contains("Nowhere/Nothing"));
}

// A headless run only keeps time for its sources: starting the game, playing every sound of the
// registry and letting it run out opens no sound file and makes no samples, and each source plays
// exactly its clip's length, which comes from the sound index alone.
TEST_F(SoundSettingsTest, HeadlessPlayMakesNoSamplesAndKeepsTheClipLengths) {
    engine->add_system(std::make_unique<tf::AudioEngine>(std::make_unique<tf::NullAudioDevice>()));
    // The count is kept for the whole process and may not be zero here, so the test compares it
    // with this starting value.
    const std::uint64_t before = tf::AudioClip::rendered_count();
    enter("Menu");
    // Seconds each sound is made to last by tools/synth_sounds.py.
    const std::map<std::string, double> seconds = {
        {"Sound_Menu", 16 * 0.5},
        {"Sound_LevelSel", 32 * 0.25},
        {"Sound_LeveFail", 1.6},
        {"Sound_Levelcomplete", 1.6},
        {"Sound_Win", 1.2},
        {"Sound_GunUpgrade", 0.3},
        {"Sound_Button", 0.06},
        {"Sound_Forest", 6.0},
        {"Sound_BeforeFire", 0.4},
        {"Sound_AfterFire", 0.9},
        {"Sound_DinoAttack", 1.5},
        {"Sound_DinoWalkGrass", 0.6},
        {"Sound_VehicleMovement", 2.0},
        {"Sound_Brake", 0.8},
        {"Sound_Zoom", 0.2},
        {"Sound_tirano", 1.8},
    };
    // Lengths are checked before anything plays, since the timings further down rest on them.
    for (const auto& [name, length] : seconds) {
        SCOPED_TRACE(name);
        auto* source = tf::object_by_path("Sound_Manager/" + name)->get_component<tf::AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->clip()->name(), name);
        EXPECT_NEAR(source->clip()->length(), length, 1.0 / 22050);
    }
    for (tf::Transform* child : registry().game_object().transform().children())
        child->game_object().get_component<tf::AudioSource>()->Play();
    // 0.85 s lies between the 0.8 s of Sound_Brake and the 0.9 s of Sound_AfterFire, so one has
    // ended and the other has not.
    run_for(0.85);
    EXPECT_FALSE(registry().Sound_Brake->isPlaying());
    EXPECT_TRUE(registry().Sound_AfterFire->isPlaying());
    EXPECT_TRUE(registry().Sound_DinoAttack->isPlaying());
    // 1.55 s in total, just past the 1.5 s of Sound_DinoAttack.
    run_for(0.7);
    EXPECT_FALSE(registry().Sound_AfterFire->isPlaying());
    EXPECT_FALSE(registry().Sound_DinoAttack->isPlaying());
    // 8.55 s in total, past the 8 s of the menu music, so it can still be playing only because it
    // loops.
    run_for(7.0);
    EXPECT_TRUE(registry().Sound_Menu->isPlaying()) << "music loops";
    EXPECT_FALSE(registry().Sound_Win->isPlaying());
    // The clips were found, measured and played, yet no samples were made along the way.
    EXPECT_EQ(tf::AudioClip::rendered_count(), before);
}

} // namespace
