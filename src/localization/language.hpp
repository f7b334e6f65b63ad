#pragma once
// Localization::Language: one column of the multi-language table.
//
//   name            the header name, lowered to small letters and trimmed of white space
//   keyValuePair    key -> text; a key is kept once (the first line that gives it wins)
//   ValueOfKey(k)   the text, or "" when the key is absent

#include <string>
#include <unordered_map>

namespace Localization {

class Language {
public:
    explicit Language(std::string header_name);

    /// Adds the pair unless the key is already there; false (and nothing changed) when it is.
    bool Add(const std::string& key, std::string value);
    std::string ValueOfKey(const std::string& key) const;

    std::string name;
    std::unordered_map<std::string, std::string> keyValuePair;
};

/// Lowered to small letters (ASCII) and trimmed of surrounding white space.
std::string normalized_language_name(std::string_view text);

} // namespace Localization
