#pragma once
// Field codecs: how a field type becomes text and back.
//
//   numbers, bools, strings   "5", "0.25", "true"
//   Vector2/3, Quaternion     "(x, y, z)" (quaternions as Euler angles); read also as "x y z"
//   Color                     "(r, g, b, a)"; read also without alpha (opaque)
//   enums                     by name (TF_ENUM_NAMES), or by number
//   Ref<T>                    the object's path, "null" when unset
//   std::vector<T>            "[a, b]" of the item's codec
//
// from_text returns false and leaves the value alone when the text is not a value of the type.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/format.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/object_path.hpp"
#include "engine/scene/registry.hpp"

namespace tf {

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

template <class T> struct FieldCodec<Ref<T>> {
    static std::string to_text(const Ref<T>& r) {
        if constexpr (std::is_base_of_v<GameObject, T>)
            return object_path_text(r.get());
        else
            return object_path_text(r ? object_of(r.get()) : nullptr);
    }
    /// "null" or an empty text unsets the reference; a path that finds nothing is not a value.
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

/// Splits "[a, b, c]" into its items; commas inside parentheses belong to an item ("[(1, 2)]").
std::optional<std::vector<std::string>> split_list_text(std::string_view s);

template <class T> struct FieldCodec<std::vector<T>> {
    static std::string to_text(const std::vector<T>& v) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            out += FieldCodec<T>::to_text(v[i]);
        }
        return out + "]";
    }
    static bool from_text(std::string_view s, std::vector<T>& v) {
        auto items = split_list_text(s);
        if (!items) return false;
        std::vector<T> out(items->size());
        for (size_t i = 0; i < items->size(); ++i)
            if (!FieldCodec<T>::from_text((*items)[i], out[i])) return false;
        v = std::move(out);
        return true;
    }
};

} // namespace tf

/// Specialises EnumNames for an enumeration whose values run 0, 1, 2 ...
#define TF_ENUM_NAMES(Enum, ...)                                                                             \
    template <> struct tf::EnumNames<Enum> {                                                                 \
        static std::span<const char* const> names() {                                                        \
            static const char* const n[] = {__VA_ARGS__};                                                    \
            return n;                                                                                        \
        }                                                                                                    \
    }
