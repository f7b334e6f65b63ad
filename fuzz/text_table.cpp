// The tab-separated multi-language table: any text gives a table (bad lines are logged).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "localization/text_reader.hpp"
#include "quiet.hpp"

// Parses the input into TextReader's static table, checks that the table agrees with itself, and
// empties it for the next input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tf::fuzz::quiet();
    Localization::TextReader::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    const int columns = Localization::TextReader::numberOfLanguages;
    // The sign is tested first, as the cast would turn -1 into a huge size.
    if (columns < 0 || static_cast<std::size_t>(columns) != Localization::TextReader::allLanguages.size())
        std::abort();
    // Looking up a stored key must give the text stored beside it.
    for (const auto& language : Localization::TextReader::allLanguages)
        for (const auto& [key, text] : language.keyValuePair)
            if (language.ValueOfKey(key) != text) std::abort();
    Localization::TextReader::clear_table();
    return 0;
}
