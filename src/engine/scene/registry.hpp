#pragma once
// The class registry: what each registered class offers by name.
//
//   Arg, ArgKind        the one optional argument of an operation (int, float, bool or text) and its
//                       conversions (parse_arg from script text, convert_arg between kinds)
//   OpResult            what an operation gave back: nothing, a text, or a coroutine to start
//   Operation, Field    one registered operation / field (fields read and written as text)
//   ClassInfo           a class's name, base, operations, fields, factory and lifecycle mask
//   ClassRegistry       every registered class by name
//
// The lists are filled by each class's registration block (reflect.hpp).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/schedule/routine.hpp"

namespace tf {

class Component;
class GameObject;
class Object;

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
    /// For several parameters packed in one text argument: their types ("int,int"); empty otherwise.
    std::string packed;
    /// `self` is null for static operations. The argument has already been converted to `arg`.
    std::function<OpResult(Component* self, const Arg& arg)> call;
};

/// A field read and written as text. `self` is the component for a component class, the
/// GameObject for a class every object carries (its Transform), and null for a static field.
struct Field {
    std::string name;
    std::string type_name;
    bool is_static = false;
    bool writable = true;
    std::function<std::string(const Object* self)> get;
    /// False (and the field unchanged) when the text is not a value of the field's type, or the
    /// field is read-only.
    std::function<bool(Object* self, std::string_view text)> set;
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
    /// A part of every GameObject (the Transform): its fields take the object as `self`.
    bool is_object_part = false;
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
    /// Registering a name again replaces the earlier entry.
    static void add(const ClassInfo& info);
    static const ClassInfo* find(std::string_view name);
    /// Sorted by name.
    static std::vector<const ClassInfo*> all();
};

} // namespace tf
