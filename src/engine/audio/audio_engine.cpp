/*
 * Connects sound sources in the scene to voices on the audio device. An AudioSource keeps its own
 * copy of each setting, so setters work before awake() has created the voice; apply() then sends
 * them all, and later changes go straight to the device. At the end of each frame the engine
 * places the listener and the spatial sources, then updates the device. The engine's spatial_ list
 * holds plain pointers, so a source must leave it before it is freed.
 */
#include "engine/audio/audio_engine.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.hpp"

namespace tf {

AudioEngine::AudioEngine(std::unique_ptr<AudioDevice> device, std::shared_ptr<ClipLoader> loader)
    : device_(std::move(device)), loader_(std::move(loader)) {
    TF_ASSERT(device_ != nullptr, "the audio engine needs a device");
}

// Positions are sent before the update so that the device works with this frame's places. Unscaled
// time keeps sound running at normal speed when game time is slowed or stopped.
void AudioEngine::run_phase(Phase p, Engine& e) {
    if (p != Phase::EndOfFrame) return;
    place_listener_and_sources();
    device_->update(e.time().unscaled_delta_time());
}

// Without a main camera the listener keeps its last pose, but the sources are still placed.
void AudioEngine::place_listener_and_sources() {
    if (device_->is_null()) return;
    if (Camera* camera = Camera::main()) {
        const Transform* ears = &camera->transform();
        if (auto* listener = camera->game_object().get_component<AudioListener>())
            ears = &listener->transform();
        device_->set_listener_pose(ears->position(), ears->forward(), ears->up());
    }
    for (AudioSource* s : spatial_) {
        const Vector3 at = s->transform().position();
        device_->set_position(s->voice_, at);
        for (VoiceId v : s->one_shots_)
            device_->set_position(v, at);
    }
}

AudioEngine& audio_engine() {
    return Engine::current().service<AudioEngine>();
}

// ---- AudioSource ----

TF_REGISTER(AudioSource) {
    r.op("Play", &AudioSource::Play);
    r.op("Stop", &AudioSource::Stop);
    r.op("Pause", &AudioSource::Pause);
    r.getter("isPlaying", [](const AudioSource& s) { return s.isPlaying(); });
    r.getter("volume", [](const AudioSource& s) { return s.volume(); });
    r.getter("pitch", [](const AudioSource& s) { return s.pitch(); });
    r.getter("loop", [](const AudioSource& s) { return s.loop(); });
    r.getter("mute", [](const AudioSource& s) { return s.mute(); });
    r.getter("time", [](const AudioSource& s) { return s.time(); });
    r.getter("clip", [](const AudioSource& s) { return s.clip() ? s.clip()->name() : std::string("null"); });
    r.field("playOnAwake", &AudioSource::play_on_awake);
    r.getter("spatial", [](const AudioSource& s) { return s.spatial(); });
    r.getter("minDistance", [](const AudioSource& s) { return s.min_distance(); });
    r.getter("maxDistance", [](const AudioSource& s) { return s.max_distance(); });
}

AudioSource::~AudioSource() {
    // Freed with the engine still running: release the voices.
    if (Engine* e = Engine::current_or_null())
        if (auto* a = e->system<AudioEngine>()) {
            // A pointer left in the list would be followed at the next end of frame. If
            // on_destroy() has already run, there is nothing to erase, one_shots_ is empty and
            // destroying no_voice does nothing.
            std::erase(a->spatial_, this);
            a->device().destroy_voice(voice_);
            for (VoiceId v : one_shots_)
                a->device().destroy_voice(v);
        }
}

// The device may be out of voices and give no_voice; the source then stays silent, since its
// methods check for that before using voice_.
void AudioSource::awake() {
    voice_ = audio_engine().device().create_voice();
    apply();
    track_spatial(spatial_);
}

void AudioSource::track_spatial(bool on) {
    if (voice_ == no_voice) return;
    auto& list = audio_engine().spatial_;
    // Erasing first keeps a source in the list at most once, however often this is called.
    std::erase(list, this);
    if (on) list.push_back(this);
}

void AudioSource::apply_spatial(AudioDevice& d, VoiceId v) const {
    d.set_spatial(v, spatial_, min_distance_, max_distance_);
    // Sent right away so that the voice is not heard from an old place until the end of the frame.
    if (spatial_) d.set_position(v, transform().position());
}

void AudioSource::set_spatial(bool on) {
    if (on == spatial_) return;
    // Stored before the voice check, so a call made before awake() still takes effect there.
    spatial_ = on;
    if (voice_ == no_voice) return;
    AudioDevice& d = audio_engine().device();
    apply_spatial(d, voice_);
    for (VoiceId v : one_shots_)
        apply_spatial(d, v);
    track_spatial(on);
}

// The minimum is settled first because the maximum may not fall below it: (5, 2) becomes 5 and 5.
// A non-finite minimum becomes 1 and a non-finite maximum becomes the minimum, so (NaN, 20) gives
// 1 and 20.
void AudioSource::set_distances(float min_distance, float max_distance) {
    min_distance_ = std::isfinite(min_distance) ? std::max(min_distance, 0.01f) : 1.0f;
    max_distance_ = std::isfinite(max_distance) ? std::max(max_distance, min_distance_) : min_distance_;
    if (voice_ == no_voice || !spatial_) return;
    AudioDevice& d = audio_engine().device();
    apply_spatial(d, voice_);
    for (VoiceId v : one_shots_)
        apply_spatial(d, v);
}

void AudioSource::apply() {
    if (voice_ == no_voice) return;
    AudioDevice& d = audio_engine().device();
    d.set_clip(voice_, clip_);
    // Muting sends gain 0 but leaves volume_ alone, so unmuting brings the old volume back.
    d.set_volume(voice_, mute_ ? 0.f : volume_);
    d.set_pitch(voice_, pitch_);
    d.set_loop(voice_, loop_);
    if (spatial_) apply_spatial(d, voice_);
}

void AudioSource::on_enable() {
    if (play_on_awake && clip_) Play();
}

// Stops the main voice only; one-shots already started play to their end.
void AudioSource::on_disable() {
    Stop();
}

void AudioSource::on_destroy() {
    std::erase(audio_engine().spatial_, this);
    AudioDevice& d = audio_engine().device();
    d.destroy_voice(voice_);
    for (VoiceId v : one_shots_)
        d.destroy_voice(v);
    // Forgetting the handles turns later calls on this source's voice into no-ops and leaves the
    // destructor nothing to free.
    one_shots_.clear();
    voice_ = no_voice;
}

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip object again does not interrupt it.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    if (voice_ != no_voice) audio_engine().device().set_clip(voice_, clip_);
}

// Reaches the main voice only; a running one-shot keeps the gain worked out when it started.
void AudioSource::set_volume(float v) {
    volume_ = AudioDevice::clamp_volume(v);
    if (voice_ != no_voice) audio_engine().device().set_volume(voice_, mute_ ? 0.f : volume_);
}

void AudioSource::set_pitch(float p) {
    pitch_ = AudioDevice::clamp_pitch(p);
    if (voice_ != no_voice) audio_engine().device().set_pitch(voice_, pitch_);
}

void AudioSource::set_loop(bool on) {
    loop_ = on;
    if (voice_ != no_voice) audio_engine().device().set_loop(voice_, loop_);
}

void AudioSource::set_mute(bool on) {
    mute_ = on;
    if (voice_ != no_voice) audio_engine().device().set_volume(voice_, mute_ ? 0.f : volume_);
}

void AudioSource::Play() {
    if (voice_ == no_voice || !is_active_and_enabled()) return;
    audio_engine().device().play(voice_);
}

void AudioSource::Stop() {
    if (voice_ != no_voice) audio_engine().device().stop(voice_);
}

void AudioSource::Pause() {
    if (voice_ != no_voice) audio_engine().device().pause(voice_);
}

bool AudioSource::isPlaying() const {
    if (voice_ == no_voice) return false;
    // Looked up by pointer, so a query made without an audio engine answers false.
    auto* a = Engine::current().system<AudioEngine>();
    return a && a->device().is_playing(voice_);
}

float AudioSource::time() const {
    if (voice_ == no_voice) return 0;
    auto* a = Engine::current().system<AudioEngine>();
    return a ? static_cast<float>(a->device().playback_time(voice_)) : 0.f;
}

void AudioSource::set_time(float seconds) {
    if (voice_ != no_voice) audio_engine().device().set_time(voice_, seconds);
}

// Plays on a separate voice, so it neither cuts off the main clip nor other one-shots. Voices are
// kept for reuse: three sounds overlapping leave three voices, and a fourth is made only when all
// three are busy. If the device has none left, the sound is dropped.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume_scale) {
    if (!clip || !is_active_and_enabled()) return;
    AudioDevice& d = audio_engine().device();
    // Reuse a finished one-shot voice before making another.
    VoiceId v = no_voice;
    for (VoiceId id : one_shots_)
        if (!d.is_playing(id)) {
            v = id;
            break;
        }
    if (v == no_voice) {
        v = d.create_voice();
        if (v == no_voice) return;
        one_shots_.push_back(v);
        // Only a new voice needs this, since set_spatial() and set_distances() also update the
        // voices already in one_shots_.
        if (spatial_) apply_spatial(d, v);
    }
    d.set_clip(v, std::move(clip));
    // The scale multiplies the source's volume and cannot raise it: volume 0.5 with scale 0.5
    // gives 0.25, and a scale of 3 counts as 1.
    d.set_volume(v, mute_ ? 0.f : volume_ * std::clamp(volume_scale, 0.f, 1.f));
    d.set_pitch(v, pitch_);
    d.play(v);
}

// ---- AudioListener ----

TF_REGISTER(AudioListener) {}

// This is the device's master volume rather than a value held by one listener, so it affects every
// voice.
float AudioListener::volume() {
    return audio_engine().device().listener_volume();
}
void AudioListener::set_volume(float v) {
    audio_engine().device().set_listener_volume(v);
}

} // namespace tf
