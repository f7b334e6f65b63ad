/*
 * Looks the ads manager up by class name on each call, so callers need neither its type nor a
 * stored pointer.
 */
#include "services/ads_by_name.hpp"

#include <charconv>

#include "state/named_calls.hpp"

namespace services {

tf::Component* ads_manager() {
    return game::find_live("AdsManager");
}

bool ads_call(std::string_view op, const tf::Arg& arg) {
    return game::call_by_name(ads_manager(), op, arg);
}

std::string ads_field(std::string_view name) {
    tf::Component* c = ads_manager();
    const tf::Field* f = c ? c->class_info().find_field(name) : nullptr;
    return f ? f->get(c) : std::string();
}

// The whole text must be a number that fits an int: "12" gives 12, while "12s", "" or an
// overflowing value gives def.
int ads_number(std::string_view name, int def) {
    std::string text = ads_field(name);
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? v : def;
}

} // namespace services
