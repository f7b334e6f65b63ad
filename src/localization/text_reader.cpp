/*
 * Turns a tab-separated resource into the static allLanguages list, one Language per column. awake
 * loads the resource only while that list is empty and passes it to parse, which clears the old
 * table, creates the languages from the header and then fills them row by row. Problems in a row
 * are logged and parsing goes on with the next; a missing header ends it with no languages.
 */
#include "localization/text_reader.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/resources.hpp"
#include "engine/scene/engine.hpp"

namespace Localization {

std::vector<Language> TextReader::allLanguages;
int TextReader::numberOfLanguages = 0;

TF_REGISTER(TextReader) {
    r.field("resourceFileName", &TextReader::resourceFileName);
    r.field("numberOfLanguages", &TextReader::numberOfLanguages);
    r.getter("languages", [](const TextReader&) {
        std::vector<std::string> names;
        for (const Language& l : TextReader::allLanguages)
            names.push_back(l.name);
        return names;
    });
}

namespace {

// Keeps empty fields, so "a\t\tb" yields "a", "" and "b", and an empty input yields one empty
// field. The result therefore has at least one element.
std::vector<std::string> split(std::string_view text, char sep) {
    std::vector<std::string> out;
    size_t from = 0;
    while (true) {
        size_t at = text.find(sep, from);
        out.emplace_back(
            text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return out;
}

} // namespace

void TextReader::awake() {
    tf::GameObject::dont_destroy_on_load(game_object());
    // The table is static, so a reader created later in the run finds it filled and leaves it
    // alone.
    if (!allLanguages.empty()) {
        tf::log_info("TextReader on {}: the table is already loaded", name());
        return;
    }
    std::optional<std::string> text = tf::Engine::current().resources().load_text(resourceFileName);
    if (!text) {
        tf::report_bad_data(resourceFileName, "the multi-language table is missing; texts stay empty");
        return;
    }
    multiLanguageTextAsset = *text;
    allLangCombinedText = *text;
    splitTextsIntoLines = split(allLangCombinedText, '\n');
    parse(allLangCombinedText, resourceFileName);
}

void TextReader::clear_table() {
    allLanguages.clear();
    numberOfLanguages = 0;
}

void TextReader::parse(std::string_view text, std::string_view where) {
    clear_table();
    std::vector<std::string> lines = split(text, '\n');
    // A final line feed ends the last line; it does not start an empty one.
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    // Without this, a file with CRLF line ends would carry a "\r" in the last language's name and
    // texts.
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string at = std::string(where) + " line ";

    if (lines.empty() || lines[0].empty()) {
        tf::report_bad_data(where, "the table has no header line; no languages");
        return;
    }
    const std::vector<std::string> header = split(lines[0], '\t');
    // The first header field names no language: "key\tEnglish\tFrench" has three fields and gives
    // 2.
    numberOfLanguages = static_cast<int>(header.size()) - 1;
    for (size_t j = 1; j < header.size(); ++j)
        allLanguages.emplace_back(header[j]);

    for (size_t n = 1; n < lines.size(); ++n) {
        const std::string line_no = at + std::to_string(n + 1);
        if (lines[n].empty()) {
            tf::log_warn("{}: empty, skipped", line_no);
            continue;
        }
        const std::vector<std::string> fields = split(lines[n], '\t');
        const std::string& key = fields[0];
        // A row "k\tHello" has one text; with two languages, only the first receives it.
        const size_t given = fields.size() - 1;
        if (given < allLanguages.size())
            tf::report_bad_data(line_no, "key \"" + key + "\" has " + std::to_string(given) + " texts for " +
                                             std::to_string(allLanguages.size()) +
                                             " languages; the others get none");
        else if (given > allLanguages.size())
            tf::report_bad_data(line_no,
                                "key \"" + key + "\" has more texts than languages; extra ones ignored");
        // Using |= rather than || lets Add run for each language even after one has refused the
        // key.
        bool repeated = false;
        for (size_t j = 0; j < allLanguages.size() && j < given; ++j)
            repeated |= !allLanguages[j].Add(key, fields[j + 1]);
        if (repeated)
            tf::report_bad_data(line_no, "key \"" + key + "\" repeats an earlier line; the first wins");
    }
}

} // namespace Localization
