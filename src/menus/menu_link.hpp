#pragma once
// Reaching another screen's component through name binding, for screens that may not exist yet.
//
//   linked_component(cls, field, type)   the component the object-reference `field` of the live
//                                        instance of class `cls` (its static "_instance") points
//                                        at, when it is of `type`; null when any step is missing

#include <string_view>

#include "engine/scene/component.hpp"

namespace menus {

tf::Component* linked_component(std::string_view cls, std::string_view field, const tf::ClassInfo& type);

template <class T> T* linked(std::string_view cls, std::string_view field) {
    return static_cast<T*>(linked_component(cls, field, T::static_class_info()));
}

} // namespace menus
