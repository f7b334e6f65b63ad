/*
 * Publishes the level's manager through a static reference once it starts, and registers its
 * fields by name.
 */
#include "creatures/safari_level_manager.hpp"

tf::Ref<SafariLevel_Manager> SafariLevel_Manager::_instance;

void SafariLevel_Manager::start() {
    _instance = this;
}

TF_REGISTER(SafariLevel_Manager) {
    r.field("_instance", &SafariLevel_Manager::_instance);
    r.field("Jeep_safari", &SafariLevel_Manager::Jeep_safari);
}
