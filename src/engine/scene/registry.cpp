/*
 * Converts operation arguments between text and typed values, looks up operations and fields along
 * a class's base chain, and keeps the list of registered classes. Text goes through parse_arg;
 * convert_arg passes strings on to it and uses arg_to_text to make text from other kinds. The list
 * holds pointers, not copies, so a ClassInfo given to ClassRegistry::add must outlive later
 * lookups. One mutex guards the list, but not the ClassInfo objects it hands out.
 */
#include "engine/scene/registry.hpp"

#include <algorithm>
#include <mutex>

#include "engine/core/format.hpp"
#include "engine/scene/component.hpp"

namespace tf {

// ---- arguments ----------------------------------------------------------------------------------

const char* arg_kind_name(ArgKind kind) {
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
    // std::visit needs an overload for each alternative of Arg, so a new alternative fails to
    // compile until it is added here.
    struct V {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return format_number(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(V{}, arg);
}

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

std::optional<Arg> convert_arg(const Arg& arg, ArgKind kind) {
    if (kind == ArgKind::None) return Arg{}; // extra arguments are ignored, as a bound button does
    // An empty string does not count as missing: it holds a std::string and goes to parse_arg
    // below.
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
    if (auto* s = std::get_if<std::string>(&arg)) return parse_arg(*s, kind);
    switch (kind) {
    case ArgKind::Int:
        // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
        if (auto* f = std::get_if<float>(&arg)) return Arg{static_cast<int>(*f)};
        if (auto* b = std::get_if<bool>(&arg)) return Arg{*b ? 1 : 0};
        if (std::holds_alternative<int>(arg)) return arg;
        break;
    case ArgKind::Float:
        if (auto* i = std::get_if<int>(&arg)) return Arg{static_cast<float>(*i)};
        if (std::holds_alternative<float>(arg)) return arg;
        break;
    case ArgKind::Bool:
        if (auto* i = std::get_if<int>(&arg)) return Arg{*i != 0};
        if (std::holds_alternative<bool>(arg)) return arg;
        break;
    case ArgKind::String:
        return Arg{arg_to_text(arg)};
    default:
        break;
    }
    return std::nullopt;
}

// ---- class information ----------------------------------------------------------------------------

const Operation* ClassInfo::find_operation(std::string_view op_name) const {
    // The derived class is searched first, so its entry hides a base entry of the same name. The
    // result points into the operations vector and dangles if that vector reallocates.
    for (const ClassInfo* c = this; c; c = c->base)
        for (const Operation& o : c->operations)
            if (o.name == op_name) return &o;
    return nullptr;
}

const Field* ClassInfo::find_field(std::string_view field_name) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const Field& f : c->fields)
            if (f.name == field_name) return &f;
    return nullptr;
}

bool ClassInfo::is_a(const ClassInfo& other) const {
    // Compares addresses, not names; a class counts as its own kind.
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

std::vector<const Field*> ClassInfo::all_fields() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base)
        chain.push_back(c);
    std::vector<const Field*> out;
    // The chain was collected derived first, so C, B, A is walked backwards as A, B, C. Unlike
    // find_field, this keeps both fields when a derived class repeats a base name.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const Field& f : (*it)->fields)
            out.push_back(&f);
    return out;
}

namespace {
std::mutex& registry_mutex() {
    // Built on first use, because registration blocks call add during static initialisation, when
    // a namespace-level mutex in this file might not exist yet.
    static std::mutex m;
    return m;
}
std::vector<const ClassInfo*>& registry() {
    static std::vector<const ClassInfo*> r;
    return r;
}
} // namespace

void ClassRegistry::add(const ClassInfo& info) {
    std::lock_guard lock(registry_mutex());
    auto& r = registry();
    for (auto& existing : r) {
        if (existing->name == info.name) {
            // Reusing the slot keeps one entry per name; pointers handed out earlier still refer
            // to the replaced info.
            existing = &info;
            return;
        }
    }
    r.push_back(&info);
}

const ClassInfo* ClassRegistry::find(std::string_view name) {
    std::lock_guard lock(registry_mutex());
    // Answered without the list, so Component needs no registration. The lock is already held and
    // is not recursive, so static_class_info must not call back into ClassRegistry.
    if (name == "Component") return &Component::static_class_info();
    for (const ClassInfo* c : registry())
        if (c->name == name) return c;
    return nullptr;
}

std::vector<const ClassInfo*> ClassRegistry::all() {
    std::lock_guard lock(registry_mutex());
    // This is a copy, so sorting leaves the registration order alone and the caller can iterate
    // without the lock.
    auto out = registry();
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

} // namespace tf
