#pragma once
// Tweens: timed changes of an object's position, rotation, scale, or of a plain value.
//
//   TweenArgs          duration, delay, ease curve, loop mode, space, axes, name, callbacks by
//                      operation name (with target object and argument), hooks for engine code
//   move               move_to / move_from / move_by / move_add, move_to_x / _y / _z
//   rotate             rotate_to (Euler degrees), rotate_by (full turns), rotate_add (degrees)
//   scale              scale_to / scale_from / scale_add / scale_by (always the local scale)
//   value              value_to for float (operation by name or hook), Vector2, Vector3, Color
//   shake and punch    shake_position, punch_position, punch_scale
//   control            stop(obj), stop(obj, kind), stop_by_name, count, duration / set_duration
//
// The functions live in namespace tf::tween: `tween::move_to(go, {0, 2, 0}, {.time = 0.5f});`.
//
// Timing. Tweens step once a frame in the tween phase (after coroutines) on scaled game time, or
// unscaled time with ignore_time_scale. Each step adds the frame's dt to the tween's clock and
// applies the value for the time run so far: a tween requested during update() with no delay
// applies its value for t = dt in that same frame. With a delay, the tween starts (takes its start
// values from the object) in the step where the delay runs out and applies the value for the time
// past the delay. The step that reaches the end applies the end value exactly and then calls
// on_complete, once. Loop restarts each cycle from the start values and ping-pong runs forward and
// back; both wait `delay` again before every further cycle (holding the cycle's first value) and
// never complete. A step without time passing (time scale 0) changes nothing and calls nothing.
// Tweens pause while their object is inactive and vanish, without callbacks, when it is destroyed.
//
// Requests of the same kind on one object (the kinds: move, rotate, scale, value, shake, punch).
// When a tween starts (after its delay), the object's other tweens are looked at in the order they
// were made; the first that is a value tween, or a started tween of the same kind, decides:
//   - a value tween, or a same-kind tween of another method (to / by / add ...): both run;
//   - a same-kind, same-method tween whose request differs in any argument: the older one stops;
//   - one with exactly the same request: the new one is dropped and the older one runs on.
// Value tweens never take part. Hooks (std::function) are not compared. Requesting the same tween
// every frame therefore keeps one tween running.
//
// Callbacks by name are sent as messages to the target object (the tweened object unless a target
// is given): every component there that registers the operation receives it, and none is required.
// on_update runs on every frame that applies a value (a float value tween passes the value, other
// tweens their on_update_params); on_start when the delay is over; on_complete at the end.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/color.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/tween/easing.hpp"

namespace tf {

class GameObject;

/// Loop modes, numbered as in scene data.
enum class LoopType : uint8_t { None = 0, Loop = 1, PingPong = 2 };

/// The loop mode with number `value`; nullopt outside 0..2.
std::optional<LoopType> loop_type_from_int(int value);

/// The kinds of tween; a new request is compared with running ones of its own kind.
enum class TweenKind : uint8_t { Move, Rotate, Scale, Value, Shake, Punch };

/// Which components of a position, rotation or scale a tween drives; the others are left alone.
enum class Axes : uint8_t { None = 0, X = 1, Y = 2, Z = 4, XY = 3, XZ = 5, YZ = 6, XYZ = 7 };
constexpr Axes operator|(Axes a, Axes b) {
    return static_cast<Axes>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool has_axis(Axes set, int axis) {
    return (static_cast<uint8_t>(set) >> axis) & 1u;
}

/// How a tween runs. The defaults are the usual ones of the package.
struct TweenArgs {
    float time = 1;                    ///< seconds per cycle; 0 or less finishes in the first frame
    float delay = 0;                   ///< seconds before the start, and before each further cycle
    EaseType ease = EaseType::OutExpo; ///< ease curve (shakes and punches use their own shapes)
    LoopType loop = LoopType::None;
    bool is_local = false;          ///< position and rotation in the parent's frame, not the world's
    Axes axes = Axes::XYZ;          ///< components driven (move, rotate, scale, shake, punch)
    bool ignore_time_scale = false; ///< run on unscaled time (keeps going while paused)
    std::string name;               ///< for stop_by_name

    std::string on_start;                  ///< operation called when the delay is over
    GameObject* on_start_target = nullptr; ///< receiver; nullptr = the tweened object
    Arg on_start_params;
    std::string on_update; ///< operation called on each applied step
    GameObject* on_update_target = nullptr;
    Arg on_update_params;    ///< argument for non-value tweens (value tweens pass the value)
    std::string on_complete; ///< operation called once at the end (never for loops)
    GameObject* on_complete_target = nullptr;
    Arg on_complete_params;

    std::function<void()> start_hook;    ///< engine code: like on_start
    std::function<void()> update_hook;   ///< engine code: after each applied step
    std::function<void()> complete_hook; ///< engine code: like on_complete
};

namespace tween {

/// Moves to `position` (world, or local with is_local).
void move_to(GameObject& go, Vector3 position, const TweenArgs& args = {});
/// Moves one component only; the other axes of the position are left alone.
void move_to_x(GameObject& go, float x, const TweenArgs& args = {});
void move_to_y(GameObject& go, float y, const TweenArgs& args = {});
void move_to_z(GameObject& go, float z, const TweenArgs& args = {});
/// Puts the object at `position` now and moves it back to where it was.
void move_from(GameObject& go, Vector3 position, const TweenArgs& args = {});
/// Moves by `amount` along the object's own axes.
void move_by(GameObject& go, Vector3 amount, const TweenArgs& args = {});
/// Moves by `amount` along the world axes (the parent's axes with is_local).
void move_add(GameObject& go, Vector3 amount, const TweenArgs& args = {});

/// Turns to the Euler angles `euler` (degrees; world, or local with is_local) the short way round.
void rotate_to(GameObject& go, Vector3 euler, const TweenArgs& args = {});
/// Turns by `turns` full turns (1 = 360 degrees) about the object's own axes.
void rotate_by(GameObject& go, Vector3 turns, const TweenArgs& args = {});
/// Turns by `degrees` about the object's own axes.
void rotate_add(GameObject& go, Vector3 degrees, const TweenArgs& args = {});

/// Scales the local scale to `scale`.
void scale_to(GameObject& go, Vector3 scale, const TweenArgs& args = {});
/// Sets the local scale to `scale` now and grows or shrinks it back to what it was.
void scale_from(GameObject& go, Vector3 scale, const TweenArgs& args = {});
/// Scales to the start scale plus `amount`.
void scale_add(GameObject& go, Vector3 amount, const TweenArgs& args = {});
/// Scales to the start scale times `factor` (per component).
void scale_by(GameObject& go, Vector3 factor, const TweenArgs& args = {});

/// A number going from `from` to `to`; args.on_update receives it (a float argument).
void value_to(GameObject& go, float from, float to, const TweenArgs& args = {});
/// Float, vector and colour values for engine code; `on_value` receives each value.
void value_to(GameObject& go, float from, float to, std::function<void(float)> on_value,
              const TweenArgs& args = {});
void value_to(GameObject& go, Vector2 from, Vector2 to, std::function<void(Vector2)> on_value,
              const TweenArgs& args = {});
void value_to(GameObject& go, Vector3 from, Vector3 to, std::function<void(Vector3)> on_value,
              const TweenArgs& args = {});
void value_to(GameObject& go, Color from, Color to, std::function<void(Color)> on_value,
              const TweenArgs& args = {});

/// Shakes the position by a random offset within +-amount per axis, shrinking linearly to nothing
/// over the time; ends exactly at the start position. The ease curve is not used.
void shake_position(GameObject& go, Vector3 amount, const TweenArgs& args = {});
/// A springy push by `amount` that settles back at the start position (punch curve).
void punch_position(GameObject& go, Vector3 amount, const TweenArgs& args = {});
/// A springy swell of the local scale by `amount` that settles back (punch curve).
void punch_scale(GameObject& go, Vector3 amount, const TweenArgs& args = {});

/// Stops every tween of the object, without callbacks.
void stop(GameObject& go);
/// Stops the object's tweens of one kind.
void stop(GameObject& go, TweenKind kind);
/// Stops every tween made with this name, on any object.
void stop_by_name(std::string_view name);
/// The object's tweens, waiting or running.
int count(GameObject& go);
int count(GameObject& go, TweenKind kind);
/// The duration of the object's oldest tween; nullopt when it has none.
std::optional<float> duration(GameObject& go);
/// Gives the object's oldest tween a new duration (its elapsed time stays); false when it has none.
bool set_duration(GameObject& go, float time);

} // namespace tween

} // namespace tf
