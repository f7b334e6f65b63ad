#pragma once
// Name binding: the operations and fields a class offers by name.
//
//   Arg, ArgKind        the one optional argument of an operation (int, float, bool or text)
//   OpResult            what an operation gave back: nothing, a text, or a coroutine to start
//   Operation, Field    one registered operation / field (fields read and written as text)
//   ClassInfo           a class's name, base, operations, fields, factory and lifecycle mask
//   ClassRegistry       every registered class by name
//   Registrar<C>        the registration list of one class (see TF_COMPONENT / TF_REGISTER)
//   FieldCodec<T>       how a field type becomes text and back (numbers, bools, strings, vectors,
//                       colours, enums by name, object references by path)
//
// Each class registers in its own .cpp:
//
//   TF_REGISTER(Menu_Handler) {
//       r.op("Btn_PlayClick", &Menu_Handler::Btn_PlayClick);
//       r.op("OnBtn_Click", &Menu_Handler::OnBtn_Click);      // one string argument
//       r.field("mi_Count", &Menu_Handler::mi_Count);
//       r.field("Is_FromLC", &Menu_Handler::Is_FromLC);       // a static field
//   }

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/format.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/object.hpp"
#include "engine/schedule/routine.hpp"

namespace tf {

class Component;
class GameObject;

using Arg = std::variant<std::monostate, int, float, bool, std::string>;
enum class ArgKind : uint8_t { None, Int, Float, Bool, String };

/// Converts an argument to the kind an operation takes ("5" to 5, 1 to 1.0f); nullopt when it can't.
std::optional<Arg> convert_arg(const Arg& arg, ArgKind kind);
/// Parses script text as an argument of the given kind.
std::optional<Arg> parse_arg(std::string_view text, ArgKind kind);
std::string arg_to_text(const Arg& arg);
const char* arg_kind_name(ArgKind kind);

struct OpResult {
    std::optional<std::string> text;
    std::optional<Routine> routine;
};

struct Operation {
    std::string name;
    ArgKind arg = ArgKind::None;
    bool is_static = false;
    bool returns_routine = false;
    bool returns_text = false;
    /// `self` is null for static operations. The argument has already been converted to `arg`.
    std::function<OpResult(Component* self, const Arg& arg)> call;
};

struct Field {
    std::string name;
    std::string type_name;
    bool is_static = false;
    bool writable = true;
    std::function<std::string(const Component* self)> get;
    /// False (and the field unchanged) when the text is not a value of the field's type.
    std::function<bool(Component* self, std::string_view text)> set;
};

/// Which lifecycle callbacks a component class overrides, so the engine lists it only where needed.
enum Callback : uint32_t {
    CbUpdate = 1,
    CbLateUpdate = 2,
    CbFixedUpdate = 4,
    CbOnGui = 8,
};

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    bool is_component = false;
    uint32_t callbacks = 0;
    std::vector<Operation> operations;
    std::vector<Field> fields;
    /// Adds a new instance to the object (components only).
    std::function<Component*(GameObject&)> create;

    /// Searches this class, then its bases.
    const Operation* find_operation(std::string_view op_name) const;
    const Field* find_field(std::string_view field_name) const;
    bool is_a(const ClassInfo& other) const;
    /// Every field of the class and its bases, bases first.
    std::vector<const Field*> all_fields() const;
};

class ClassRegistry {
public:
    static void add(const ClassInfo& info);
    static const ClassInfo* find(std::string_view name);
    static std::vector<const ClassInfo*> all();
};

// ---- Field codecs ----------------------------------------------------------------------------

/// Names of an enumeration's values 0..N-1; specialise with TF_ENUM_NAMES.
template <class E> struct EnumNames {
    static std::span<const char* const> names() { return {}; }
};

template <class T, class Enable = void> struct FieldCodec;

template <> struct FieldCodec<int> {
    static std::string to_text(int v) { return std::to_string(v); }
    static bool from_text(std::string_view s, int& v);
};
template <> struct FieldCodec<float> {
    static std::string to_text(float v) { return format_number(v); }
    static bool from_text(std::string_view s, float& v);
};
template <> struct FieldCodec<double> {
    static std::string to_text(double v) { return format_number(v); }
    static bool from_text(std::string_view s, double& v);
};
template <> struct FieldCodec<bool> {
    static std::string to_text(bool v) { return v ? "true" : "false"; }
    static bool from_text(std::string_view s, bool& v);
};
template <> struct FieldCodec<std::string> {
    static std::string to_text(const std::string& v) { return v; }
    static bool from_text(std::string_view s, std::string& v) {
        v = std::string(s);
        return true;
    }
};
template <> struct FieldCodec<Vector2> {
    static std::string to_text(const Vector2& v);
    static bool from_text(std::string_view s, Vector2& v);
};
template <> struct FieldCodec<Vector3> {
    static std::string to_text(const Vector3& v);
    static bool from_text(std::string_view s, Vector3& v);
};
template <> struct FieldCodec<Quaternion> {
    /// As Euler angles "(x, y, z)".
    static std::string to_text(const Quaternion& q);
    static bool from_text(std::string_view s, Quaternion& q);
};
template <> struct FieldCodec<Color> {
    static std::string to_text(const Color& c);
    static bool from_text(std::string_view s, Color& c);
};

std::string enum_to_text(int value, std::span<const char* const> names);
bool enum_from_text(std::string_view s, int& value, std::span<const char* const> names);

template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string to_text(E v) { return enum_to_text(static_cast<int>(v), EnumNames<E>::names()); }
    static bool from_text(std::string_view s, E& v) {
        int i = 0;
        if (!enum_from_text(s, i, EnumNames<E>::names())) return false;
        v = static_cast<E>(i);
        return true;
    }
};

/// Object references read as the object's path ("Canvas/Panel/Text"), "null" when unset.
std::string object_path_text(const GameObject* go);
GameObject* object_by_path(std::string_view path);
Component* component_by_path(std::string_view path, const ClassInfo& type);
const GameObject* object_of(const Component* c);

template <class T> struct FieldCodec<Ref<T>> {
    static std::string to_text(const Ref<T>& r) {
        if constexpr (std::is_base_of_v<GameObject, T>)
            return object_path_text(r.get());
        else
            return object_path_text(r ? object_of(r.get()) : nullptr);
    }
    static bool from_text(std::string_view s, Ref<T>& r) {
        if (s == "null" || s.empty()) {
            r = nullptr;
            return true;
        }
        if constexpr (std::is_base_of_v<GameObject, T>) {
            GameObject* go = object_by_path(s);
            if (!go) return false;
            r = go;
        } else {
            Component* c = component_by_path(s, T::static_class_info());
            if (!c) return false;
            r = static_cast<T*>(c);
        }
        return true;
    }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static std::string to_text(const std::vector<T>& v) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            out += FieldCodec<T>::to_text(v[i]);
        }
        return out + "]";
    }
    static bool from_text(std::string_view s, std::vector<T>& v);
};

/// Splits "[a, b, c]" into its items (no nesting).
std::optional<std::vector<std::string>> split_list_text(std::string_view s);

template <class T> bool FieldCodec<std::vector<T>>::from_text(std::string_view s, std::vector<T>& v) {
    auto items = split_list_text(s);
    if (!items) return false;
    std::vector<T> out(items->size());
    for (size_t i = 0; i < items->size(); ++i)
        if (!FieldCodec<T>::from_text((*items)[i], out[i])) return false;
    v = std::move(out);
    return true;
}

template <class T> struct FieldCodec<std::vector<Ref<T>>> {
    static std::string to_text(const std::vector<Ref<T>>& v) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            out += FieldCodec<Ref<T>>::to_text(v[i]);
        }
        return out + "]";
    }
    static bool from_text(std::string_view s, std::vector<Ref<T>>& v) {
        auto items = split_list_text(s);
        if (!items) return false;
        std::vector<Ref<T>> out(items->size());
        for (size_t i = 0; i < items->size(); ++i)
            if (!FieldCodec<Ref<T>>::from_text((*items)[i], out[i])) return false;
        v = std::move(out);
        return true;
    }
};

// ---- Registration ----------------------------------------------------------------------------

namespace detail {

template <class A> constexpr ArgKind arg_kind_of() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::String;
    else
        static_assert(sizeof(A) == 0, "operation arguments are int, float, bool or std::string");
}

template <class A> std::decay_t<A> arg_as(const Arg& a) {
    using D = std::decay_t<A>;
    return std::get<D>(a);
}

template <class R, class F> OpResult wrap_result(F&& f) {
    OpResult out;
    if constexpr (std::is_void_v<R>)
        f();
    else if constexpr (std::is_same_v<R, Routine>)
        out.routine = f();
    else if constexpr (std::is_convertible_v<R, std::string>)
        out.text = std::string(f());
    else if constexpr (std::is_arithmetic_v<R> || std::is_enum_v<R>)
        out.text = FieldCodec<R>::to_text(f());
    else
        static_assert(sizeof(R) == 0, "operations return nothing, text, a number or a Routine");
    return out;
}

template <class R> void describe_result(Operation& o) {
    o.returns_routine = std::is_same_v<R, Routine>;
    o.returns_text = !std::is_void_v<R> && !o.returns_routine;
}

template <class T> std::string type_name_of();

} // namespace detail

template <class C> class Registrar {
public:
    explicit Registrar(ClassInfo& info) : info_(info) {}

    /// A member operation with no argument or one int/float/bool/string argument.
    template <class R, class... A> Registrar& op(std::string name, R (C::*fn)(A...)) {
        return add_member_op<R, A...>(std::move(name), fn);
    }
    template <class R, class... A> Registrar& op(std::string name, R (C::*fn)(A...) const) {
        return add_member_op<R, A...>(std::move(name), fn);
    }
    /// A static operation.
    template <class R, class... A> Registrar& op(std::string name, R (*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "at most one argument");
        Operation o;
        o.name = std::move(name);
        o.is_static = true;
        if constexpr (sizeof...(A) == 1) o.arg = detail::arg_kind_of<A...>();
        detail::describe_result<R>(o);
        o.call = [fn](Component*, const Arg& a) -> OpResult {
            if constexpr (sizeof...(A) == 0)
                return detail::wrap_result<R>([&] { return fn(); });
            else
                return detail::wrap_result<R>([&] { return fn(detail::arg_as<A...>(a)); });
        };
        info_.operations.push_back(std::move(o));
        return *this;
    }

    /// A member field, readable and writable as text.
    template <class T> Registrar& field(std::string name, T C::*member) {
        Field f;
        f.name = std::move(name);
        f.type_name = detail::type_name_of<T>();
        f.get = [member](const Component* self) {
            return FieldCodec<T>::to_text(static_cast<const C*>(self)->*member);
        };
        f.set = [member](Component* self, std::string_view text) {
            T value{};
            if (!FieldCodec<T>::from_text(text, value)) return false;
            static_cast<C*>(self)->*member = std::move(value);
            return true;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// A static field (run-wide state), reached as Class.field.
    template <class T> Registrar& field(std::string name, T* variable) {
        using V = std::remove_const_t<T>;
        Field f;
        f.name = std::move(name);
        f.type_name = detail::type_name_of<V>();
        f.is_static = true;
        f.get = [variable](const Component*) { return FieldCodec<V>::to_text(*variable); };
        if constexpr (std::is_const_v<T>) {
            f.writable = false;
            f.set = [](Component*, std::string_view) { return false; };
        } else {
            f.set = [variable](Component*, std::string_view text) {
                T value{};
                if (!FieldCodec<T>::from_text(text, value)) return false;
                *variable = std::move(value);
                return true;
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// A read-only value computed on demand.
    template <class F> Registrar& getter(std::string name, F fn) {
        using R = std::decay_t<std::invoke_result_t<F, const C&>>;
        Field f;
        f.name = std::move(name);
        f.type_name = detail::type_name_of<R>();
        f.writable = false;
        f.get = [fn](const Component* self) {
            return FieldCodec<R>::to_text(fn(*static_cast<const C*>(self)));
        };
        f.set = [](Component*, std::string_view) { return false; };
        info_.fields.push_back(std::move(f));
        return *this;
    }

private:
    template <class R, class... A, class Fn> Registrar& add_member_op(std::string name, Fn fn) {
        static_assert(sizeof...(A) <= 1, "at most one argument");
        Operation o;
        o.name = std::move(name);
        if constexpr (sizeof...(A) == 1) o.arg = detail::arg_kind_of<A...>();
        detail::describe_result<R>(o);
        o.call = [fn](Component* self, const Arg& a) -> OpResult {
            C* c = static_cast<C*>(self);
            if constexpr (sizeof...(A) == 0)
                return detail::wrap_result<R>([&] { return (c->*fn)(); });
            else
                return detail::wrap_result<R>([&] { return (c->*fn)(detail::arg_as<A...>(a)); });
        };
        info_.operations.push_back(std::move(o));
        return *this;
    }
    ClassInfo& info_;
};

namespace detail {
template <class T> std::string type_name_of() {
    if constexpr (std::is_same_v<T, int>)
        return "int";
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        return "float";
    else if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, Vector2>)
        return "Vector2";
    else if constexpr (std::is_same_v<T, Vector3>)
        return "Vector3";
    else if constexpr (std::is_same_v<T, Quaternion>)
        return "Quaternion";
    else if constexpr (std::is_same_v<T, Color>)
        return "Color";
    else if constexpr (std::is_enum_v<T>)
        return "enum";
    else
        return "object";
}

template <class C> constexpr uint32_t callbacks_of();

template <class C>
ClassInfo make_class_info(const char* name, const ClassInfo* base, void (*describe)(Registrar<C>&)) {
    ClassInfo info;
    info.name = name;
    info.base = base;
    if constexpr (std::is_base_of_v<Component, C>) {
        info.is_component = true;
        info.callbacks = callbacks_of<C>();
        if constexpr (!std::is_abstract_v<C>)
            info.create = [](auto& go) -> Component* { return go.template add_component<C>(); };
    }
    Registrar<C> r(info);
    describe(r);
    return info;
}
} // namespace detail

} // namespace tf

/// Specialises EnumNames for an enumeration whose values run 0, 1, 2 ...
#define TF_ENUM_NAMES(Enum, ...)                                                                             \
    template <> struct tf::EnumNames<Enum> {                                                                 \
        static std::span<const char* const> names() {                                                        \
            static const char* const n[] = {__VA_ARGS__};                                                    \
            return n;                                                                                        \
        }                                                                                                    \
    }
