#pragma once
// Objects by path, the way scripts and saved references name them.
//
//   object_path_text     "Canvas/Panel/Text" for an object, "null" for none
//   object_by_path       roots of the active scene first, then the survivors; within those, an
//                        object active in the hierarchy wins over an inactive one of the same path
//   component_by_path    the first component of a class (or a subclass) on the object at a path

#include <string>
#include <string_view>

namespace tf {

class Component;
class GameObject;
struct ClassInfo;

std::string object_path_text(const GameObject* go);
/// Null when there is no engine or no object at the path; a leading '/' is ignored.
GameObject* object_by_path(std::string_view path);
Component* component_by_path(std::string_view path, const ClassInfo& type);
/// The object a component sits on (null for null).
const GameObject* object_of(const Component* c);

} // namespace tf
