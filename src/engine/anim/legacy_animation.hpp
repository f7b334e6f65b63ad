#pragma once
// LegacyAnimation: a set of named clips played directly, one at a time (the gun rigs use it).
//
//   clips        add_clip(clip, wrap), has_clip, clip_length, default_clip + play_automatically
//   playing      play() (the default clip), play(name), play(name, speed, from_time), stop(),
//                stop(name), is_playing(), is_playing(name)
//   per clip     time / set_time, normalized_time, speed / set_speed, wrap mode
//   driving      advance(dt) in the animator phase with the scaled frame time
//
// play(name) stops every other clip; a clip that is already playing carries on from where it is,
// one that is not starts at time 0. A Once clip stops (and rewinds to 0) in the step its time
// reaches its length (or 0 when played backwards), leaving its last pose; Loop wraps; PingPong
// bounces; ClampForever holds the last pose and counts as playing until stopped. stop() rewinds.
// Clip tracks pose child transforms as the Animator's do (no blending). Unknown clip names are
// reported as bad data once per name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/scene/component.hpp"

namespace tf {

enum class WrapMode : uint8_t { Once, Loop, PingPong, ClampForever };

class LegacyAnimation : public Component {
    TF_COMPONENT(LegacyAnimation, Component)
public:
    LegacyAnimation();
    ~LegacyAnimation() override;

    /// Clip played by play() and, with play_automatically, whenever the component is enabled.
    std::string default_clip;
    bool play_automatically = false;

    /// Adds `clip` (tidied) under its name, replacing a clip of the same name.
    void add_clip(Clip clip, WrapMode wrap = WrapMode::Once);
    bool has_clip(std::string_view name) const;
    /// Length in seconds; 0 for an unknown name.
    float clip_length(std::string_view name) const;

    bool play();
    bool play(std::string_view name);
    /// Plays from `from_time` seconds at `speed`, whether or not it was already playing.
    bool play(std::string_view name, float speed, float from_time);
    void stop();
    void stop(std::string_view name);
    bool is_playing() const;
    bool is_playing(std::string_view name) const;

    float time(std::string_view name) const;
    void set_time(std::string_view name, float seconds);
    /// time / length.
    float normalized_time(std::string_view name) const;
    float speed(std::string_view name) const;
    void set_speed(std::string_view name, float speed);
    void set_wrap_mode(std::string_view name, WrapMode wrap);

    /// One step of `dt` seconds (before each clip's speed).
    void advance(float dt);

    void on_enable() override;
    void on_disable() override;

private:
    friend class AnimationSystem;
    struct ClipState {
        Clip clip;
        WrapMode wrap = WrapMode::Once;
        float time = 0;
        float speed = 1;
        bool playing = false;
        std::vector<Ref<GameObject>> bones; ///< per track; found when first posed
        bool bound = false;
    };
    ClipState* find(std::string_view name);
    const ClipState* find(std::string_view name) const;
    void complain(std::string_view name, const char* what = "has no clip") const;
    void pose(ClipState& s, float clip_time);

    std::vector<ClipState> clips_;
    int system_slot_ = -1;
    mutable std::vector<std::string> complained_;
};

} // namespace tf
