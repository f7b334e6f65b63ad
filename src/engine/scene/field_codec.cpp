/*
 * Turns numbers, bools, vectors, rotations, colours and enum values into text and back, and cuts
 * list text into items. Each reader parses into a local first and assigns the caller's value only
 * after the whole text was accepted. Vector2, Vector3 and Color share parse_floats and
 * floats_text, while Quaternion goes through the Vector3 codec. split_list_text feeds the
 * std::vector codec in the header, which reads every item with the item type's own codec.
 */
#include "engine/scene/field_codec.hpp"

namespace tf {

bool FieldCodec<int>::from_text(std::string_view s, int& v) {
    auto r = parse_int(s);
    if (!r) return false;
    v = *r;
    return true;
}
bool FieldCodec<float>::from_text(std::string_view s, float& v) {
    auto r = parse_float(s);
    if (!r) return false;
    v = *r;
    return true;
}
bool FieldCodec<double>::from_text(std::string_view s, double& v) {
    auto r = parse_double(s);
    if (!r) return false;
    v = *r;
    return true;
}
bool FieldCodec<bool>::from_text(std::string_view s, bool& v) {
    auto r = parse_bool(s);
    if (!r) return false;
    v = *r;
    return true;
}

namespace {
/// "(1, 2, 3)" or "1 2 3" or "1,2,3" into exactly n floats.
bool parse_floats(std::string_view s, float* out, size_t n) {
    // Works on a copy because commas are overwritten with spaces: "(1, 2, 3)" loses its
    // parentheses, becomes "1  2  3" and yields three tokens.
    std::string t = trim(s);
    // Parentheses come off only as a pair; a lone one stays in its token and goes to parse_float
    // with it.
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') t = t.substr(1, t.size() - 2);
    for (char& ch : t)
        if (ch == ',') ch = ' ';
    size_t count = 0;
    size_t i = 0;
    while (i < t.size()) {
        // A run of separators counts as one, so "1,,2" reads as two numbers.
        while (i < t.size() && t[i] == ' ')
            ++i;
        if (i >= t.size()) break;
        size_t j = i;
        while (j < t.size() && t[j] != ' ')
            ++j;
        // One token too many fails the whole text before anything is written past the end of out.
        if (count >= n) return false;
        auto v = parse_float(std::string_view(t).substr(i, j - i));
        if (!v) return false;
        // out may be partly filled when a later token fails, so callers pass a scratch array and
        // not the target's own members.
        out[count++] = *v;
        i = j;
    }
    // Too few numbers fail as well; an empty text gives count 0 and is refused for any n above 0.
    return count == n;
}
std::string floats_text(const float* v, size_t n) {
    std::string out = "(";
    for (size_t i = 0; i < n; ++i) {
        if (i) out += ", ";
        out += format_number(v[i]);
    }
    return out + ")";
}
} // namespace

std::string FieldCodec<Vector2>::to_text(const Vector2& v) {
    float f[2] = {v.x, v.y};
    return floats_text(f, 2);
}
bool FieldCodec<Vector2>::from_text(std::string_view s, Vector2& v) {
    float f[2];
    if (!parse_floats(s, f, 2)) return false;
    v = {f[0], f[1]};
    return true;
}
std::string FieldCodec<Vector3>::to_text(const Vector3& v) {
    float f[3] = {v.x, v.y, v.z};
    return floats_text(f, 3);
}
bool FieldCodec<Vector3>::from_text(std::string_view s, Vector3& v) {
    float f[3];
    if (!parse_floats(s, f, 3)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}
std::string FieldCodec<Quaternion>::to_text(const Quaternion& q) {
    // The text holds Euler angles, so from_text rebuilds the rotation with Quaternion::euler and
    // does not restore the four stored components directly.
    return FieldCodec<Vector3>::to_text(q.euler_angles());
}
bool FieldCodec<Quaternion>::from_text(std::string_view s, Quaternion& q) {
    Vector3 e;
    if (!FieldCodec<Vector3>::from_text(s, e)) return false;
    q = Quaternion::euler(e);
    return true;
}
std::string FieldCodec<Color>::to_text(const Color& c) {
    float f[4] = {c.r, c.g, c.b, c.a};
    return floats_text(f, 4);
}
bool FieldCodec<Color>::from_text(std::string_view s, Color& c) {
    float f[4];
    // Four numbers are tried first. "1 0 0" ends with count 3, fails here and is read again below
    // as an opaque red with alpha 1.
    if (parse_floats(s, f, 4)) {
        c = {f[0], f[1], f[2], f[3]};
        return true;
    }
    if (parse_floats(s, f, 3)) {
        c = {f[0], f[1], f[2], 1};
        return true;
    }
    return false;
}

std::string enum_to_text(int value, std::span<const char* const> names) {
    // The sign is checked before the cast to size_t, since a negative value would turn into a huge
    // index.
    if (value >= 0 && static_cast<size_t>(value) < names.size()) return names[static_cast<size_t>(value)];
    // Values without a name, and enums with no name table, are written as decimal numbers, which
    // enum_from_text reads back through parse_int.
    return std::to_string(value);
}

bool enum_from_text(std::string_view s, int& value, std::span<const char* const> names) {
    // Names are compared exactly, case included, and come before numbers; the index of the match
    // is the value, so names must be listed in value order from 0.
    for (size_t i = 0; i < names.size(); ++i) {
        if (s == names[i]) {
            value = static_cast<int>(i);
            return true;
        }
    }
    // A number is taken as it is, without a check against the count of names.
    if (auto v = parse_int(s)) {
        value = *v;
        return true;
    }
    return false;
}

std::optional<std::vector<std::string>> split_list_text(std::string_view s) {
    std::string t = trim(s);
    // nullopt means the text is not a list at all, whereas "[]" is a valid list and returns an
    // empty vector.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
    t = t.substr(1, t.size() - 2);
    std::vector<std::string> out;
    // Without this test the final push_back would turn "[]" into a list of one empty item.
    if (trim(t).empty()) return out;
    // Commas inside parentheses belong to a vector value.
    int depth = 0;
    std::string cur;
    for (char ch : t) {
        if (ch == '(') ++depth;
        if (ch == ')') --depth;
        // In "[(1, 2), (3, 4)]" the inner commas are met at depth 1 and kept, so only the middle
        // one splits and the items are "(1, 2)" and "(3, 4)".
        if (ch == ',' && depth == 0) {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += ch;
        }
    }
    // The last item has no comma after it and is added here; "[a,]" therefore gives "a" and an
    // empty item.
    out.push_back(trim(cur));
    return out;
}

namespace detail {

// Cuts at every comma, whatever the parentheses, and strips blanks and parentheses from both ends
// of each part, so "(1, 2), (3, 4)" becomes the flat list 1, 2, 3, 4. The parts are views into
// text and are valid only as long as its characters are.
std::vector<std::string_view> split_packed(std::string_view text) {
    std::vector<std::string_view> parts;
    auto trim = [](std::string_view p) {
        while (!p.empty() && (p.front() == ' ' || p.front() == '\t' || p.front() == '('))
            p.remove_prefix(1);
        while (!p.empty() && (p.back() == ' ' || p.back() == '\t' || p.back() == ')'))
            p.remove_suffix(1);
        return p;
    };
    size_t start = 0;
    // n commas give n + 1 parts, so an empty text still returns one empty part.
    for (;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(trim(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

} // namespace detail

} // namespace tf
