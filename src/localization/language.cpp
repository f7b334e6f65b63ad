/*
 * Holds one language's texts by key, under a name trimmed and lower-cased for comparison.
 */
#include "localization/language.hpp"

#include <cctype>

namespace Localization {

std::string normalized_language_name(std::string_view text) {
    // The cast matters: a negative char passed to isspace is undefined behaviour.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

Language::Language(std::string header_name) : name(normalized_language_name(header_name)) {}

bool Language::Add(const std::string& key, std::string value) {
    // A repeated key keeps its first value and returns false.
    return keyValuePair.emplace(key, std::move(value)).second;
}

std::string Language::ValueOfKey(const std::string& key) const {
    auto it = keyValuePair.find(key);
    // A missing key and a stored empty text look the same to the caller.
    return it == keyValuePair.end() ? std::string() : it->second;
}

} // namespace Localization
