#pragma once
// TweenSystem: runs every tween of the engine in the frame's tween phase.
//
//   tween_system(engine)   the engine's system, added on first use
//   advance(dt, udt, rng)  one step (the phase calls it with the frame's scaled and unscaled dt)
//   add(...)               a new request (the tween:: functions in tween.hpp build these)
//   control                stop / stop_by_name / count / duration / set_duration, per object
//
// Tweens sit in one flat array of plain records in the order they were made, so a step is a
// straight pass with no allocation; names, callbacks and hooks live in a side table that only
// tweens using them touch. Each tween picks its ease curve once, and a rotate_to that turns about
// one Euler axis keeps the other two as fixed factors, so its step costs one sine and cosine. Each object's
// tweens are also listed by id for the per-object queries and the same-kind comparison made when a tween
// starts (rules in tween.hpp).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/engine.hpp"
#include "engine/tween/tween.hpp"

namespace tf {

class TweenSystem : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    void run_phase(Phase phase, Engine& engine) override;
    void on_object_destroyed(GameObject& go) override;

    /// One tween step: scaled_dt for ordinary tweens, unscaled_dt for those ignoring the time scale.
    void advance(float scaled_dt, float unscaled_dt, Random& random);

    /// What a tween does with its values each step.
    enum class Op : uint8_t {
        MoveTo,     ///< absolute position
        MoveSelf,   ///< displacement along the object's own axes
        MoveAdd,    ///< displacement along world (or parent) axes
        RotateTo,   ///< absolute Euler angles
        RotateSelf, ///< turn in degrees about the object's own axes
        ScaleTo,    ///< absolute local scale
        ValueFloat,
        ValueVector2,
        ValueVector3,
        ValueColor,
        ShakePosition,
        PunchPosition,
        PunchScale,
    };
    /// The method within a kind ("to", "by", "add" ...): same-kind tweens of different methods
    /// run side by side.
    enum class Method : uint8_t { To, By, Add, Value, Position, Scale };

    /// Receivers of value tweens for engine code.
    struct ValueHooks {
        std::function<void(float)> on_float;
        std::function<void(Vector2)> on_vector2;
        std::function<void(Vector3)> on_vector3;
        std::function<void(Color)> on_color;
    };

    /// Adds a tween. `request` holds the values as asked for (position, amount, or for value
    /// tweens `from`, with `to` in `request_to`); bad numbers are reported and the request dropped.
    void add(GameObject& go, Op op, TweenKind kind, Method method, Vector4 request, Vector4 request_to,
             const TweenArgs& args, ValueHooks hooks = {});

    void stop(GameObject& go);
    void stop(GameObject& go, TweenKind kind);
    void stop_by_name(std::string_view name);
    int count(const GameObject& go) const;
    int count(const GameObject& go, TweenKind kind) const;
    std::optional<float> duration(const GameObject& go) const;
    bool set_duration(GameObject& go, float time);
    /// Tweens alive in the whole engine.
    size_t size() const;

private:
    struct Tween;
    struct Extra;

    Tween* find(uint64_t id);
    const Tween* find(uint64_t id) const;
    bool begin(size_t i);
    bool conflicts_drop_new(size_t i);
    bool same_request(const Tween& a, const Tween& b) const;
    void capture(Tween& tw);
    void apply(Tween& tw, float t, float linear, bool done, Random& random);
    void after_step(size_t i, bool done);
    void fire_update(size_t i);
    void mark_dead(Tween& tw);
    void kill(Tween& tw);
    void compact();

    std::vector<Tween> tweens_;
    std::vector<std::unique_ptr<Extra>> extras_;
    std::vector<uint32_t> free_extras_;
    std::unordered_map<const GameObject*, std::vector<uint64_t>> by_object_;
    uint64_t next_id_ = 1;
    size_t live_ = 0;
    size_t waiting_ = 0;         ///< alive and not started yet
    size_t first_waiting_ = 0;   ///< no tween before this index is waiting to start
    size_t min_dead_ = SIZE_MAX; ///< no dead tween before this index
    bool dirty_ = false;
    bool advancing_ = false;
};

/// The engine's tween system, added on first use.
TweenSystem& tween_system(Engine& engine);

} // namespace tf
