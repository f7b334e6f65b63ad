// Positional sound: each frame the ears go to the active main camera and every positional voice to
// its object, as a device that places sounds is told (a recording device over the silent one).
#include "support/engine_fixture.hpp"

#include <map>

#include "engine/audio/audio_engine.hpp"
#include "engine/audio/audio_synth.hpp"
#include "engine/backends/null/null_audio_device.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"

using namespace tf;

namespace {

/// The silent device's clocks, plus a record of where it was told things are.
class PlacingDevice final : public AudioDevice {
public:
    // The pose from the latest set_listener_pose call; earlier ones are overwritten.
    struct Ears {
        Vector3 position, forward, up;
    };
    Ears ears{};
    int ears_told = 0;
    // Last position told for each voice. Nothing removes entries, so a voice that is no longer
    // positional keeps its last one here.
    std::map<VoiceId, Vector3> positions;
    // Minimum distance of each voice that is positional now. Entries go when positioning is
    // switched off, so this map, and not positions, tells whether a voice is being placed.
    std::map<VoiceId, float> near;

    // Voice ids come from the inner device, and the maps above use the same ids as keys. Clips,
    // clocks and volumes are passed straight through so that playback behaves as on the silent
    // device.
    VoiceId create_voice() override { return inner.create_voice(); }
    void destroy_voice(VoiceId id) override { inner.destroy_voice(id); }
    std::size_t voice_count() const override { return inner.voice_count(); }
    void set_clip(VoiceId id, std::shared_ptr<AudioClip> c) override { inner.set_clip(id, std::move(c)); }
    std::shared_ptr<AudioClip> clip(VoiceId id) const override { return inner.clip(id); }
    void play(VoiceId id) override { inner.play(id); }
    void stop(VoiceId id) override { inner.stop(id); }
    void pause(VoiceId id) override { inner.pause(id); }
    bool is_playing(VoiceId id) const override { return inner.is_playing(id); }
    bool is_paused(VoiceId id) const override { return inner.is_paused(id); }
    double playback_time(VoiceId id) const override { return inner.playback_time(id); }
    void set_time(VoiceId id, double s) override { inner.set_time(id, s); }
    void set_volume(VoiceId id, float v) override { inner.set_volume(id, v); }
    float volume(VoiceId id) const override { return inner.volume(id); }
    void set_pitch(VoiceId id, float p) override { inner.set_pitch(id, p); }
    float pitch(VoiceId id) const override { return inner.pitch(id); }
    void set_loop(VoiceId id, bool l) override { inner.set_loop(id, l); }
    bool loop(VoiceId id) const override { return inner.loop(id); }
    // Recorded here and not passed on to the inner device. The maximum distance is not kept.
    void set_spatial(VoiceId id, bool on, float min_distance, float) override {
        if (on)
            near[id] = min_distance;
        else
            near.erase(id);
    }
    void set_position(VoiceId id, Vector3 p) override { positions[id] = p; }
    void set_listener_pose(Vector3 p, Vector3 f, Vector3 u) override {
        ears = {p, f, u};
        ++ears_told;
    }
    void set_listener_volume(float v) override { inner.set_listener_volume(v); }
    float listener_volume() const override { return inner.listener_volume(); }
    void update(double dt) override { inner.update(dt); }
    // Presents itself as a real device even though its playback comes from the silent one.
    bool is_null() const override { return false; }
    std::string name() const override { return "placing"; }

    NullAudioDevice inner;
};

// The usual headless set with only the audio device replaced. It has to be in place before the
// engine is built, as the engine takes the backends in its constructor.
EngineBackends placing_backends() {
    EngineBackends b = test::headless_backends();
    b.audio_device = std::make_unique<PlacingDevice>();
    return b;
}

class SpatialTest : public test::EngineTest {
protected:
    // The base class must come first: it builds the engine that the device is then fetched from.
    // The cast gives null if the engine runs on any other device type.
    SpatialTest()
        : EngineTest(placing_backends()),
          device(dynamic_cast<PlacingDevice*>(&engine->service<AudioEngine>().device())) {}
    // Every rig gets the same tag, so only being active tells them apart. Yaw is in degrees about
    // the y axis: 0 looks along +z and 90 along +x.
    GameObject& camera(const char* name, Vector3 at, float yaw) {
        auto& go = GameObject::create(name);
        go.set_tag("MainCamera");
        go.add_component<Camera>();
        go.transform().set_position(at);
        go.transform().set_rotation(Quaternion::euler(0, yaw, 0));
        return go;
    }
    // Owned by the engine's audio service; this is only a view for reading the records.
    PlacingDevice* device;
};

// Compares with a tolerance because directions obtained from a rotation are seldom exact.
void expect_near(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

} // namespace

TEST_F(SpatialTest, TheEarsFollowTheActiveCameraAndVoicesTheirObjects) {
    GameObject& rig1 = camera("Rig_1", {0, 2, 0}, 0);
    GameObject& rig2 = camera("Rig_2", {50, 3, -10}, 90);
    // Both rigs carry the main camera tag, so the ears must pass over this one while it is
    // inactive.
    rig2.set_active(false);
    auto& dino = GameObject::create("Dino");
    dino.transform().set_position({10, 0, 20});
    auto* voice = dino.add_component<AudioSource>();
    voice->play_on_awake = false;
    voice->set_clip(synth_tone("roar", 100, 2, 8000));
    voice->set_spatial(true);
    // The first distance is the minimum, which the device must receive as 6.
    voice->set_distances(6, 400);
    voice->Play();
    // Positions reach the device during a step, so every change below is followed by one before
    // anything is checked.
    step();

    expect_near(device->ears.position, {0, 2, 0});
    expect_near(device->ears.forward, {0, 0, 1});
    expect_near(device->ears.up, {0, 1, 0});
    ASSERT_EQ(device->positions.size(), 1u);
    expect_near(device->positions.begin()->second, {10, 0, 20});
    EXPECT_FLOAT_EQ(device->near.begin()->second, 6);

    // The other rig takes over: the ears go with it, turned a quarter to the right (+x ahead).
    rig1.set_active(false);
    // The first rig is switched off before this one goes on, so two main cameras are never active
    // together and the choice is clear.
    rig2.set_active(true);
    dino.transform().set_position({12, 0, 25});
    step();
    expect_near(device->ears.position, {50, 3, -10});
    expect_near(device->ears.forward, {1, 0, 0});
    expect_near(device->positions.begin()->second, {12, 0, 25});

    // A voice heard at the listener again is no longer placed.
    voice->set_spatial(false);
    // The voice is still playing, but the device must be told that it is not positional. The check
    // reads near because positions still holds the old entry.
    step();
    EXPECT_TRUE(device->near.empty());
}
