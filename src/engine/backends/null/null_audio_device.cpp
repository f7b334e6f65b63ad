/*
 * Keeps the playback state of voices without producing sound: each voice has a clip, a state and a
 * position that moves only when update is called with elapsed time. Calls with an unknown id are
 * ignored, and getters then return a default. A voice can be playing only with a non-empty clip,
 * which play checks, set_clip preserves by stopping the voice, and update relies on.
 */
#include "engine/backends/null/null_audio_device.hpp"

#include <cmath>

namespace tf {

VoiceId NullAudioDevice::create_voice() {
    VoiceId id = next_id_++;
    voices_.emplace(id, Voice{});
    return id;
}

void NullAudioDevice::destroy_voice(VoiceId id) {
    voices_.erase(id);
}

NullAudioDevice::Voice* NullAudioDevice::find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioDevice::Voice* NullAudioDevice::find(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioDevice::set_clip(VoiceId id, std::shared_ptr<AudioClip> clip) {
    Voice* v = find(id);
    // Setting the clip a voice already has changes nothing, so it keeps playing from where it is.
    if (!v || v->clip == clip) return;
    v->clip = std::move(clip);
    v->state = State::stopped;
    v->time = 0.0;
}

std::shared_ptr<AudioClip> NullAudioDevice::clip(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->clip : nullptr;
}

void NullAudioDevice::play(VoiceId id) {
    Voice* v = find(id);
    if (!v || !v->clip || v->clip->samples() == 0) return;
    // Playing again restarts from the beginning, while a paused voice resumes and a stopped one
    // starts at whatever set_time left.
    if (v->state == State::playing) v->time = 0.0;
    v->state = State::playing;
}

void NullAudioDevice::stop(VoiceId id) {
    Voice* v = find(id);
    if (!v) return;
    v->state = State::stopped;
    v->time = 0.0;
}

void NullAudioDevice::pause(VoiceId id) {
    Voice* v = find(id);
    if (v && v->state == State::playing) v->state = State::paused;
}

bool NullAudioDevice::is_playing(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->state == State::playing;
}

bool NullAudioDevice::is_paused(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->state == State::paused;
}

double NullAudioDevice::playback_time(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->time : 0.0;
}

void NullAudioDevice::set_time(VoiceId id, double seconds) {
    Voice* v = find(id);
    if (v) v->time = clamp_time(v->clip.get(), seconds);
}

void NullAudioDevice::set_volume(VoiceId id, float volume) {
    if (Voice* v = find(id)) v->volume = clamp_volume(volume);
}

float NullAudioDevice::volume(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->volume : 1.0f;
}

void NullAudioDevice::set_pitch(VoiceId id, float pitch) {
    if (Voice* v = find(id)) v->pitch = clamp_pitch(pitch);
}

float NullAudioDevice::pitch(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->pitch : 1.0f;
}

void NullAudioDevice::set_loop(VoiceId id, bool loop) {
    if (Voice* v = find(id)) v->loop = loop;
}

bool NullAudioDevice::loop(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->loop;
}

void NullAudioDevice::update(double dt) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0) || !std::isfinite(dt)) return;
    for (auto& [id, v] : voices_) {
        if (v.state != State::playing) continue;
        const double length = v.clip->length(); // playing voices always have a non-empty clip
        v.time += dt * v.pitch;
        if (v.time < length) continue;
        if (v.loop) {
            // Keeps the overshoot so loops stay in time, even when one step spans several rounds:
            // a 2 s clip at 1.9 s, advanced by 0.2 s at pitch 2, reaches 2.3 s and continues at
            // 0.3 s.
            v.time = std::fmod(v.time, length);
        } else {
            v.state = State::stopped;
            v.time = 0.0;
        }
    }
}

} // namespace tf
