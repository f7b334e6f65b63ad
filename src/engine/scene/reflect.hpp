#pragma once
// Name binding: each class's registration list (see TF_COMPONENT / TF_REGISTER in component.hpp).
//
//   Registrar<C>     op (member or static, at most one argument), field (member or static),
//                    getter (read-only, computed), property (read through a getter, written
//                    through a setter, so whatever the setter does on a change happens)
//   ObjectPart<C>    for a class every GameObject carries (its Transform): how to reach it from
//                    the object, which its fields take as `self`
//
// The registry is registry.hpp, the text forms of field types field_codec.hpp.
//
//   TF_REGISTER(Menu_Handler) {
//       r.op("Btn_PlayClick", &Menu_Handler::Btn_PlayClick);
//       r.op("OnBtn_Click", &Menu_Handler::OnBtn_Click);      // one string argument
//       r.field("mi_Count", &Menu_Handler::mi_Count);
//       r.field("Is_FromLC", &Menu_Handler::Is_FromLC);       // a static field
//       r.property("value", &Slider::value, &Slider::set_value);
//   }

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/scene/field_codec.hpp"
#include "engine/scene/registry.hpp"

namespace tf {

/// Specialised by a class that is part of every GameObject: `of(object)` gives the part.
template <class C> struct ObjectPart;

// ---- Registration ----------------------------------------------------------------------------

namespace detail {

template <class T> std::string type_name_of();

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

/// True for the argument types an operation takes as its one Arg.
template <class A> constexpr bool is_plain_arg() {
    using D = std::decay_t<A>;
    return std::is_same_v<D, int> || std::is_same_v<D, float> || std::is_same_v<D, bool> ||
           std::is_same_v<D, std::string>;
}

/// Operations with several arguments, or one of another type (a vector, an enumeration), take them
/// packed in one text, separated by commas: "1,0", "true,false", "0,0,0" for a Vector3.
template <class... A> constexpr bool packed_args() {
    return sizeof...(A) > 1 || (sizeof...(A) == 1 && !(is_plain_arg<A>() && ...));
}

std::vector<std::string_view> split_packed(std::string_view text);

/// Reads one parameter from parts[i..]; a vector takes as many parts as it has components.
template <class T> bool parse_packed_part(const std::vector<std::string_view>& parts, size_t& i, T& out) {
    auto next = [&](std::string_view& p) {
        if (i >= parts.size()) return false;
        p = parts[i++];
        return true;
    };
    std::string_view p;
    if constexpr (std::is_same_v<T, Vector3> || std::is_same_v<T, Vector2>) {
        constexpr int n = std::is_same_v<T, Vector3> ? 3 : 2;
        float v[3] = {};
        for (int k = 0; k < n; ++k) {
            if (!next(p)) return false;
            auto f = parse_float(p);
            if (!f) return false;
            v[k] = *f;
        }
        if constexpr (n == 3)
            out = Vector3{v[0], v[1], v[2]};
        else
            out = Vector2{v[0], v[1]};
        return true;
    } else {
        return next(p) && FieldCodec<T>::from_text(p, out);
    }
}

/// The packed text parsed into the parameters, or nothing when it does not fit them exactly.
template <class... A> std::optional<std::tuple<std::decay_t<A>...>> parse_packed(std::string_view text) {
    const std::vector<std::string_view> parts = split_packed(text);
    std::tuple<std::decay_t<A>...> values;
    size_t i = 0;
    const bool ok = std::apply([&](auto&... v) { return (parse_packed_part(parts, i, v) && ...); }, values);
    if (!ok || i != parts.size()) return std::nullopt;
    return values;
}

/// "int,int" for an operation's packed parameters (shown in errors and listings).
template <class... A> std::string packed_signature() {
    std::string out;
    ((out += (out.empty() ? "" : ","), out += type_name_of<std::decay_t<A>>()), ...);
    return out;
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

/// The instance a field's `self` stands for: the component itself, or the part of the object.
template <class C> const C& self_of(const Object* self) {
    if constexpr (std::is_base_of_v<Object, C>)
        return *static_cast<const C*>(self);
    else
        return ObjectPart<C>::of(*self);
}
template <class C> C& self_of(Object* self) {
    if constexpr (std::is_base_of_v<Object, C>)
        return *static_cast<C*>(self);
    else
        return ObjectPart<C>::of(*self);
}

} // namespace detail

template <class C> class Registrar {
public:
    explicit Registrar(ClassInfo& info) : info_(info) {}

    /// A member operation with no argument, one int/float/bool/string argument, or several (or one of
    /// another type: a vector, an enumeration) packed in one comma-separated text.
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
        f.get = [member](const Object* self) {
            return FieldCodec<T>::to_text(detail::self_of<C>(self).*member);
        };
        f.set = [member](Object* self, std::string_view text) {
            T value{};
            if (!FieldCodec<T>::from_text(text, value)) return false;
            detail::self_of<C>(self).*member = std::move(value);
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
        f.get = [variable](const Object*) { return FieldCodec<V>::to_text(*variable); };
        if constexpr (std::is_const_v<T>) {
            f.writable = false;
            f.set = [](Object*, std::string_view) { return false; };
        } else {
            f.set = [variable](Object*, std::string_view text) {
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
        f.get = [fn](const Object* self) { return FieldCodec<R>::to_text(fn(detail::self_of<C>(self))); };
        f.set = [](Object*, std::string_view) { return false; };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// A value read through `get` and written through `set`, so a write does what the setter does
    /// (clamps, notifies listeners, moves children).
    template <class R, class V>
    Registrar& property(std::string name, R (C::*get)() const, void (C::*set)(V)) {
        using T = std::decay_t<R>;
        static_assert(std::is_same_v<T, std::decay_t<V>>, "the getter and setter take the same type");
        Field f;
        f.name = std::move(name);
        f.type_name = detail::type_name_of<T>();
        f.get = [get](const Object* self) {
            return FieldCodec<T>::to_text((detail::self_of<C>(self).*get)());
        };
        f.set = [set](Object* self, std::string_view text) {
            T value{};
            if (!FieldCodec<T>::from_text(text, value)) return false;
            (detail::self_of<C>(self).*set)(std::move(value));
            return true;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

private:
    template <class R, class... A, class Fn> Registrar& add_member_op(std::string name, Fn fn) {
        Operation o;
        o.name = std::move(name);
        detail::describe_result<R>(o);
        if constexpr (detail::packed_args<A...>()) {
            o.arg = ArgKind::String;
            o.packed = detail::packed_signature<A...>();
            o.call = [fn, sig = o.packed](Component* self, const Arg& a) -> OpResult {
                C* c = static_cast<C*>(self);
                auto values = detail::parse_packed<A...>(std::get<std::string>(a));
                if (!values)
                    throw std::invalid_argument("\"" + std::get<std::string>(a) + "\" does not fit (" + sig +
                                                ")");
                return detail::wrap_result<R>(
                    [&] { return std::apply([&](auto&... v) { return (c->*fn)(v...); }, *values); });
            };
        } else {
            if constexpr (sizeof...(A) == 1) o.arg = detail::arg_kind_of<A...>();
            o.call = [fn](Component* self, const Arg& a) -> OpResult {
                C* c = static_cast<C*>(self);
                if constexpr (sizeof...(A) == 0)
                    return detail::wrap_result<R>([&] { return (c->*fn)(); });
                else
                    return detail::wrap_result<R>([&] { return (c->*fn)(detail::arg_as<A...>(a)); });
            };
        }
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

/// For a part every GameObject carries (its Transform, with ObjectPart<Class> specialised): its
/// fields by name, reached through an object ("Player:Transform.position").
#define TF_REGISTER_PART(Class)                                                                              \
    static void tf_describe_##Class(::tf::Registrar<Class>& r);                                              \
    [[maybe_unused]] static const bool tf_registered_##Class = [] {                                          \
        static const ::tf::ClassInfo info = [] {                                                             \
            ::tf::ClassInfo i = ::tf::detail::make_class_info<Class>(#Class, nullptr, &tf_describe_##Class); \
            i.is_object_part = true;                                                                         \
            return i;                                                                                        \
        }();                                                                                                 \
        ::tf::ClassRegistry::add(info);                                                                      \
        return true;                                                                                         \
    }();                                                                                                     \
    static void tf_describe_##Class([[maybe_unused]] ::tf::Registrar<Class>& r)
