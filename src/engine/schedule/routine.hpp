#pragma once
// Coroutines of components.
//
//   Routine                 the return type of a coroutine: `Routine Walk() { co_await Seconds(1); }`
//   Seconds(t)              resume after t seconds of game time (stops while the time scale is 0)
//   RealSeconds(t)          resume after t seconds of real time
//   NextFrame{}             resume in the next frame
//   Until(pred)             resume in the first frame where pred() holds
//   co_await request        any shared_ptr<T> whose T has `bool done() const` (web requests)
//   co_await OtherRoutine() runs the inner routine and resumes when it has finished
//
// A routine runs synchronously up to its first wait when it is started; the scheduler resumes it
// afterwards in the coroutine phase of the frame. The frame is allocated once, at creation.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace tf {

struct Seconds {
    double seconds;
};
struct RealSeconds {
    double seconds;
};
struct NextFrame {};
/// Resumes in the first frame where the predicate holds.
///
/// GCC 12 destroys temporaries of a co_await operand twice. So Until itself has nothing to
/// destroy (the predicate waits on the heap until await_transform takes it over), and a predicate
/// written in place must not own anything either: `co_await Until{[this] { ... }}` is fine, one
/// that captures a shared_ptr or a string by value must be named first:
///     auto ready = [req] { return req->done(); };
///     co_await Until{ready};
struct Until {
    template <class F>
    requires std::is_invocable_r_v < bool, std::decay_t<F>
    & > explicit Until(F&& f) : predicate(new std::function<bool()>(std::forward<F>(f))) {
        static_assert(std::is_lvalue_reference_v<F> ||
                          std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                      "name a predicate that owns captures before awaiting it (see Until)");
    }
    std::function<bool()>* predicate;
};

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, NextFrame, Until, Poll, Child };

class Routine;

/// What a suspended routine waits for. Durations become deadlines when the scheduler arms them.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    bool armed = false;
    double amount = 0;               // seconds to wait, or the deadline once armed
    uint64_t frame = 0;              // NextFrame: the frame it was asked in
    std::function<bool()> predicate; // Until and Poll
    std::unique_ptr<Routine> child;  // Child: the routine awaited
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(Seconds s) { return set(WaitKind::Seconds, s.seconds); }
        std::suspend_always await_transform(RealSeconds s) { return set(WaitKind::RealSeconds, s.seconds); }
        std::suspend_always await_transform(NextFrame) { return set(WaitKind::NextFrame, 0); }
        std::suspend_always await_transform(Until u) {
            set(WaitKind::Until, 0);
            std::unique_ptr<std::function<bool()>> owned(std::exchange(u.predicate, nullptr));
            if (owned) wait.predicate = std::move(*owned);
            return {};
        }
        template <class T>
        requires requires(const T& t) {
            { t.done() } -> std::convertible_to<bool>;
        }
        std::suspend_always await_transform(std::shared_ptr<T> request) {
            set(WaitKind::Poll, 0);
            wait.predicate = [request] { return !request || request->done(); };
            return {};
        }
        std::suspend_always await_transform(Routine child);

    private:
        std::suspend_always set(WaitKind kind, double amount) {
            wait.kind = kind;
            wait.armed = false;
            wait.amount = amount;
            wait.predicate = nullptr;
            wait.child.reset();
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

inline std::suspend_always Routine::promise_type::await_transform(Routine child) {
    set(WaitKind::Child, 0);
    wait.child = std::make_unique<Routine>(std::move(child));
    return {};
}

} // namespace tf
