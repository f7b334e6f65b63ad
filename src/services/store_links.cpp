/*
 * Builds market links as plain text; the search words are percent-encoded, while the package id
 * goes in as given.
 */
#include "services/store_links.hpp"

#include <cctype>

namespace services {

std::string store_details_link(const std::string& package) {
    return "market://details?id=" + package;
}

std::string store_search_link(const std::string& words) {
    return "market://search?q=" + percent_encoded(words);
}

std::string percent_encoded(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned so that bytes above 127 stay valid for isalnum() and as indexes into hex. A
    // space, 0x20, splits into 2 and 0 and becomes %20.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace services
