/*
 * Composes a level's objective sentence and keeps it in the current language while the panel is
 * enabled. on_enable subscribes to language changes and composes at once; on_disable drops the
 * subscription, so the callback, which captures this object, is not run for a disabled panel. A
 * language change also restarts the typewriter if it is typing this panel's sentence.
 */
#include "hunt/level_objective_manager.hpp"

#include <algorithm>
#include <array>

#include "hunt/game_manager.hpp"
#include "hunt/hunt_texts.hpp"
#include "localization/language_setup.hpp"
#include "ui_motion/type_writer_cs.hpp"

tf::Ref<LevelObjective_Manager> LevelObjective_Manager::_instance;

void LevelObjective_Manager::on_enable() {
    subscription_ = languageSetup::languageSetupEvent.add([this] { language_changed(); }, this);
    Compose_Objective();
}

void LevelObjective_Manager::on_disable() {
    languageSetup::languageSetupEvent.remove(subscription_);
    subscription_ = 0;
}

void LevelObjective_Manager::start() {
    _instance = this;
    GameManager& gm = *GameManager::myScript;
    // Selected_Level counts from 1, so level 1 reads entry 0 of the rewards.
    m_LevelReward->text = std::to_string(gm.Level_Reward.at(static_cast<size_t>(gm.Selected_Level - 1)));
}

void LevelObjective_Manager::Compose_Objective() {
    std::array<int, 14> counts{};
    // Copies at most 14 counts. A shorter list leaves the remaining species at 0, and extra
    // entries are ignored.
    std::copy_n(TargetCounts.begin(), std::min(TargetCounts.size(), counts.size()), counts.begin());
    if (std::none_of(counts.begin(), counts.end(), [](int n) { return n > 0; })) return;
    Objective_Text = hunt::objective_sentence(ObjectiveKey, counts);
}

void LevelObjective_Manager::language_changed() {
    const std::string before = Objective_Text;
    Compose_Objective();
    TypeWriter_CS* typing = TypeWriter_CS::myScript.get();
    // The old sentence is saved before composing, because comparing it with Word tells whether the
    // typewriter is on this panel's text. Another text, or a sentence that came out the same, is
    // left undisturbed.
    if (!typing || typing->Word != before || Objective_Text == before) return;
    // The typing under way ends at its next letter once Word changes; the new sentence starts over.
    typing->Word = Objective_Text;
    typing->CurrentWord.clear();
    typing->PushChar();
    typing->StartTyping();
}

TF_REGISTER(LevelObjective_Manager) {
    r.op("Compose_Objective", &LevelObjective_Manager::Compose_Objective);
    r.field("_instance", &LevelObjective_Manager::_instance);
    r.field("Objective_Text", &LevelObjective_Manager::Objective_Text);
    r.field("ObjectiveKey", &LevelObjective_Manager::ObjectiveKey);
    r.field("TargetCounts", &LevelObjective_Manager::TargetCounts);
    r.field("m_LevelReward", &LevelObjective_Manager::m_LevelReward);
    r.field("Is_SafariLevel", &LevelObjective_Manager::Is_SafariLevel);
    r.field("Is_SafariMovement", &LevelObjective_Manager::Is_SafariMovement);
}
