#pragma once
// Localization::TextReader: reads the tab-separated multi-language table once per run.
//
//   resourceFileName    the table's resource name ("MultiLanguageData")
//   awake               keeps its object across scene loads and loads the table, unless a table is
//                       already loaded (a second reader changes nothing)
//   allLanguages        one Language per header column, in header order (static)
//   numberOfLanguages   header fields - 1 (static)
//   parse               line 1: an ignored first field, then the language names; every other
//                       line: a key, then one text per language. A short line gives the missing
//                       languages no text, a repeated key keeps its first line, a trailing "\r" is
//                       dropped, empty lines are skipped; each is logged with its line number
//
// Registered by name as "TextReader".

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.hpp"
#include "localization/language.hpp"

namespace Localization {

class TextReader : public tf::Component {
    TF_COMPONENT(TextReader, tf::Component)
public:
    void awake() override;

    /// Replaces the table with the one in `text`; `where` names it in logs.
    static void parse(std::string_view text, std::string_view where);
    /// Forgets the table, as at the start of a run.
    static void clear_table();

    static std::vector<Language> allLanguages;
    static int numberOfLanguages;

    std::string resourceFileName = "MultiLanguageData";
    std::string multiLanguageTextAsset;
    std::string allLangCombinedText;
    std::vector<std::string> splitTextsIntoLines;
};

} // namespace Localization
