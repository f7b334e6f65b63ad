#pragma once
// Color: linear RGBA floats, normally 0..1.
//
//   named      white, black, red, green, blue, yellow, cyan, magenta, gray/grey, clear
//   maths      lerp (t clamped), + - (component-wise), * Color (component-wise), * / scalar
//   equality   == approximate, as Vector4 (squared difference below 1e-10)
//   bytes      from_rgba32(r, g, b, a), to_rgba32 (rounded and clamped)
//   text       to_hex "#RRGGBBAA" / to_hex_rgb "#RRGGBB"; from_hex parses "#RGB", "#RGBA",
//              "#RRGGBB", "#RRGGBBAA" ('#' optional), std::nullopt for anything else

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/vector.hpp"

namespace tf {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    /// The warm yellow (1, 0.92, 0.016) rather than pure (1, 1, 0).
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    /// Fully transparent black.
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    /// From 0..255 bytes.
    static constexpr Color from_rgba32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// To 0..255 bytes (clamped, rounded to nearest), order r, g, b, a.
    std::array<std::uint8_t, 4> to_rgba32() const;

    /// a + (b - a) * t per component, t clamped to 0..1.
    static Color lerp(Color a, Color b, float t);
    static Color lerp_unclamped(Color a, Color b, float t);

    /// "#RRGGBBAA", upper-case hex.
    std::string to_hex() const;
    /// "#RRGGBB", upper-case hex, alpha left out.
    std::string to_hex_rgb() const;
    /// Parses "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (either case, '#' optional; missing alpha
    /// is 1); anything else gives std::nullopt.
    static std::optional<Color> from_hex(std::string_view text);

    constexpr Vector4 to_vector4() const { return {r, g, b, a}; }
    static constexpr Color from_vector4(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
};

constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator/(Color c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}

/// Approximate: squared difference of the four components below 1e-10.
constexpr bool operator==(Color x, Color y) {
    return x.to_vector4() == y.to_vector4();
}
constexpr bool operator!=(Color x, Color y) {
    return !(x == y);
}

/// "RGBA(r, g, b, a)".
std::ostream& operator<<(std::ostream& os, Color c);

} // namespace tf
