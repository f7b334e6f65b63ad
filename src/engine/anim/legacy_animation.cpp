/*
 * Runs named clips on their own clocks and writes the sampled poses into child transforms.
 * Enabling the component adds it to the animation system and disabling removes it; in between,
 * each advance() moves the clock of a playing clip, maps it to clip time by wrap mode and hands
 * that to pose(). Clips are looked up by name in clips_, where add_clip() keeps names unique, and
 * most failed lookups end in complain(). Starting, stopping and seeking only change the stored
 * clock and flags, so transforms move no earlier than the next advance().
 */
#include "engine/anim/legacy_animation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/scene/game_object.hpp"

namespace tf {

TF_REGISTER(LegacyAnimation) {
    r.field("default_clip", &LegacyAnimation::default_clip);
    r.field("play_automatically", &LegacyAnimation::play_automatically);
    // is_playing is overloaded, so a lambda picks the form without a name.
    r.getter("is_playing", [](const LegacyAnimation& a) { return a.is_playing(); });
}

LegacyAnimation::LegacyAnimation() = default;
LegacyAnimation::~LegacyAnimation() = default;

void LegacyAnimation::on_enable() {
    animation_system(game_object().engine()).add(*this);
    if (play_automatically && !default_clip.empty()) play(default_clip);
}

// Clocks and playing flags are left as they are, so a clip that was playing carries on from the
// same time once the component is enabled again.
void LegacyAnimation::on_disable() {
    if (auto* s = game_object().engine().system<AnimationSystem>()) s->remove(*this);
}

// The names already reported are kept in a mutable list, which lets const queries such as time()
// report too and keeps a call repeated every frame from flooding the log.
void LegacyAnimation::complain(std::string_view name, const char* what) const {
    if (std::find(complained_.begin(), complained_.end(), name) != complained_.end()) return;
    complained_.emplace_back(name);
    report_bad_data("LegacyAnimation on " + game_object().name(),
                    std::string(what) + " '" + std::string(name) + "'");
}

// The pointer goes into clips_ and holds only until add_clip() grows the vector.
LegacyAnimation::ClipState* LegacyAnimation::find(std::string_view name) {
    for (ClipState& s : clips_)
        if (s.clip.name == name) return &s;
    return nullptr;
}

const LegacyAnimation::ClipState* LegacyAnimation::find(std::string_view name) const {
    return const_cast<LegacyAnimation*>(this)->find(name);
}

// Tidying comes first because it makes the length finite and above 0, which the fmod in advance()
// and the division in normalized_time() rely on. Replacing a clip resets its whole state: it
// stops, its speed returns to 1 and its bones are looked up again. The first named clip becomes
// the default if none was set.
void LegacyAnimation::add_clip(Clip clip, WrapMode wrap) {
    tidy_clip(clip, "LegacyAnimation on " + game_object().name());
    ClipState* s = find(clip.name);
    if (!s) {
        clips_.emplace_back();
        s = &clips_.back();
    }
    *s = ClipState{};
    s->clip = std::move(clip);
    s->wrap = wrap;
    if (default_clip.empty()) default_clip = s->clip.name;
}

bool LegacyAnimation::has_clip(std::string_view name) const {
    return find(name) != nullptr;
}

float LegacyAnimation::clip_length(std::string_view name) const {
    if (const ClipState* s = find(name)) return s->clip.length;
    complain(name);
    return 0;
}

bool LegacyAnimation::play() {
    if (default_clip.empty()) return false;
    return play(default_clip);
}

bool LegacyAnimation::play(std::string_view name) {
    ClipState* s = find(name);
    if (!s) {
        complain(name);
        return false;
    }
    for (ClipState& other : clips_)
        if (&other != s && other.playing) {
            other.playing = false;
            other.time = 0;
        }
    if (!s->playing) {
        s->playing = true;
        // A clip played backwards starts at its end: with speed -1 and length 2 it runs from 2
        // down to 0. Starting at 0 would end a Once clip on its first step.
        s->time = s->speed < 0 ? s->clip.length : 0;
    }
    return true;
}

bool LegacyAnimation::play(std::string_view name, float speed, float from_time) {
    ClipState* s = find(name);
    if (!s) {
        complain(name);
        return false;
    }
    // Checked before play(name), so a refused call leaves the other clips running.
    if (!std::isfinite(speed) || !std::isfinite(from_time)) {
        report_bad_data("LegacyAnimation on " + game_object().name(),
                        "speed and time must be finite numbers");
        return false;
    }
    // Has to come before the two assignments, since it resets the time of a clip that was not
    // playing. It adds no clips, so `s` stays valid.
    play(name);
    s->speed = speed;
    s->time = from_time;
    return true;
}

void LegacyAnimation::stop() {
    for (ClipState& s : clips_) {
        s.playing = false;
        s.time = 0;
    }
}

void LegacyAnimation::stop(std::string_view name) {
    if (ClipState* s = find(name)) {
        s->playing = false;
        s->time = 0;
    } else {
        complain(name);
    }
}

bool LegacyAnimation::is_playing() const {
    return std::any_of(clips_.begin(), clips_.end(), [](const ClipState& s) { return s.playing; });
}

bool LegacyAnimation::is_playing(std::string_view name) const {
    const ClipState* s = find(name);
    return s && s->playing;
}

float LegacyAnimation::time(std::string_view name) const {
    if (const ClipState* s = find(name)) return s->time;
    complain(name);
    return 0;
}

void LegacyAnimation::set_time(std::string_view name, float seconds) {
    ClipState* s = find(name);
    if (!s) return complain(name);
    if (std::isfinite(seconds))
        s->time = seconds;
    else
        report_bad_data("LegacyAnimation on " + game_object().name(), "time must be a finite number");
}

// The clock is not wrapped, so a looping clip of length 2 that has played for 3 seconds gives 1.5.
float LegacyAnimation::normalized_time(std::string_view name) const {
    if (const ClipState* s = find(name)) return s->time / s->clip.length;
    complain(name);
    return 0;
}

float LegacyAnimation::speed(std::string_view name) const {
    if (const ClipState* s = find(name)) return s->speed;
    complain(name);
    return 1;
}

void LegacyAnimation::set_speed(std::string_view name, float speed) {
    ClipState* s = find(name);
    if (!s) return complain(name);
    if (std::isfinite(speed))
        s->speed = speed;
    else
        report_bad_data("LegacyAnimation on " + game_object().name(), "speed must be a finite number");
}

void LegacyAnimation::set_wrap_mode(std::string_view name, WrapMode wrap) {
    if (ClipState* s = find(name))
        s->wrap = wrap;
    else
        complain(name);
}

void LegacyAnimation::advance(float dt) {
    for (ClipState& s : clips_) {
        if (!s.playing) continue;
        s.time += dt * s.speed;
        const float len = s.clip.length;
        float clip_time = s.time;
        switch (s.wrap) {
        case WrapMode::Once:
            if ((s.speed >= 0 && s.time >= len) || (s.speed < 0 && s.time <= 0)) {
                // Poses exactly at the end rather than at the overshoot: with length 1, a step
                // from 0.95 to 1.05 poses at 1 and then rewinds. The `continue` skips the common
                // pose() below, which would use the overshot time.
                pose(s, s.speed >= 0 ? len : 0);
                s.playing = false;
                s.time = 0;
                continue;
            }
            break;
        case WrapMode::Loop:
            clip_time = std::fmod(s.time, len);
            // fmod keeps the sign of the time, so backwards play needs the shift: -0.5 with length
            // 2 becomes 1.5.
            if (clip_time < 0) clip_time += len;
            break;
        case WrapMode::PingPong:
            clip_time = mathf::ping_pong(s.time, len);
            break;
        case WrapMode::ClampForever:
            // Only the posed time is clamped; s.time runs on and the clip is posed again every
            // step.
            clip_time = std::clamp(s.time, 0.0f, len);
            break;
        }
        pose(s, clip_time);
    }
}

void LegacyAnimation::pose(ClipState& s, float clip_time) {
    if (s.clip.tracks.empty()) return;
    // Binding waits for the first pose, so children may be created after add_clip(). It happens
    // once per added clip; a path not found then is not searched for again.
    if (!s.bound) {
        s.bones.clear();
        for (const Track& tr : s.clip.tracks) {
            Transform* t = transform().find(tr.path);
            if (!t) complain(tr.path, "has no child transform at path");
            // A missing transform still takes a null entry, because bones and tracks are matched
            // by index.
            s.bones.emplace_back(t ? &t->game_object() : nullptr);
        }
        s.bound = true;
    }
    for (size_t k = 0; k < s.clip.tracks.size(); ++k) {
        GameObject* go = s.bones[k].get();
        if (!go) continue;
        const Track& tr = s.clip.tracks[k];
        if (tr.has_position()) go->transform().set_local_position(sample(tr.position, clip_time));
        if (tr.has_rotation()) go->transform().set_local_rotation(tr.rotation_at(clip_time));
    }
}

} // namespace tf
