#pragma once
// Calls by name into components that a scene may or may not carry: the ads manager, the result
// panels, the aiming camera, the safari holder. A missing class, instance or operation skips the
// call, as the game does for its optional singletons.
//
//   find_live(class)              the first live instance (of that class or one derived from it),
//                                 or null
//   component_named(object, class) the component of that class on the object, or null
//   call_by_name(target, op, arg)  runs a registered operation; false when there is none
//   call_live(class, op, arg)      both together

#include <string_view>

#include "engine/scene/component.hpp"

namespace game {

tf::Component* find_live(std::string_view class_name);
tf::Component* component_named(const tf::GameObject& go, std::string_view class_name);
bool call_by_name(tf::Component* target, std::string_view op, const tf::Arg& arg = {});
bool call_live(std::string_view class_name, std::string_view op, const tf::Arg& arg = {});

} // namespace game

namespace game {

/// A registered static bool field read by name (`fallback` when the class or field is missing).
bool static_flag(std::string_view class_name, std::string_view field, bool fallback);
/// Sets a registered static field by name from text; false when it is missing or refuses the value.
bool set_static(std::string_view class_name, std::string_view field, std::string_view value);

} // namespace game
