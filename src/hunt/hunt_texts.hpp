#pragma once
// The hunt's texts in the language in force: the HUD, the result panels and the objective
// sentences, each under a key of the language document ("HuntTargets", "HuntLevelComplete", ...).
//
//   text(key)                        the key's text in the selected language (languageSetup::mee);
//                                    the built-in English when no language is selected yet or the
//                                    document lacks the key; "" for a key the hunt does not know
//   english(key)                     the built-in English text, "" for an unknown key
//   objective_sentence(key, counts)  the sentence of template `key` ("{0}" marks the list) filled
//                                    with "{n} {species}" entries (the word order is the language's,
//                                    "HuntTargetCount") for every species with a count above 0, in
//                                    species order, joined by "HuntListSep"
//   is_objective_key(key)            one of the sentence templates levels may name
//   species_key(index)               the key of a species' name ("HuntRex"), by species index
//   bind(text, key) / bind(button, key)   a setLanguageText on the text (a button's label) with
//                                    that key, so it follows every language change; the English
//                                    text is written at once as the look before a language is set

#include <array>
#include <string>
#include <string_view>

namespace tf {
class Button;
class Text;
} // namespace tf

namespace hunt {

inline constexpr std::string_view kObjectiveKey = "HuntObjective";
inline constexpr std::string_view kTutorialObjectiveKey = "HuntObjectiveTutorial";

std::string text(std::string_view key);
std::string english(std::string_view key);
std::string objective_sentence(std::string_view template_key, const std::array<int, 14>& counts);
bool is_objective_key(std::string_view key);
std::string species_key(int index);

tf::Text& bind(tf::Text& text, std::string_view key);
tf::Button& bind(tf::Button& button, std::string_view key);

} // namespace hunt
