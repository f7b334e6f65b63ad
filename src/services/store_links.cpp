#include "services/store_links.hpp"

#include <cctype>
#include <cstdio>

namespace services {

std::string store_details_link(const std::string& package) {
    return "market://details?id=" + package;
}

std::string store_search_link(const std::string& words) {
    std::string out = "market://search?q=";
    for (unsigned char c : words) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace services
