/*
 * Turns keys into display strings, asking the selected language first and a built-in English table
 * second. text() is that shared path, and objective_sentence takes its template, entry pattern,
 * separator and species names through it. bind works differently: it writes the English at once
 * and attaches a component that holds the key for later changes.
 */
#include "hunt/hunt_texts.hpp"

#include <utility>

#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/language_setup.hpp"
#include "localization/set_language_text.hpp"

namespace hunt {
namespace {

// The position is the species index, in the same order as the counts passed to objective_sentence.
// Each name with "Hunt" in front must also be a key below: index 8 gives "Rex" and so "HuntRex".
constexpr std::array<const char*, 14> kShortNames = {"Anky", "Brach", "Comp", "Dilo",       "Dime",
                                                     "Ovi",  "Ptera", "Rap",  "Rex",        "Spino",
                                                     "Steg", "Tric",  "Para", "Carnotaurus"};

// The English of every hunt key: what the game shows before a language is selected, and where the
// document lacks a key.
constexpr std::pair<std::string_view, std::string_view> kEnglish[] = {
    {"HuntObjective", "Hunt down {0}."},
    {"HuntObjectiveTutorial", "Your first hunt: find and shoot {0}."},
    {"HuntTargetCount", "{n} {species}"},
    {"HuntListSep", ", "},
    {"HuntAnky", "Ankylosaurus"},
    {"HuntBrach", "Brachiosaurus"},
    {"HuntComp", "Compsognathus"},
    {"HuntDilo", "Dilophosaurus"},
    {"HuntDime", "Dimetrodon"},
    {"HuntOvi", "Oviraptor"},
    {"HuntPtera", "Pterosaur"},
    {"HuntRap", "Raptor"},
    {"HuntRex", "Tyrannosaurus Rex"},
    {"HuntSpino", "Spinosaurus"},
    {"HuntSteg", "Stegosaurus"},
    {"HuntTric", "Triceratops"},
    {"HuntPara", "Parasaurolophus"},
    {"HuntCarnotaurus", "Carnotaurus"},
    {"HuntGo", "Hunt"},
    {"HuntReward", "Reward"},
    {"HuntTargets", "Targets"},
    {"HuntFire", "Fire"},
    {"HuntZoom", "Zoom"},
    {"HuntLevelComplete", "Level Complete"},
    {"HuntLevelFailed", "Level Failed"},
    {"HuntPaused", "Paused"},
    {"HuntOutOfTime", "Out of time: one more chance?"},
    {"HuntLeave", "Leave the hunt?"},
    {"HuntObjectiveReward", "Objective"},
    {"HuntConsolation", "Consolation"},
    {"HuntHeadShots", "Head shots"},
    {"HuntBodyShots", "Body shots"},
    {"HuntTotal", "Total"},
    {"HuntNext", "Next"},
    {"HuntHome", "Home"},
    {"HuntRetry", "Retry"},
    {"HuntResume", "Resume"},
    {"HuntContinue", "Continue"},
    {"HuntNoThanks", "No thanks"},
};

// Each search resumes after the inserted text, so a replacement that itself contains the mark is
// not expanded again and the loop ends. The mark must not be empty, since an empty one is found at
// every position.
void replace_all(std::string& s, std::string_view what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

} // namespace

std::string english(std::string_view key) {
    for (const auto& [k, v] : kEnglish)
        if (k == key) return std::string(v);
    return {};
}

std::string text(std::string_view key) {
    // An empty answer counts as a missing key, so an entry left blank in the document also shows
    // the English.
    if (languageSetup* lang = languageSetup::mee.get()) {
        std::string t = lang->getTxtFromXml(std::string(key));
        if (!t.empty()) return t;
    }
    return english(key);
}

bool is_objective_key(std::string_view key) {
    return key == kObjectiveKey || key == kTutorialObjectiveKey;
}

std::string species_key(int index) {
    if (index < 0 || index >= static_cast<int>(kShortNames.size())) return {};
    return std::string("Hunt") + kShortNames[static_cast<size_t>(index)];
}

// With 2 at index 7 and 1 at index 8, the English entries become "2 Raptor" and "1 Tyrannosaurus
// Rex", and the result is "Hunt down 2 Raptor, 1 Tyrannosaurus Rex." Names are inserted as they
// stand, with no plural form. If no count is above 0, the list is empty and "{0}" is replaced by
// nothing.
std::string objective_sentence(std::string_view template_key, const std::array<int, 14>& counts) {
    const std::string entry = text("HuntTargetCount");
    const std::string sep = text("HuntListSep");
    std::string list;
    for (int s = 0; s < static_cast<int>(counts.size()); ++s) {
        const int n = counts[static_cast<size_t>(s)];
        if (n <= 0) continue;
        // Works on a fresh copy, because filling the marks consumes them and the next species
        // needs the pattern intact.
        std::string one = entry;
        replace_all(one, "{n}", std::to_string(n));
        replace_all(one, "{species}", text(species_key(s)));
        if (!list.empty()) list += sep;
        list += one;
    }
    // A key that is not one of the two templates falls back to the standard objective, so a
    // misnamed key still gives a full sentence.
    std::string sentence = text(is_objective_key(template_key) ? template_key : kObjectiveKey);
    replace_all(sentence, "{0}", list);
    return sentence;
}

// Every call adds another setLanguageText, so a text should be bound once. The component refers to
// the text itself, not to a copy.
tf::Text& bind(tf::Text& shown, std::string_view key) {
    shown.text = english(key);
    auto* keyed = shown.game_object().add_component<setLanguageText>();
    keyed->txtAttribute = std::string(key);
    keyed->txtRef = &shown;
    return shown;
}

// The label is the child named "Text". A button without that child, or whose child has no Text
// component, comes back unchanged.
tf::Button& bind(tf::Button& button, std::string_view key) {
    if (tf::Transform* label = button.transform().find("Text"))
        if (auto* shown = label->game_object().get_component<tf::Text>()) bind(*shown, key);
    return button;
}

} // namespace hunt
