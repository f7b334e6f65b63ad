/*
 * Stores all tweens in one vector, tweens_, sorted by ever-increasing id, and steps them in the
 * tween phase. add appends a request; advance first starts those whose delay has run out (begin,
 * conflicts_drop_new, capture), then works out each running tween's fraction, has apply write the
 * pose or value and after_step make the callbacks. Stopping a tween only marks it dead; compact
 * removes it outside a step, so indices hold while callbacks add or stop tweens. by_object_ lists
 * the ids of each object's live tweens, oldest first. Names, callbacks and hooks live apart in
 * Extra slots.
 */
#include "engine/tween/tween_system.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"

namespace tf {
namespace {

// Marks a tween that has no Extra slot.
constexpr uint32_t no_extra = UINT32_MAX;

Vector3 xyz(Vector4 v) {
    return {v.x, v.y, v.z};
}
Vector4 xyzw(Vector3 v) {
    return {v.x, v.y, v.z, 0};
}

// Checks w as well, as colour values carry their alpha there.
bool finite(Vector4 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

float axis_of(Vector4 v, int k) {
    return k == 0 ? v.x : k == 1 ? v.y : v.z;
}

// Exact comparison: a request is the same only when every number is the same.
bool same_bits(Vector4 a, Vector4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Overwrites the components of `base` that `axes` selects with those of `v`.
Vector3 masked(Vector3 base, Vector3 v, Axes axes) {
    if (axes == Axes::XYZ) return v;
    if (has_axis(axes, 0)) base.x = v.x;
    if (has_axis(axes, 1)) base.y = v.y;
    if (has_axis(axes, 2)) base.z = v.z;
    return base;
}

template <class F> void run_hook(const char* what, F&& f) {
    if (Engine* e = Engine::current_or_null())
        e->guarded(what, nullptr, std::forward<F>(f));
    else
        f();
}

} // namespace

// Goes from waiting (started false) to running to dead. Holds plain values so that add and compact
// can copy it cheaply; strings and functions belong in Extra. Callbacks may append to tweens_ and
// move its elements, so no reference to a Tween may be used after one.
struct TweenSystem::Tween {
    uint64_t id = 0;
    // Not owned. on_object_destroyed marks the tween dead, and dead tweens are skipped before this
    // pointer is followed.
    GameObject* object = nullptr;
    // Index into extras_, returned to free_extras_ by compact and not at the moment the tween
    // dies.
    uint32_t extra = no_extra;
    float time = 1;
    float delay = 0;
    float elapsed = 0;  ///< time in the current cycle, delay included
    uint32_t cycle = 0; ///< cycles completed (loops); odd = a ping-pong's way back
    Op op = Op::MoveTo;
    TweenKind kind = TweenKind::Move;
    Method method = Method::To;
    EaseType ease = EaseType::OutExpo;
    EaseCurve curve = nullptr; ///< the ease curve (the punch curve for punches), chosen once
    LoopType loop = LoopType::None;
    Axes axes = Axes::XYZ;
    bool is_local = false;
    bool ignore_time_scale = false;
    bool started = false;
    bool fresh = false; ///< started in this step's start pass
    bool dead = false;
    Vector4 request; ///< the values asked for (compared between requests)
    Vector4 a;       ///< start value (0 for displacements)
    Vector4 b;       ///< end value, or the whole displacement
    Vector4 applied; ///< displacement applied so far, or a value tween's current value
    // RotateTo turning about one Euler axis only: rotation = before * turn(angle) * after, one
    // sine and cosine a step instead of three.
    int8_t turn_axis = -1; ///< 0..2, or -1 for a full Euler conversion
    // Meaningful only while turn_axis is 0 or more.
    Quaternion before, after;
};

// Each one is allocated separately, so a reference stays valid when extras_ grows during a
// callback. Slots are reused after compact has reset them.
struct TweenSystem::Extra {
    std::string name;
    std::string on_start, on_update, on_complete;
    GameObject* start_target = nullptr; ///< as given, for comparisons
    GameObject* update_target = nullptr;
    GameObject* complete_target = nullptr;
    // Used for delivery, while the raw pointers above tell whether a target was given at all. When
    // a given target's Ref yields null, the message is dropped and does not go to the tweened
    // object instead.
    Ref<GameObject> start_ref, update_ref, complete_ref;
    Arg start_params, update_params, complete_params;
    std::function<void()> start_hook, update_hook, complete_hook;
    ValueHooks values;
};

// Defined here because the containers need Tween and Extra as complete types.
TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenSystem& tween_system(Engine& engine) {
    if (TweenSystem* s = engine.system<TweenSystem>()) return *s;
    return engine.add_system(std::make_unique<TweenSystem>());
}

void TweenSystem::run_phase(Phase phase, Engine& engine) {
    if (phase != Phase::Tweens) return;
    advance(engine.time().delta_time(), engine.time().unscaled_delta_time(), engine.random());
}

// ---- requests -------------------------------------------------------------------------------

void TweenSystem::add(GameObject& go, Op op, TweenKind kind, Method method, Vector4 request,
                      Vector4 request_to, const TweenArgs& args, ValueHooks hooks) {
    // Runs before anything is stored, so a rejected request leaves no trace. A NaN would also
    // compare unequal to itself, and same_request could never recognise a repeated request.
    if (!finite(request) || !finite(request_to) || !std::isfinite(args.time) || !std::isfinite(args.delay)) {
        report_bad_data("tween on " + go.name(),
                        "time, delay and values must be finite numbers; request dropped");
        return;
    }
    Tween tw;
    // Ids only grow and tweens are appended, which keeps tweens_ sorted for the binary search in
    // find.
    tw.id = next_id_++;
    tw.object = &go;
    tw.op = op;
    tw.kind = kind;
    tw.method = method;
    tw.ease = args.ease;
    // Punches take the punch curve whatever ease was asked for; tw.ease keeps the request as given
    // for comparison.
    tw.curve = ease_curve(kind == TweenKind::Punch ? EaseType::Punch : args.ease);
    tw.loop = args.loop;
    tw.axes = args.axes;
    tw.is_local = args.is_local;
    tw.ignore_time_scale = args.ignore_time_scale;
    // Negative times count as 0. Such a tween finishes in the step that starts it, since its run
    // time of 0 or more already reaches 0.
    tw.time = args.time > 0 ? args.time : 0;
    tw.delay = args.delay > 0 ? args.delay : 0;
    if (tw.time == 0) tw.loop = LoopType::None; // an instant tween cannot cycle
    // A LoopType cast from raw data can hold other numbers. advance would treat them as looping,
    // so they are turned into a single run here.
    if (static_cast<unsigned>(tw.loop) > 2u) {
        report_bad_data("tween on " + go.name(), "unknown loop mode; playing once");
        tw.loop = LoopType::None;
    }
    tw.request = request;
    // Value tweens have their ends now, and capture leaves them alone. For the other kinds a and b
    // are filled in when the tween starts.
    if (kind == TweenKind::Value) {
        tw.a = request;
        tw.b = request_to;
        tw.applied = request;
    }

    // Targets and parameters alone do not ask for a slot: without an operation name there is no
    // message to use them in.
    const bool needs_extra = !args.name.empty() || !args.on_start.empty() || !args.on_update.empty() ||
                             !args.on_complete.empty() || args.start_hook || args.update_hook ||
                             args.complete_hook || hooks.on_float || hooks.on_vector2 || hooks.on_vector3 ||
                             hooks.on_color;
    if (needs_extra) {
        uint32_t slot;
        if (!free_extras_.empty()) {
            // Slots on this list were reset by compact, so nothing of their former tween is left
            // in them.
            slot = free_extras_.back();
            free_extras_.pop_back();
        } else {
            slot = static_cast<uint32_t>(extras_.size());
            extras_.push_back(std::make_unique<Extra>());
        }
        Extra& ex = *extras_[slot];
        ex.name = args.name;
        ex.on_start = args.on_start;
        ex.on_update = args.on_update;
        ex.on_complete = args.on_complete;
        ex.start_target = args.on_start_target;
        ex.update_target = args.on_update_target;
        ex.complete_target = args.on_complete_target;
        ex.start_ref = args.on_start_target;
        ex.update_ref = args.on_update_target;
        ex.complete_ref = args.on_complete_target;
        ex.start_params = args.on_start_params;
        ex.update_params = args.on_update_params;
        ex.complete_params = args.on_complete_params;
        ex.start_hook = args.start_hook;
        ex.update_hook = args.update_hook;
        ex.complete_hook = args.complete_hook;
        // Moved out only now, after the test above has looked at the hooks.
        ex.values = std::move(hooks);
        tw.extra = slot;
    }
    // From here on the id list, first_waiting_, live_ and waiting_ must change together with the
    // vector. mark_dead, kill and advance undo these steps one by one.
    by_object_[&go].push_back(tw.id);
    first_waiting_ = std::min(first_waiting_, tweens_.size());
    tweens_.push_back(tw);
    ++live_;
    ++waiting_;
}

// ---- the step -------------------------------------------------------------------------------

TweenSystem::Tween* TweenSystem::find(uint64_t id) {
    // Needs tweens_ sorted by id. The result may be a tween that is already dead, and the pointer
    // holds only until the next add or compact.
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const Tween& t, uint64_t v) { return t.id < v; });
    return it != tweens_.end() && it->id == id ? &*it : nullptr;
}

const TweenSystem::Tween* TweenSystem::find(uint64_t id) const {
    return const_cast<TweenSystem*>(this)->find(id);
}

void TweenSystem::advance(float scaled_dt, float unscaled_dt, Random& random) {
    // A callback that ends up here again during a step is ignored; a nested pass would step the
    // tweens twice.
    if (advancing_) return;
    // Must come before advancing_ is set, because compact refuses to run during a step.
    if (dirty_) compact();
    advancing_ = true;
    // Tweens made by callbacks during this step wait for the next one.
    const size_t n = tweens_.size();

    // Starts first, so that a request replacing a running tween stops it before it moves again.
    if (waiting_ > 0) {
        // Finds the index of the first tween that goes on waiting; n stands for none. The next
        // start pass begins there and skips the older, started tweens.
        size_t still_waiting = n;
        for (size_t i = first_waiting_; i < n; ++i) {
            Tween& tw = tweens_[i];
            if (tw.started || tw.dead) continue;
            const float d = tw.ignore_time_scale ? unscaled_dt : scaled_dt;
            // The order of the tests matters: the clock is advanced in the last one, so an
            // inactive object or a frame without time leaves the delay where it was. With a delay
            // of 0.5 and steps of 0.2, elapsed reaches 0.6 in the third step; the tween starts
            // there and applies its value for the 0.1 past the delay.
            if (!tw.object->active_in_hierarchy() || !(d > 0) || (tw.elapsed += d) < tw.delay) {
                still_waiting = std::min(still_waiting, i);
                continue;
            }
            // The tween leaves the waiting count here. begin sets started before anything else, so
            // a kill inside it does not lower the count a second time.
            --waiting_;
            tw.fresh = true;
            begin(i);
        }
        first_waiting_ = std::min(still_waiting, n); // tweens added meanwhile sit at n and after
    }

    for (size_t i = 0; i < n; ++i) {
        // Fetched anew for each index, since callbacks of an earlier tween may have moved the
        // vector.
        Tween* tw = &tweens_[i];
        // dead is tested first, so the object of a stopped tween is not touched.
        if (tw->dead || !tw->started || !tw->object->active_in_hierarchy()) continue;
        if (tw->fresh) {
            tw->fresh = false; // its time was counted by the start pass
        } else {
            const float d = tw->ignore_time_scale ? unscaled_dt : scaled_dt;
            if (!(d > 0)) continue;
            tw->elapsed += d;
        }
        float linear; // fraction of the current cycle's run, 0..1
        float t;      // fraction along start -> end
        bool done = false;
        if (tw->loop == LoopType::None) {
            const float run = tw->elapsed - tw->delay;
            // Time past the end is dropped. As run is not below 0 here, a time of 0 always takes
            // this branch and the division below never sees it.
            if (run >= tw->time) {
                done = true;
                linear = t = 1;
            } else {
                linear = t = run / tw->time;
            }
        } else {
            const float period = tw->delay + tw->time;
            if (tw->elapsed >= period) {
                // One long frame can finish several cycles. With delay 0.5, time 1 and elapsed 3.2
                // the period is 1.5, so k = 2 and 0.2 remains, which lies within the next cycle's
                // delay.
                const float k = std::floor(tw->elapsed / period);
                // The max guards against a tiny negative remainder from rounding.
                tw->elapsed = std::max(0.0f, tw->elapsed - k * period);
                // Keeps relative moves going forward across the restart. Say b is 10, 9 has been
                // applied and the new cycle's target is 1: applied becomes -1 and the next step
                // moves 2, the missing 1 of the old cycle and 1 of the new. Without it the object
                // would jump back by 8.
                if (tw->loop == LoopType::Loop &&
                    (tw->op == Op::MoveSelf || tw->op == Op::MoveAdd || tw->op == Op::RotateSelf))
                    tw->applied -= tw->b * k; // each finished cycle adds its whole displacement
                tw->cycle += static_cast<uint32_t>(k);
            }
            const float w = tw->elapsed - tw->delay;
            // During the repeated delay w is not positive and the fraction stays at 0, which holds
            // the cycle's first value.
            linear = w > 0 ? w / tw->time : 0;
            // The way back runs the same curve in reverse: in an odd cycle a fraction of 0.25
            // gives t = 0.75.
            t = (tw->loop == LoopType::PingPong && (tw->cycle & 1u)) ? 1 - linear : linear;
        }
        apply(*tw, t, linear, done, random);
        // tw must not be used after this call, as callbacks may have moved the vector; after_step
        // gets the index for the same reason.
        if (done || tw->extra != no_extra) after_step(i, done);
    }
    // Cleared first, or compact would return without doing anything.
    advancing_ = false;
    if (dirty_) compact();
}

// Works by index because the start callbacks can add tweens. The order matters: the conflict check
// comes first, so a dropped duplicate sends no on_start; the pose is captured last, so changes
// made by the start callbacks count as the starting point. Returns false when the tween was
// dropped or stopped on the way.
bool TweenSystem::begin(size_t i) {
    tweens_[i].started = true;
    if (tweens_[i].kind != TweenKind::Value && conflicts_drop_new(i)) return false;
    if (const uint32_t e = tweens_[i].extra; e != no_extra) {
        Extra& ex = *extras_[e];
        if (!ex.on_start.empty()) {
            GameObject* to = ex.start_target ? ex.start_ref.get() : tweens_[i].object;
            if (to) to->send_message(ex.on_start, ex.start_params, SendMessageOptions::DontRequireReceiver);
        }
        if (ex.start_hook) run_hook("tween start", ex.start_hook);
        // A start callback may have stopped this tween, in which case its object must not be read
        // any more.
        if (tweens_[i].dead) return false;
    }
    capture(tweens_[i]);
    return true;
}

// Returns true when the new tween was dropped. The scan goes from oldest to newest and ends at the
// first tween that decides, so one call stops at most one tween.
bool TweenSystem::conflicts_drop_new(size_t i) {
    Tween& nw = tweens_[i];
    auto it = by_object_.find(nw.object);
    if (it == by_object_.end()) return false;
    for (uint64_t id : it->second) {
        if (id == nw.id) continue;
        Tween* x = find(id);
        if (!x || x->dead) continue;
        // Ends the search even if the value tween is still waiting; same-kind tweens made after it
        // are not looked at.
        if (x->kind == TweenKind::Value) return false;
        if (!x->started || x->kind != nw.kind) continue;
        if (x->method != nw.method) return false;
        if (!same_request(*x, nw)) {
            // kill edits the list this loop walks over, so both branches that call it return at
            // once.
            kill(*x); // a changed request replaces the running one
            return false;
        }
        kill(nw); // the very same request is already running
        return true;
    }
    return false;
}

bool TweenSystem::same_request(const Tween& x, const Tween& y) const {
    // Compares what was asked for, not the captured start and end. time is the present one, so a
    // tween changed by set_duration no longer equals a repeat of its original request and is
    // replaced by it.
    if (x.op != y.op || !same_bits(x.request, y.request) || x.axes != y.axes || x.time != y.time ||
        x.delay != y.delay || x.ease != y.ease || x.loop != y.loop || x.is_local != y.is_local ||
        x.ignore_time_scale != y.ignore_time_scale)
        return false;
    // Stands in for a missing slot, so a tween without Extra can equal one whose slot holds
    // nothing but hooks.
    static const Extra none;
    const Extra& ex = x.extra != no_extra ? *extras_[x.extra] : none;
    const Extra& ey = y.extra != no_extra ? *extras_[y.extra] : none;
    return ex.name == ey.name && ex.on_start == ey.on_start && ex.on_update == ey.on_update &&
           ex.on_complete == ey.on_complete && ex.start_target == ey.start_target &&
           ex.update_target == ey.update_target && ex.complete_target == ey.complete_target &&
           ex.start_params == ey.start_params && ex.update_params == ey.update_params &&
           ex.complete_params == ey.complete_params;
}

// Fixes the start and end values from the object's present state. It runs once, in the step where
// the tween starts.
void TweenSystem::capture(Tween& tw) {
    Transform& tr = tw.object->transform();
    const Vector3 req = xyz(tw.request);
    const Vector3 none{};
    switch (tw.op) {
    case Op::MoveTo: {
        const Vector3 p = tw.is_local ? tr.local_position() : tr.position();
        tw.a = xyzw(p);
        // Components not selected get the same start and end.
        tw.b = xyzw(masked(p, req, tw.axes));
        break;
    }
    case Op::MoveSelf:
    case Op::MoveAdd:
    case Op::RotateSelf: {
        // rotate_by counts in turns: 0.25 becomes 90 degrees. Moves and rotate_add use their
        // amount as it is.
        const Vector3 amount = tw.method == Method::By && tw.op == Op::RotateSelf ? req * 360.0f : req;
        tw.a = {};
        tw.b = xyzw(masked(none, amount, tw.axes));
        tw.applied = {};
        break;
    }
    case Op::RotateTo: {
        const Vector3 e = tw.is_local ? tr.local_euler_angles() : tr.euler_angles();
        Vector3 target = e;
        int turning = 0;
        tw.turn_axis = -1;
        for (int k = 0; k < 3; ++k)
            if (has_axis(tw.axes, k)) {
                // Takes the short way by letting the target leave the usual range: from 350 to 10
                // degrees the difference is +20 and the target becomes 370.
                target[k] = e[k] + mathf::delta_angle(e[k], req[k]);
                if (target[k] != e[k]) {
                    ++turning;
                    tw.turn_axis = static_cast<int8_t>(k);
                }
            }
        // With a single turning axis the other two factors are constant. For x, before is qy and
        // after is qz; for y, nothing stands before and qx * qz after; for z, qy * qx stands
        // before and nothing after.
        if (turning == 1) {
            // euler(x, y, z) = qy * qx * qz: split off the factors that stay fixed.
            const Quaternion qx = Quaternion::euler(e.x, 0, 0);
            const Quaternion qy = Quaternion::euler(0, e.y, 0);
            const Quaternion qz = Quaternion::euler(0, 0, e.z);
            const Quaternion one = Quaternion::identity();
            tw.before = tw.turn_axis == 0 ? qy : tw.turn_axis == 1 ? one : qy * qx;
            tw.after = tw.turn_axis == 0 ? qz : tw.turn_axis == 1 ? qx * qz : one;
        } else {
            // The loop above left the last turning axis here; several axes need the full
            // conversion.
            tw.turn_axis = -1;
        }
        tw.a = xyzw(e);
        tw.b = xyzw(target);
        break;
    }
    case Op::ScaleTo: {
        const Vector3 s = tr.local_scale();
        // With a start scale of 2 and a request of 3, To ends at 3, Add at 5 and By at 6.
        Vector3 target = req;
        if (tw.method == Method::Add)
            target = s + req;
        else if (tw.method == Method::By)
            target = {s.x * req.x, s.y * req.y, s.z * req.z};
        tw.a = xyzw(s);
        tw.b = xyzw(masked(s, target, tw.axes));
        break;
    }
    case Op::ShakePosition:
    case Op::PunchPosition:
        // Here a is the rest pose and b the size of the swing, 0 on the axes not selected; b is
        // not an end value.
        tw.a = xyzw(tw.is_local ? tr.local_position() : tr.position());
        tw.b = xyzw(masked(none, req, tw.axes));
        break;
    case Op::PunchScale:
        tw.a = xyzw(tr.local_scale());
        tw.b = xyzw(masked(none, req, tw.axes));
        break;
    case Op::ValueFloat:
    case Op::ValueVector2:
    case Op::ValueVector3:
    case Op::ValueColor:
        break; // from and to were given
    }
}

void TweenSystem::apply(Tween& tw, float t, float linear, bool done, Random& random) {
    // t follows the curve and runs backwards on a ping-pong's return; linear is the plain fraction
    // of the cycle. done replaces the computed value with the exact end.
    Transform& tr = tw.object->transform();
    auto position = [&] { return tw.is_local ? tr.local_position() : tr.position(); };
    auto set_position = [&](Vector3 p) {
        if (tw.is_local)
            tr.set_local_position(p);
        else
            tr.set_position(p);
    };
    // At the end b is used as it stands, since a + (b - a) can differ from b by rounding.
    auto eased = [&] { return done ? tw.b : tw.a + (tw.b - tw.a) * tw.curve(t); };
    // Displacements: the step moves by what the curve adds since the last step.
    auto displacement = [&] {
        // With b = 10 and curve values 0.5 and then 0.8, the steps move 5 and then 3. Because
        // differences are added, other movement of the object in the meantime is kept.
        const Vector4 target = done ? tw.b : tw.b * tw.curve(t);
        const Vector3 delta = xyz(target - tw.applied);
        tw.applied = target;
        return delta;
    };

    switch (tw.op) {
    case Op::MoveTo: {
        const Vector3 v = xyz(eased());
        // The components not driven are read afresh, so something else can move them while the
        // tween runs.
        set_position(tw.axes == Axes::XYZ ? v : masked(position(), v, tw.axes));
        break;
    }
    case Op::MoveSelf:
        tr.translate(displacement(), Space::Self);
        break;
    case Op::MoveAdd: {
        const Vector3 delta = displacement();
        if (tw.is_local)
            tr.set_local_position(tr.local_position() + delta);
        else
            tr.translate(delta, Space::World);
        break;
    }
    case Op::RotateTo: {
        Quaternion q;
        if (const int k = tw.turn_axis; k >= 0) {
            const float from = axis_of(tw.a, k), to = axis_of(tw.b, k);
            const float angle = done ? to : from + (to - from) * tw.curve(t);
            // A unit quaternion holds the sine and cosine of half the angle: for 90 degrees both
            // are about 0.707.
            const float half = angle * (mathf::deg2rad * 0.5f);
            const float sn = std::sin(half), cs = std::cos(half);
            const Quaternion turn(k == 0 ? sn : 0, k == 1 ? sn : 0, k == 2 ? sn : 0, cs);
            q = tw.before * turn * tw.after;
        } else {
            q = Quaternion::euler(xyz(eased()));
        }
        if (tw.is_local)
            tr.set_local_rotation(q);
        else
            tr.set_rotation(q);
        break;
    }
    case Op::RotateSelf:
        tr.rotate(displacement(), Space::Self);
        break;
    case Op::ScaleTo:
        tr.set_local_scale(xyz(eased()));
        break;
    case Op::ValueFloat:
    case Op::ValueVector2:
    case Op::ValueVector3:
    case Op::ValueColor:
        // Nothing is written to the object; fire_update hands the value on from applied.
        tw.applied = eased();
        break;
    case Op::ShakePosition: {
        Vector3 p = xyz(tw.a);
        if (!done) {
            // Shrinks with the plain fraction: an amount of 2 at 0.75 gives offsets within 0.5.
            // The offset is taken from the captured position and not from the last one, so the
            // shake does not drift.
            const float impact = 1 - linear;
            for (int k = 0; k < 3; ++k)
                if (has_axis(tw.axes, k)) p[k] += random.range(-tw.b[k] * impact, tw.b[k] * impact);
        }
        set_position(tw.axes == Axes::XYZ ? p : masked(position(), p, tw.axes));
        break;
    }
    case Op::PunchPosition:
    case Op::PunchScale: {
        // The swing factor is 0 at the end, which gives back exactly the captured pose.
        const float u = done ? 0.0f : tw.curve(t);
        const Vector3 v = xyz(tw.a + tw.b * u);
        if (tw.op == Op::PunchScale)
            tr.set_local_scale(masked(tr.local_scale(), v, tw.axes));
        else
            set_position(tw.axes == Axes::XYZ ? v : masked(position(), v, tw.axes));
        break;
    }
    }
}

// Sends the last update before on_complete. A finished tween is dead by then, but its Extra lasts
// until compact, which cannot run during the step.
void TweenSystem::after_step(size_t i, bool done) {
    if (done) kill(tweens_[i]); // finished: stop() and count() in the callbacks no longer see it
    const uint32_t e = tweens_[i].extra;
    if (e == no_extra) return;
    Extra& ex = *extras_[e]; // extras stay put while callbacks add tweens
    fire_update(i);
    if (!done) return;
    if (!ex.on_complete.empty()) {
        GameObject* to = ex.complete_target ? ex.complete_ref.get() : tweens_[i].object;
        if (to) to->send_message(ex.on_complete, ex.complete_params, SendMessageOptions::DontRequireReceiver);
    }
    if (ex.complete_hook) run_hook("tween complete", ex.complete_hook);
}

void TweenSystem::fire_update(size_t i) {
    const Tween& tw = tweens_[i];
    Extra& ex = *extras_[tw.extra];
    // Copied before the first callback, because a callback that adds a tween can move the vector
    // and leave tw dangling.
    const Vector4 v = tw.applied;
    const Op op = tw.op;
    GameObject* self = tw.object;
    if (!ex.on_update.empty()) {
        GameObject* to = ex.update_target ? ex.update_ref.get() : self;
        if (to) {
            // Vector and colour tweens send their fixed parameters here; their values reach engine
            // code through the hooks below.
            const Arg arg = op == Op::ValueFloat ? Arg{v.x} : ex.update_params;
            to->send_message(ex.on_update, arg, SendMessageOptions::DontRequireReceiver);
        }
    }
    if (op == Op::ValueFloat && ex.values.on_float)
        run_hook("tween update", [&] { ex.values.on_float(v.x); });
    if (op == Op::ValueVector2 && ex.values.on_vector2)
        run_hook("tween update", [&] { ex.values.on_vector2({v.x, v.y}); });
    if (op == Op::ValueVector3 && ex.values.on_vector3)
        run_hook("tween update", [&] { ex.values.on_vector3(xyz(v)); });
    if (op == Op::ValueColor && ex.values.on_color)
        run_hook("tween update", [&] { ex.values.on_color({v.x, v.y, v.z, v.w}); });
    if (ex.update_hook) run_hook("tween update", ex.update_hook);
}

// ---- removal and queries --------------------------------------------------------------------

void TweenSystem::mark_dead(Tween& tw) {
    // Leaves the id in by_object_, which is the caller's job to remove. Must not be called for a
    // dead tween, or the counts would drop twice.
    tw.dead = true;
    --live_;
    if (!tw.started) --waiting_;
    dirty_ = true;
    // The subtraction requires tw to be an element of tweens_, not a copy.
    min_dead_ = std::min(min_dead_, static_cast<size_t>(&tw - tweens_.data()));
}

// Marks the tween dead and takes its id off the object's list at once, so the queries do not see
// it even before compact has run. A second call does nothing.
void TweenSystem::kill(Tween& tw) {
    if (tw.dead) return;
    mark_dead(tw);
    auto it = by_object_.find(tw.object);
    if (it == by_object_.end()) return;
    auto& ids = it->second;
    // remove keeps the order of the other ids, on which duration and set_duration rely to find the
    // oldest.
    ids.erase(std::remove(ids.begin(), ids.end(), tw.id), ids.end());
    if (ids.empty()) by_object_.erase(it);
}

void TweenSystem::compact() {
    // A step holds indices and Extra references that removal would upset. dirty_ stays set, and
    // advance calls again when it is finished.
    if (advancing_) return;
    // Stable: tweens keep the order they were made in (later ones win when two pose one object).
    size_t w = std::min(min_dead_, tweens_.size());
    // A first waiting tween in front of the gap keeps its index; otherwise the loop below looks
    // for it among the tweens that move. SIZE_MAX means not found yet.
    size_t first_wait = first_waiting_ < w ? first_waiting_ : SIZE_MAX;
    for (size_t r = w; r < tweens_.size(); ++r) {
        Tween& tw = tweens_[r];
        if (tw.dead) {
            if (tw.extra != no_extra) {
                *extras_[tw.extra] = Extra{};
                // The slot was emptied above, which releases its strings and whatever its hooks
                // had captured.
                free_extras_.push_back(tw.extra);
            }
            continue;
        }
        if (!tw.started && first_wait == SIZE_MAX) first_wait = w;
        if (w != r) tweens_[w] = tw;
        ++w;
    }
    tweens_.resize(w);
    // With nothing waiting this is the size, so the next add lowers or keeps it at its own index.
    first_waiting_ = std::min(first_wait, tweens_.size());
    min_dead_ = SIZE_MAX;
    dirty_ = false;
}

void TweenSystem::on_object_destroyed(GameObject& go) {
    stop(go);
}

void TweenSystem::stop(GameObject& go) {
    auto it = by_object_.find(&go);
    if (it == by_object_.end()) return;
    // The list is taken out and its entry erased first, so mark_dead is enough and the ids need
    // not be removed one at a time.
    const std::vector<uint64_t> ids = std::move(it->second);
    by_object_.erase(it);
    for (uint64_t id : ids)
        if (Tween* tw = find(id); tw && !tw->dead) mark_dead(*tw);
}

void TweenSystem::stop(GameObject& go, TweenKind kind) {
    auto it = by_object_.find(&go);
    if (it == by_object_.end()) return;
    // A copy, because kill shortens the object's list and erases the entry once it is empty.
    const std::vector<uint64_t> ids = it->second;
    for (uint64_t id : ids)
        if (Tween* tw = find(id); tw && tw->kind == kind) kill(*tw);
}

void TweenSystem::stop_by_name(std::string_view name) {
    // kill changes flags and id lists but not the vector, so this loop may go on after it.
    for (Tween& tw : tweens_)
        if (!tw.dead && tw.extra != no_extra && extras_[tw.extra]->name == name) kill(tw);
}

int TweenSystem::count(const GameObject& go) const {
    auto it = by_object_.find(&go);
    // Dead tweens leave the list when they are stopped, so its length is the count.
    return it == by_object_.end() ? 0 : static_cast<int>(it->second.size());
}

int TweenSystem::count(const GameObject& go, TweenKind kind) const {
    auto it = by_object_.find(&go);
    if (it == by_object_.end()) return 0;
    int n = 0;
    for (uint64_t id : it->second)
        if (const Tween* tw = find(id); tw && tw->kind == kind) ++n;
    return n;
}

std::optional<float> TweenSystem::duration(const GameObject& go) const {
    auto it = by_object_.find(&go);
    if (it == by_object_.end() || it->second.empty()) return std::nullopt;
    // Ids are appended as tweens are made, so the front is the oldest, waiting or running.
    const Tween* tw = find(it->second.front());
    return tw ? std::optional<float>(tw->time) : std::nullopt;
}

bool TweenSystem::set_duration(GameObject& go, float time) {
    auto it = by_object_.find(&go);
    if (it == by_object_.end() || it->second.empty()) return false;
    Tween* tw = find(it->second.front());
    if (!tw) return false;
    if (!std::isfinite(time)) {
        report_bad_data("tween on " + go.name(), "duration must be a finite number; kept");
        // True because a tween exists, even though its duration did not change.
        return true;
    }
    // elapsed is kept, so the fraction shifts at the next step: halfway through 2 seconds becomes
    // a quarter of the way through 4.
    tw->time = time > 0 ? time : 0;
    // A loop must keep a time above 0, since advance divides by the time and by the period.
    if (tw->time == 0) tw->loop = LoopType::None;
    return true;
}

size_t TweenSystem::size() const {
    // tweens_.size() would include dead tweens that compact has not removed yet.
    return live_;
}

} // namespace tf
