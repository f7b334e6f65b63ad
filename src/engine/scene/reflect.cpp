/*
 * Provides the run-time type information that messages, saved fields and references rely on.
 * ClassInfo records are linked through base, and lookups by name walk that chain from the derived
 * class upwards. The registry maps class names to those records behind a single mutex.
 * GameObject::send_message uses find_operation and then convert_arg to fit the argument to the
 * operation. The codecs and path functions turn field values and object references into text and
 * back.
 */
#include "engine/scene/reflect.hpp"

#include <algorithm>
#include <mutex>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"

namespace tf {

// ---- arguments ----------------------------------------------------------------------------------

const char* arg_kind_name(ArgKind kind) {
    // The phrases carry their article because they complete sentences such as "message argument
    // must be an int".
    switch (kind) {
    case ArgKind::None:
        return "nothing";
    case ArgKind::Int:
        return "an int";
    case ArgKind::Float:
        return "a float";
    case ArgKind::Bool:
        return "a bool";
    case ArgKind::String:
        return "a string";
    }
    return "?";
}

std::string arg_to_text(const Arg& arg) {
    // One overload for each kind of argument. Without the bool overload a bool would be promoted
    // to int and come out as "1" instead of "true".
    struct V {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return format_number(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(V{}, arg);
}

// Reads text as the wanted kind; nullopt means that it does not parse. None ignores the text, and
// String takes it unchanged, without trimming.
std::optional<Arg> parse_arg(std::string_view text, ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return Arg{};
    case ArgKind::Int:
        if (auto v = parse_int(text)) return Arg{*v};
        return std::nullopt;
    case ArgKind::Float:
        if (auto v = parse_float(text)) return Arg{*v};
        return std::nullopt;
    case ArgKind::Bool:
        if (auto v = parse_bool(text)) return Arg{*v};
        return std::nullopt;
    case ArgKind::String:
        return Arg{std::string(text)};
    }
    return std::nullopt;
}

// Fits an argument to what an operation expects. The order is: nothing wanted, nothing given, text
// given, then conversions between int, float and bool. nullopt means there is no conversion, as
// for a bool to Float or a float to Bool.
std::optional<Arg> convert_arg(const Arg& arg, ArgKind kind) {
    if (kind == ArgKind::None) return Arg{}; // extra arguments are ignored, as a bound button does
    if (std::holds_alternative<std::monostate>(arg)) {
        // A missing argument takes the type's zero value.
        switch (kind) {
        case ArgKind::Int:
            return Arg{0};
        case ArgKind::Float:
            return Arg{0.f};
        case ArgKind::Bool:
            return Arg{false};
        case ArgKind::String:
            return Arg{std::string()};
        default:
            break;
        }
    }
    // Text is parsed, so the string "5" reaches an Int operation as 5, while "abc" is refused if
    // parse_int rejects it.
    if (auto* s = std::get_if<std::string>(&arg)) return parse_arg(*s, kind);
    switch (kind) {
    case ArgKind::Int:
        // The cast drops the fraction towards zero: 2.7 becomes 2 and -2.7 becomes -2.
        if (auto* f = std::get_if<float>(&arg)) return Arg{static_cast<int>(*f)};
        if (auto* b = std::get_if<bool>(&arg)) return Arg{*b ? 1 : 0};
        if (std::holds_alternative<int>(arg)) return arg;
        break;
    case ArgKind::Float:
        if (auto* i = std::get_if<int>(&arg)) return Arg{static_cast<float>(*i)};
        if (std::holds_alternative<float>(arg)) return arg;
        break;
    case ArgKind::Bool:
        // Any int other than 0 is true, so -1 converts to true.
        if (auto* i = std::get_if<int>(&arg)) return Arg{*i != 0};
        if (std::holds_alternative<bool>(arg)) return arg;
        break;
    case ArgKind::String:
        // Whatever is still left here can be written as text, so converting to String does not
        // fail.
        return Arg{arg_to_text(arg)};
    default:
        break;
    }
    return std::nullopt;
}

// ---- class information ----------------------------------------------------------------------------

const Operation* ClassInfo::find_operation(std::string_view op_name) const {
    // The most derived class is searched first, so an operation there hides one of the same name
    // in a base.
    for (const ClassInfo* c = this; c; c = c->base)
        for (const Operation& o : c->operations)
            if (o.name == op_name) return &o;
    return nullptr;
}

const Field* ClassInfo::find_field(std::string_view field_name) const {
    // Same order as find_operation: a derived field wins over a base field with the same name.
    for (const ClassInfo* c = this; c; c = c->base)
        for (const Field& f : c->fields)
            if (f.name == field_name) return &f;
    return nullptr;
}

bool ClassInfo::is_a(const ClassInfo& other) const {
    // Classes are compared by the address of their ClassInfo, not by name, so a class must use one
    // and the same record throughout. A class counts as being itself.
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

// Lists base fields before derived ones, each class in its own declared order. Fields that share a
// name along the chain are all listed, unlike in find_field. The pointers lead into the classes'
// own field lists and stay valid only while those are unchanged.
std::vector<const Field*> ClassInfo::all_fields() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base)
        chain.push_back(c);
    std::vector<const Field*> out;
    // The chain was collected from derived to base, so it is walked backwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const Field& f : (*it)->fields)
            out.push_back(&f);
    return out;
}

namespace {
std::mutex& registry_mutex() {
    // A function-local static is built on first use, so the registry works even when classes are
    // added during static initialisation.
    static std::mutex m;
    return m;
}
std::vector<const ClassInfo*>& registry() {
    static std::vector<const ClassInfo*> r;
    return r;
}
} // namespace

// Stores the address, not a copy, so info must live as long as the registry is used.
void ClassRegistry::add(const ClassInfo& info) {
    std::lock_guard lock(registry_mutex());
    auto& r = registry();
    for (auto& existing : r) {
        if (existing->name == info.name) {
            // A second class with a known name takes over the first one's slot, which keeps names
            // unique in the registry.
            existing = &info;
            return;
        }
    }
    r.push_back(&info);
}

const ClassInfo* ClassRegistry::find(std::string_view name) {
    std::lock_guard lock(registry_mutex());
    // The base class is answered directly and needs no entry in the registry.
    if (name == "Component") return &Component::static_class_info();
    for (const ClassInfo* c : registry())
        if (c->name == name) return c;
    return nullptr;
}

std::vector<const ClassInfo*> ClassRegistry::all() {
    std::lock_guard lock(registry_mutex());
    // Sorts a copy, so the registry keeps its own order and the caller can walk the result without
    // the lock.
    auto out = registry();
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

// ---- codecs ---------------------------------------------------------------------------------------

bool FieldCodec<int>::from_text(std::string_view s, int& v) {
    // parse_int hands back an optional, so v is written only once a value exists.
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
    std::string t = trim(s);
    // The size test keeps substr valid: a text of a single "(" has no matching partner and is left
    // alone.
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') t = t.substr(1, t.size() - 2);
    for (char& ch : t)
        if (ch == ',') ch = ' ';
    size_t count = 0;
    size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && t[i] == ' ')
            ++i;
        // Trailing separators end the loop here instead of producing an empty token, so "1, 2,"
        // still reads as two numbers.
        if (i >= t.size()) break;
        size_t j = i;
        while (j < t.size() && t[j] != ' ')
            ++j;
        if (count >= n) return false;
        // Only the characters from i up to j are parsed; for "1 25" the second token has i = 2 and
        // j = 4.
        auto v = parse_float(std::string_view(t).substr(i, j - i));
        if (!v) return false;
        out[count++] = *v;
        i = j;
    }
    // The count must match exactly, which is how the Color reader tells three numbers from four.
    return count == n;
}
std::string floats_text(const float* v, size_t n) {
    std::string out = "(";
    for (size_t i = 0; i < n; ++i) {
        // The separator goes before every number but the first, giving "(1, 2)", a form
        // parse_floats accepts.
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
    return FieldCodec<Vector3>::to_text(q.euler_angles());
}
bool FieldCodec<Quaternion>::from_text(std::string_view s, Quaternion& q) {
    Vector3 e;
    // e is a scratch value, so q keeps its old rotation when the text is refused.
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
    if (parse_floats(s, f, 4)) {
        c = {f[0], f[1], f[2], f[3]};
        return true;
    }
    // The second attempt parses the text from the start again and overwrites whatever the first
    // one left in f.
    if (parse_floats(s, f, 3)) {
        c = {f[0], f[1], f[2], 1};
        return true;
    }
    return false;
}

std::string enum_to_text(int value, std::span<const char* const> names) {
    // With three names, value 2 gives the third name and value 3 falls through to "3".
    if (value >= 0 && static_cast<size_t>(value) < names.size()) return names[static_cast<size_t>(value)];
    return std::to_string(value);
}

bool enum_from_text(std::string_view s, int& value, std::span<const char* const> names) {
    for (size_t i = 0; i < names.size(); ++i) {
        // Since names come first, a name that looks like a number would win over that number.
        if (s == names[i]) {
            value = static_cast<int>(i);
            return true;
        }
    }
    if (auto v = parse_int(s)) {
        value = *v;
        return true;
    }
    return false;
}

std::optional<std::vector<std::string>> split_list_text(std::string_view s) {
    std::string t = trim(s);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
    // Only the outer brackets are removed.
    t = t.substr(1, t.size() - 2);
    std::vector<std::string> out;
    // The trim makes "[ ]" an empty list as well.
    if (trim(t).empty()) return out;
    // Commas inside parentheses belong to a vector value.
    int depth = 0;
    std::string cur;
    for (char ch : t) {
        if (ch == '(') ++depth;
        if (ch == ')') --depth;
        if (ch == ',' && depth == 0) {
            // Items are trimmed, so "[a,  b]" gives "a" and "b" without the blanks.
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out.push_back(trim(cur));
    return out;
}

// ---- object paths ---------------------------------------------------------------------------------

std::string object_path_text(const GameObject* go) {
    return go ? go->transform().path() : "null";
}

const GameObject* object_of(const Component* c) {
    // Passes null through, so the result can go straight to object_path_text.
    return c ? &c->game_object() : nullptr;
}

GameObject* object_by_path(std::string_view path) {
    Engine* e = Engine::current_or_null();
    if (!e) return nullptr;
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    size_t slash = path.find('/');
    // Without a slash, slash is npos and substr returns the whole path as the root's name.
    std::string_view root_name = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Roots of the active scene first, then the survivors; active objects before inactive ones.
    GameObject* fallback = nullptr;
    for (GameObject* go : e->objects()) {
        // Objects with a parent are skipped, so a path has to start at a root; roots waiting to be
        // destroyed no longer match.
        if (go->transform().parent() || go->destroy_pending() || go->name() != root_name) continue;
        Transform* t = go->transform().find(rest);
        if (!t) continue;
        // Both conditions are tested on different objects: the scene on the root, the activity on
        // the object found at the end of the path.
        if (go->scene() == &e->scenes().active_scene() && t->game_object().active_in_hierarchy())
            return &t->game_object();
        if (!fallback) fallback = &t->game_object();
    }
    return fallback;
}

Component* component_by_path(std::string_view path, const ClassInfo& type) {
    GameObject* go = object_by_path(path);
    if (!go) return nullptr;
    for (auto& c : go->components())
        if (c->class_info().is_a(type)) return c.get();
    return nullptr;
}

} // namespace tf
