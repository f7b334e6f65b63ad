#pragma once
// The ads manager as the adapters, the bridge and the promotion components reach it: by name,
// `AdsManager.Instance` being the first live AdsManager. Everything copes with it absent (a scene
// built without the start-up object, a test).
//
//   ads_manager()          the instance or null
//   ads_call(op, arg)      runs a registered operation on it; false when absent
//   ads_field(name)        a registered field's text; empty when absent
//   ads_number(name, def)  a registered number field; `def` when absent or unreadable

#include <string>
#include <string_view>

#include "engine/scene/component.hpp"

namespace services {

tf::Component* ads_manager();
bool ads_call(std::string_view op, const tf::Arg& arg = {});
std::string ads_field(std::string_view name);
int ads_number(std::string_view name, int def);

} // namespace services
