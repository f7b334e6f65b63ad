#include "engine/scene/object.hpp"

namespace tf {

Object::~Object() {
    life_->alive = false;
}

void throw_missing_object(const char* type_name) {
    throw MissingObject(std::string("reference to a missing or destroyed object (") + type_name + ")");
}

} // namespace tf
