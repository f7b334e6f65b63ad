/*
 * Writes one randomly drawn tip to the text beside it. The draw uses the Hints vector, not the
 * constant table, so start has to fill Hints before it calls AssaignHint.
 */
#include "hunt/hint_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/text.hpp"

tf::Ref<HintManager> HintManager::myScript;

const std::array<const char*, 9> HintManager::kHints = {
    "Shoot the near Enemies first because they Hurt you more!",
    "For Assault Rifles Tap & Hold the Fire button for Continuous Fire!",
    "Upgrade your Weapon to Increase the Rate of Fire!",
    "In Story mode, use Sniper Rifle to Assassinate the Boss!",
    "Upgrade Weapons to Decrease Rifle Reload Time!",
    "Play Event Missions to Earn extra Rewards!",
    "Play Story mode Missions to Earn Gold",
    "Perform Headshots in Sniper Missions!",
    "Daily Login of Game gives you Rewards to Claim!",
};

void HintManager::awake() {
    myScript = this;
}

void HintManager::start() {
    // Replaces whatever Hints held before, so a list set earlier does not survive start.
    Hints.assign(kHints.begin(), kHints.end());
    AssaignHint();
}

void HintManager::AssaignHint() {
    // The text is fetched and dereferenced before the empty check, so the object needs a Text even
    // when there are no hints.
    tf::Text& text = *tf::Ref<tf::Text>(get_component<tf::Text>());
    if (Hints.empty()) {
        tf::report_bad_data("HintManager", "no hints to show");
        return;
    }
    // The pick must stay below the size to be a valid index: 0 to 8 for nine tips.
    const int pick = tf::global_random().range(0, static_cast<int>(Hints.size()));
    text.text = "Hint : " + Hints[static_cast<size_t>(pick)];
    text.color = tf::Color::yellow();
}

TF_REGISTER(HintManager) {
    r.op("AssaignHint", &HintManager::AssaignHint);
    r.field("myScript", &HintManager::myScript);
    r.field("Hints", &HintManager::Hints);
}
