/*
 * Plays clips through OpenAL, with one source per voice and one buffer per clip, shared among the
 * voices that play it. play() uploads a clip on demand through attach_buffer(), and later calls
 * ask the source for its state, because the mixer decides when a sound ends. Volume, pitch and
 * loop go to the source at once and are also kept in the voice for the getters. A start time waits
 * in the voice while its source is neither playing nor paused. The al* calls act on the current
 * context, so this device's context has to stay current.
 */
#include "engine/backends/openal/openal_audio_device.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include <dlfcn.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/core/log.hpp"

namespace tf {
namespace {

ALCdevice* as_device(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* as_context(void* p) {
    return static_cast<ALCcontext*>(p);
}

// Prefers the name from the enumerate-all extension and falls back to the plain specifier; the
// name is still null there if the extension is absent.
std::string device_name_of(ALCdevice* device) {
    const ALCchar* name = nullptr;
    if (alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT"))
        name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    if (name == nullptr) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return name ? name : "unknown";
}

// The largest offset OpenAL accepts: the start of the clip's last frame.
ALfloat last_offset(const AudioClip& clip) {
    // An empty clip has no last frame to point at, so it gets offset 0.
    if (clip.samples() == 0) return 0.0f;
    // Divided in double and narrowed last: 44100 samples at 44100 Hz give 44099 / 44100, about
    // 0.99998 s.
    return static_cast<ALfloat>(static_cast<double>(clip.samples() - 1) / clip.sample_rate());
}

// ALSA's error handler: void (*)(const char* file, int line, const char* function, int err, const char* fmt,
// ...)
void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, OpenAL's ALSA backend and ALSA itself print a screenful to stderr before
// the game's own one-line warning. Both let a program turn that off: OpenAL through its log level
// (unless the user set one), ALSA through its error handler, reached in the library OpenAL loads
// itself. With --log-level debug the libraries keep talking.
void quiet_sound_libraries() {
    if (spdlog::get_level() <= spdlog::level::debug) return;
    // The final 0 keeps a value that is already in the environment. open() runs this before
    // alcOpenDevice, since opening the device is what prints the messages.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        // Kept open: ALSA must not unload while it holds the handler.
        if (auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
            set_handler(&ignore_alsa_error);
    }
}

} // namespace

// Stops at the first step that fails and gives back what the earlier steps got, so the caller has
// either a usable device or nothing to clean up.
std::unique_ptr<AudioDevice> OpenAlAudioDevice::open() {
    quiet_sound_libraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        log_debug("audio: OpenAL found no output device");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The context must be current before the constructor runs, because that already sets the
    // distance model and the listener gain.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        // The name is read from the open device, so the message has to come before the cleanup.
        log_debug("audio: OpenAL could not create a context on {}", device_name_of(device));
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new OpenAlAudioDevice(device, context));
}

// Loopback is an extension, so its entry points are looked up at run time; the null device asks
// the library itself, as no device exists yet.
std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::open_loopback(int rate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open_device = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open_device) return nullptr;
    ALCdevice* device = open_device(nullptr);
    if (!device) return nullptr;
    // Pairs of key and value, closed by a 0. Stereo and float must match render(), which sizes its
    // vector for two floats a frame. HRTF is off so that no head-related filter changes the mix.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 rate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioDevice> d(new OpenAlAudioDevice(device, context));
    // Without this flag render() returns an empty vector.
    d->loopback_ = true;
    return d;
}

// Each call moves the mix on by the frames asked for, so on a loopback device clip time advances
// here and not with the clock.
std::vector<float> OpenAlAudioDevice::render(int frames) {
    if (!loopback_ || frames <= 0) return {};
    auto render_samples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(as_device(device_), "alcRenderSamplesSOFT"));
    if (!render_samples) return {};
    // Left and right for each frame: 256 frames need 512 floats, while the render call below
    // counts in frames.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    render_samples(as_device(device_), out.data(), frames);
    return out;
}

// Takes ownership of an open device and its context, which must already be current; the destructor
// closes both.
OpenAlAudioDevice::OpenAlAudioDevice(void* device, void* context)
    : device_(device), context_(context), device_name_(device_name_of(as_device(device))) {
    // Positional voices fade as min_distance / distance; the others have no rolloff at all.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListenerf(AL_GAIN, listener_volume_);
    // Clears an error left by the setup, so that a later check does not blame it on its own call.
    alGetError();
}

// Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a source.
// Both go while the context still exists.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    for (auto& [id, v] : voices_)
        alDeleteSources(1, &v.source);
    voices_.clear();
    for (auto& [clip, b] : buffers_)
        alDeleteBuffers(1, &b.buffer);
    buffers_.clear();
    // Another context may have been made current meanwhile, and that one is left alone.
    if (alcGetCurrentContext() == as_context(context_)) alcMakeContextCurrent(nullptr);
    // The context goes before its device: alcCloseDevice fails while the device still has one.
    alcDestroyContext(as_context(context_));
    alcCloseDevice(as_device(device_));
}

// Null for an unknown id, which the callers turn into a no-op or a default value. The pointer
// holds until that voice is erased; adding other voices does not move it.
OpenAlAudioDevice::Voice* OpenAlAudioDevice::find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

const OpenAlAudioDevice::Voice* OpenAlAudioDevice::find(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

// Asks OpenAL instead of keeping a flag, because a sound that reaches its end stops without any
// call here.
int OpenAlAudioDevice::source_state(const Voice& v) const {
    ALint state = AL_INITIAL;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state;
}

VoiceId OpenAlAudioDevice::create_voice() {
    // OpenAL keeps an error until it is read, so an old one would make a successful alGenSources
    // look failed.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        // Warns once per device; later failures just return no_voice.
        if (!out_of_sources_logged_)
            log_warn("audio: OpenAL has no more sources; further sounds stay silent");
        out_of_sources_logged_ = true;
        return no_voice;
    }
    // Fixed at the listener's own position with no rolloff, so the listener's movement changes
    // nothing until set_spatial() makes the voice positional.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    VoiceId id = next_id_++;
    Voice voice;
    voice.source = source;
    voices_.emplace(id, std::move(voice));
    return id;
}

// Erasing the voice drops its hold on the clip. The clip's buffer stays for other voices until
// collect_buffers() finds the clip gone.
void OpenAlAudioDevice::destroy_voice(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
}

// Puts the voice's clip on its source, uploading it if no buffer exists yet. Needs a non-null
// clip, which play() checks beforehand. False means the upload failed; nothing is cached then, so
// the next play() tries again.
bool OpenAlAudioDevice::attach_buffer(Voice& v) {
    if (v.attached) return true;
    const AudioClip* key = v.clip.get();
    auto it = buffers_.find(key);
    if (it != buffers_.end() && it->second.clip.expired()) {
        // A new clip at the address of a freed one: its old buffer is attached nowhere (voices keep
        // their clips alive), so it can go.
        alDeleteBuffers(1, &it->second.buffer);
        buffers_.erase(it);
        it = buffers_.end();
    }
    if (it == buffers_.end()) {
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        std::vector<std::int16_t> converted;
        // pcm is only a view, so converted is declared outside the branch and lives until
        // alBufferData has copied the samples.
        std::span<const std::int16_t> pcm = v.clip->pcm_int16();
        if (v.clip->format() != SampleFormat::int16) {
            converted = v.clip->to_int16();
            pcm = converted;
        }
        const ALenum format = v.clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size_bytes()),
                     v.clip->sample_rate());
        // One check covers both the new buffer and the upload, since the first error is kept until
        // it is read.
        if (ALenum err = alGetError(); err != AL_NO_ERROR) {
            log_warn("audio: cannot upload clip {} to OpenAL (error {:#x})", v.clip->name(), err);
            alDeleteBuffers(1, &buffer);
            alGetError();
            return false;
        }
        // The entry holds the clip weakly, so a cached buffer does not keep its clip in memory.
        it = buffers_.emplace(key, Buffer{v.clip, buffer}).first;
    }
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(it->second.buffer));
    v.attached = true;
    return true;
}

// The source is stopped first because OpenAL rejects a change of buffer on one that is playing or
// paused.
void OpenAlAudioDevice::detach_buffer(Voice& v) {
    if (!v.attached) return;
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.attached = false;
}

void OpenAlAudioDevice::collect_buffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Setting the clip a voice already has changes nothing, so it plays on. Another clip, or null,
// stops and rewinds the voice. The old buffer leaves the source before the old clip is released,
// which keeps collect_buffers() from meeting a buffer in use.
void OpenAlAudioDevice::set_clip(VoiceId id, std::shared_ptr<AudioClip> clip) {
    Voice* v = find(id);
    if (!v || v->clip == clip) return;
    alSourceStop(v->source);
    detach_buffer(*v);
    v->clip = std::move(clip);
    v->start_time = 0.0;
}

std::shared_ptr<AudioClip> OpenAlAudioDevice::clip(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->clip : nullptr;
}

// Resumes a paused voice where it stood, restarts a playing one from the beginning, and starts any
// other at start_time. A missing or empty clip or a failed upload leaves the voice as it is.
void OpenAlAudioDevice::play(VoiceId id) {
    Voice* v = find(id);
    if (!v || !v->clip || v->clip->samples() == 0 || !attach_buffer(*v)) return;
    const int state = source_state(*v);
    if (state == AL_PAUSED) {
        alSourcePlay(v->source);
        return;
    }
    if (state == AL_PLAYING) {
        alSourceStop(v->source); // restart from the beginning
        v->start_time = 0.0;
    }
    // OpenAL rejects an offset past the end, hence the cap: on a two-second clip at 48000 Hz a
    // start_time of 2.0 becomes 95999 / 48000, about 1.99998.
    if (v->start_time > 0.0)
        alSourcef(v->source, AL_SEC_OFFSET,
                  std::min(static_cast<ALfloat>(v->start_time), last_offset(*v->clip)));
    // Used up: the source keeps the time from here on, and a voice that ends by itself then
    // reports 0 and next starts from the beginning.
    v->start_time = 0.0;
    alSourcePlay(v->source);
}

// Also forgets a start time set beforehand, unlike pause(), which leaves it alone.
void OpenAlAudioDevice::stop(VoiceId id) {
    Voice* v = find(id);
    if (!v) return;
    alSourceStop(v->source);
    v->start_time = 0.0;
}

void OpenAlAudioDevice::pause(VoiceId id) {
    Voice* v = find(id);
    if (v && source_state(*v) == AL_PLAYING) alSourcePause(v->source);
}

bool OpenAlAudioDevice::is_playing(VoiceId id) const {
    const Voice* v = find(id);
    return v && source_state(*v) == AL_PLAYING;
}

bool OpenAlAudioDevice::is_paused(VoiceId id) const {
    const Voice* v = find(id);
    return v && source_state(*v) == AL_PAUSED;
}

// The source knows the time while it plays or is paused; otherwise the answer is where the next
// play() would begin.
double OpenAlAudioDevice::playback_time(VoiceId id) const {
    const Voice* v = find(id);
    if (!v) return 0.0;
    const int state = source_state(*v);
    if (state != AL_PLAYING && state != AL_PAUSED) return v->start_time;
    ALfloat offset = 0.0f;
    alGetSourcef(v->source, AL_SEC_OFFSET, &offset);
    return offset;
}

// Moves a playing or paused source at once. Any other voice keeps the time for play(), as its
// buffer may not be attached yet.
void OpenAlAudioDevice::set_time(VoiceId id, double seconds) {
    Voice* v = find(id);
    if (!v) return;
    const double t = clamp_time(v->clip.get(), seconds);
    const int state = source_state(*v);
    // In these states the voice has a clip: play() refuses to start without one, and set_clip()
    // stops the source before changing it.
    if (state == AL_PLAYING || state == AL_PAUSED)
        alSourcef(v->source, AL_SEC_OFFSET, std::min(static_cast<ALfloat>(t), last_offset(*v->clip)));
    else
        v->start_time = t;
}

void OpenAlAudioDevice::set_volume(VoiceId id, float volume) {
    if (Voice* v = find(id)) {
        // The clamped value is stored, so volume() reports what the source was given.
        v->volume = clamp_volume(volume);
        alSourcef(v->source, AL_GAIN, v->volume);
    }
}

float OpenAlAudioDevice::volume(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->volume : 1.0f;
}

void OpenAlAudioDevice::set_pitch(VoiceId id, float pitch) {
    if (Voice* v = find(id)) {
        v->pitch = clamp_pitch(pitch);
        alSourcef(v->source, AL_PITCH, v->pitch);
    }
}

float OpenAlAudioDevice::pitch(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->pitch : 1.0f;
}

void OpenAlAudioDevice::set_loop(VoiceId id, bool loop) {
    if (Voice* v = find(id)) {
        v->loop = loop;
        alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

bool OpenAlAudioDevice::loop(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->loop;
}

// With distances 2 and 10, a positional voice has full gain up to 2 m, 2 / 5 = 0.4 at 5 m, and
// stays at 0.2 from 10 m on.
void OpenAlAudioDevice::set_spatial(VoiceId id, bool on, float min_distance, float max_distance) {
    Voice* v = find(id);
    if (!v) return;
    // Keeps 0.01 <= near <= far whatever comes in: -3 and 0.005 both end as 0.01, and a NaN
    // maximum becomes near.
    const float near = std::isfinite(min_distance) ? std::max(min_distance, 0.01f) : 1.0f;
    const float far = std::isfinite(max_distance) ? std::max(max_distance, near) : near;
    alSourcei(v->source, AL_SOURCE_RELATIVE, on ? AL_FALSE : AL_TRUE);
    alSourcef(v->source, AL_ROLLOFF_FACTOR, on ? 1.0f : 0.0f);
    alSourcef(v->source, AL_REFERENCE_DISTANCE, near);
    alSourcef(v->source, AL_MAX_DISTANCE, far);
    // A leftover world position would now count as relative to the listener and shift the sound.
    if (!on) alSource3f(v->source, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

// The world is left-handed and OpenAL right-handed: z flips on the way in.
void OpenAlAudioDevice::set_position(VoiceId id, Vector3 position) {
    Voice* v = find(id);
    if (!v) return;
    // Voices that are not positional must stay at the origin, so their position is dropped, not
    // stored. set_spatial() therefore has to come before the first set_position().
    ALint relative = AL_TRUE;
    alGetSourcei(v->source, AL_SOURCE_RELATIVE, &relative);
    if (relative == AL_FALSE) alSource3f(v->source, AL_POSITION, position.x, position.y, -position.z);
}

void OpenAlAudioDevice::set_listener_pose(Vector3 position, Vector3 forward, Vector3 up) {
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    // OpenAL wants forward and up in one array of six. Forward (0, 0, 1) turns into (0, 0, -1),
    // flipped like the positions so that left and right stay in place.
    const ALfloat orientation[] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioDevice::set_listener_volume(float volume) {
    listener_volume_ = clamp_volume(volume);
    alListenerf(AL_GAIN, listener_volume_);
}

void OpenAlAudioDevice::update(double /*dt*/) {
    collect_buffers();
    // Once a loss has been seen the flag skips the query, so the warning comes once.
    if (!disconnected_ && alcIsExtensionPresent(as_device(device_), "ALC_EXT_disconnect")) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(as_device(device_), ALC_CONNECTED, 1, &connected);
        if (connected == ALC_FALSE) {
            disconnected_ = true;
            log_warn("audio: the output device {} was lost; sounds stay silent", device_name_);
        }
    }
    alGetError(); // nothing above is worth failing a frame for; keep the error state clean
}

} // namespace tf
