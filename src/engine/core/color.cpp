/*
 * Conversions between float colours, bytes and text, plus interpolation. Byte and hex output both
 * go through to_byte, so they round and clamp alike; hex parsing gathers byte channels and hands
 * them to from_rgba32. Nothing here keeps state, and bad hex text comes back as an empty optional.
 */
#include "engine/core/color.hpp"

#include <cmath>
#include <ostream>

#include "engine/core/format.hpp"
#include "engine/core/mathf.hpp"

namespace tf {

namespace {
// NaN is caught first because std::lround has no defined result for it. Halves round away from
// zero: 0.5 gives 127.5, stored as 128.
std::uint8_t to_byte(float v) {
    if (std::isnan(v)) return 0;
    return static_cast<std::uint8_t>(std::lround(mathf::clamp01(v) * 255.0f));
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void append_hex(std::string& out, std::uint8_t v) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += digits[v >> 4];
    out += digits[v & 15];
}
} // namespace

std::array<std::uint8_t, 4> Color::to_rgba32() const {
    return {to_byte(r), to_byte(g), to_byte(b), to_byte(a)};
}

Color Color::lerp(Color x, Color y, float t) {
    return lerp_unclamped(x, y, mathf::clamp01(t));
}

Color Color::lerp_unclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

std::string Color::to_hex() const {
    std::string out = to_hex_rgb();
    append_hex(out, to_byte(a));
    return out;
}

std::string Color::to_hex_rgb() const {
    std::string out = "#";
    append_hex(out, to_byte(r));
    append_hex(out, to_byte(g));
    append_hex(out, to_byte(b));
    return out;
}

std::optional<Color> Color::from_hex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    int v[8];
    // The bound of 8 protects v; longer text still reaches the switch, whose default refuses it. A
    // second '#' fails here as a non-digit.
    for (std::size_t i = 0; i < text.size() && i < 8; ++i) {
        v[i] = hex_value(text[i]);
        if (v[i] < 0) return std::nullopt;
    }
    std::uint8_t c[4] = {0, 0, 0, 255};
    switch (text.size()) {
    case 3:
    case 4: // one digit per channel, doubled: "F80" is "FF8800"
        // Multiplying by 17 repeats the digit: F is 15 * 17 = 255. With three digits c[3] keeps
        // its 255, so the colour is opaque.
        for (std::size_t i = 0; i < text.size(); ++i)
            c[i] = static_cast<std::uint8_t>(v[i] * 17);
        break;
    case 6:
    case 8:
        for (std::size_t i = 0; i < text.size() / 2; ++i)
            c[i] = static_cast<std::uint8_t>(v[2 * i] * 16 + v[2 * i + 1]);
        break;
    default:
        return std::nullopt;
    }
    return from_rgba32(c[0], c[1], c[2], c[3]);
}

std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "RGBA(" << format_number(c.r) << ", " << format_number(c.g) << ", " << format_number(c.b)
              << ", " << format_number(c.a) << ')';
}

} // namespace tf
