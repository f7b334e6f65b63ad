/*
 * Finds a component by class and field name through the class registry, so the caller needn't
 * include the other screen's header.
 */
#include "menus/menu_link.hpp"

namespace menus {

tf::Component* linked_component(std::string_view cls, std::string_view field, const tf::ClassInfo& type) {
    const tf::ClassInfo* info = tf::ClassRegistry::find(cls);
    if (!info) return nullptr;
    const tf::Field* instance = info->find_field("_instance");
    const tf::Field* reference = info->find_field(field);
    // `_instance` is read without an object, so it must be static; `field` is read from the owner,
    // so it must not be.
    if (!instance || !instance->is_static || !reference || reference->is_static) return nullptr;
    tf::Component* owner = tf::component_by_path(instance->get(nullptr), *info);
    if (!owner) return nullptr;
    return tf::component_by_path(reference->get(owner), type);
}

} // namespace menus
