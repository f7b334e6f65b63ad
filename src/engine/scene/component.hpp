#pragma once
// Component: a behaviour attached to a GameObject.
//
//   lifecycle     awake, on_enable, start, fixed_update, update, late_update, on_gui, on_disable,
//                 on_destroy, trigger enter/stay/exit, application pause/focus (override what you need)
//   enabled       set_enabled; is_active_and_enabled
//   delayed calls invoke / invoke_repeating / cancel_invoke / is_invoking, by operation name
//   coroutines    start_coroutine (a Routine, or an operation by name), stop_coroutine(s)
//   messages      send_message to this component's object
//   declaring     TF_COMPONENT(Class, Base) inside the class, TF_REGISTER(Class) { ... } in its .cpp
//
// Order within a frame and the lifecycle rules are the engine's (engine.hpp).

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/object.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/schedule/routine.hpp"

namespace tf {

/// The per-frame callback lists the engine keeps (update, late update, fixed update, GUI); a
/// component holds its place in each.
inline constexpr int callback_list_count = 4;

class Collider;
class GameObject;
class Transform;
class Engine;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };
using RoutineId = uint64_t;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual const ClassInfo& class_info() const = 0;
    static const ClassInfo& static_class_info();

    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;
    /// The object's name.
    const std::string& name() const;
    const std::string& tag() const;
    bool compare_tag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    /// Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool is_active_and_enabled() const { return live_; }

    template <class T> T* get_component() const;

    // Lifecycle, called by the engine.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void fixed_update() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_gui() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_application_pause(bool) {}
    virtual void on_application_focus(bool) {}

    // Delayed calls of a registered operation (no argument) on game time.
    void invoke(std::string_view op, float delay);
    void invoke_repeating(std::string_view op, float delay, float period);
    void cancel_invoke();
    void cancel_invoke(std::string_view op);
    bool is_invoking() const;
    bool is_invoking(std::string_view op) const;

    // Coroutines, stopped with the component and when the object is deactivated.
    RoutineId start_coroutine(Routine routine);
    /// Starts the registered operation `op` (which returns a Routine) with its argument.
    RoutineId start_coroutine(std::string_view op, const Arg& arg = {});
    void stop_coroutine(RoutineId id);
    /// Stops the coroutines started by this name.
    void stop_coroutine(std::string_view op);
    void stop_all_coroutines();

    /// Calls `op` on every component of this object that has it.
    void send_message(std::string_view op, const Arg& arg = {},
                      SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Invoker;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool start_queued_ = false;
    bool destroying_ = false;
    int32_t slots_[callback_list_count] = {-1, -1, -1, -1};
    uint32_t invoke_head_ = UINT32_MAX; ///< the first of its delayed calls in the invoker
};

using Behaviour = Component;

namespace detail {
template <class C> constexpr uint32_t callbacks_of() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&C::update), void (Component::*)()>) mask |= CbUpdate;
    if constexpr (!std::is_same_v<decltype(&C::late_update), void (Component::*)()>) mask |= CbLateUpdate;
    if constexpr (!std::is_same_v<decltype(&C::fixed_update), void (Component::*)()>) mask |= CbFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&C::on_gui), void (Component::*)()>) mask |= CbOnGui;
    return mask;
}
template <class C> const ClassInfo* base_info_of() {
    using B = typename C::base_type;
    if constexpr (std::is_same_v<B, Component>)
        return &Component::static_class_info();
    else
        return &B::static_class_info();
}
} // namespace detail

} // namespace tf

/// Inside a component class: declares its class information. `Base` is its direct base.
#define TF_COMPONENT(Class, Base)                                                                            \
public:                                                                                                      \
    using base_type = Base;                                                                                  \
    static const ::tf::ClassInfo& static_class_info();                                                       \
    const ::tf::ClassInfo& class_info() const override {                                                     \
        return static_class_info();                                                                          \
    }                                                                                                        \
                                                                                                             \
private:

/// In the component's .cpp: its registration list; the body receives `r`, a Registrar<Class>.
#define TF_REGISTER(Class)                                                                                   \
    static void tf_describe_##Class(::tf::Registrar<Class>& r);                                              \
    const ::tf::ClassInfo& Class::static_class_info() {                                                      \
        static const ::tf::ClassInfo info = ::tf::detail::make_class_info<Class>(                            \
            #Class, ::tf::detail::base_info_of<Class>(), &tf_describe_##Class);                              \
        return info;                                                                                         \
    }                                                                                                        \
    [[maybe_unused]] static const bool tf_registered_##Class =                                               \
        (::tf::ClassRegistry::add(Class::static_class_info()), true);                                        \
    static void tf_describe_##Class([[maybe_unused]] ::tf::Registrar<Class>& r)

/// For a class of static state only (no component): its static fields and operations by name.
#define TF_REGISTER_STATICS(Class)                                                                           \
    static void tf_describe_##Class(::tf::Registrar<Class>& r);                                              \
    [[maybe_unused]] static const bool tf_registered_##Class = [] {                                          \
        static const ::tf::ClassInfo info =                                                                  \
            ::tf::detail::make_class_info<Class>(#Class, nullptr, &tf_describe_##Class);                     \
        ::tf::ClassRegistry::add(info);                                                                      \
        return true;                                                                                         \
    }();                                                                                                     \
    static void tf_describe_##Class([[maybe_unused]] ::tf::Registrar<Class>& r)

#include "engine/scene/game_object.hpp"
