/*
 * Pays coins for the first visit to each of four social pages and remembers the visits in the
 * preference store. The four tap operations meet in visit(), which opens the page, stores the key
 * through SetStatus() and starts the delayed payment; SetStatus() also refreshes the buttons. One
 * index selects the key, page, bonus, caption and button, so all of these must keep the order of
 * SocialEnumType.
 */
#include "services/social_button_events.hpp"

#include "engine/core/format.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/text.hpp"
#include "services/ads_manager.hpp"

namespace {

/// The text form of a boolean, as the platform parses it: "true" in any case, spaces around allowed.
bool parses_true(const std::string& s) {
    return tf::to_lower(tf::trim(s)) == "true";
}

/// The bonus wait: owns nothing of a component, so it may run on any object.
tf::Routine pay_later(int coins) {
    co_await tf::RealSeconds{2};
    // Looked up after the wait, because the manager present at the tap may be gone by now.
    if (AdsManager* ads = AdsManager::Instance()) ads->AddCoins(coins);
}

} // namespace

tf::Ref<SocialButtonEvents> SocialButtonEvents::_instance;

void SocialButtonEvents::awake() {
    _instance = this;
    SetBtnEnableStatus();
}

void SocialButtonEvents::on_destroy() {
    // Cleared only if it still points here, so that a newer instance which has already run awake()
    // keeps its place.
    if (_instance.get() == this) _instance = nullptr;
}

bool SocialButtonEvents::visited(SocialEnumType target) {
    const std::string& key = socialButtonStatus[static_cast<size_t>(target)];
    // A missing key counts as not visited, as does any text but "true". The "True" that
    // SetStatus() writes passes because case is folded.
    return tf::prefs().has_key(key) && parses_true(tf::prefs().get_string(key));
}

void SocialButtonEvents::visit(SocialEnumType target) {
    // A second tap before the button has refreshed must not pay again.
    if (visited(target)) return;
    const size_t i = static_cast<size_t>(target);
    tf::Engine::current().app().open_url(pageUrls[i]);
    // Stored before the payment starts, so that the check at the top already refuses a tap made
    // during the 2 s wait.
    SetStatus(socialButtonStatus[i], true);
    if (AdsManager* ads = AdsManager::Instance())
        ads->start_coroutine(pay_later(socialBonus[i]));
    else
        start_coroutine(BonusCash(socialBonus[i]));
}

void SocialButtonEvents::LikeGame() {
    visit(SocialEnumType::Like);
}
void SocialButtonEvents::Subscribe() {
    visit(SocialEnumType::Subscribe);
}
void SocialButtonEvents::Follow() {
    visit(SocialEnumType::Follow);
}
void SocialButtonEvents::Insta() {
    visit(SocialEnumType::Instagram);
}

void SocialButtonEvents::SetStatus(const std::string& str, bool status) {
    tf::prefs().set_string(str, status ? "True" : "False");
    SetBtnEnableStatus();
}

void SocialButtonEvents::SetBtnEnableStatus() {
    // The limit of 4 is the length of the fixed arrays; the button list may be shorter or longer,
    // and its empty entries are skipped.
    for (size_t i = 0; i < socialButtons.size() && i < 4; ++i) {
        tf::Button* b = socialButtons[i].get();
        if (!b) continue;
        if (visited(static_cast<SocialEnumType>(i))) {
            b->interactable = false;
            continue;
        }
        b->game_object().set_active(true);
        b->interactable = true;
        if (auto* t = b->game_object().get_component_in_children<tf::Text>(true)) {
            std::string caption = socailText;
            // Replaces the first occurrence of a slot and leaves a caption without it unchanged.
            // With the default texts, button 0 reads "Like for 500 coins".
            auto put = [&](const std::string& slot, const std::string& value) {
                if (auto at = caption.find(slot); at != std::string::npos)
                    caption.replace(at, slot.size(), value);
            };
            put("{0}", targetTexts[i]);
            put("{1}", std::to_string(socialBonus[i]));
            t->text = caption;
        }
    }
}

// The same wait as pay_later(), run on this component when no ads manager exists at the tap; one
// that has appeared by the end still gets the coins.
tf::Routine SocialButtonEvents::BonusCash(int coins) {
    co_await tf::RealSeconds{2};
    if (AdsManager* ads = AdsManager::Instance()) ads->AddCoins(coins);
}

TF_REGISTER(SocialButtonEvents) {
    r.op("LikeGame", &SocialButtonEvents::LikeGame);
    r.op("Subscribe", &SocialButtonEvents::Subscribe);
    r.op("Follow", &SocialButtonEvents::Follow);
    r.op("Insta", &SocialButtonEvents::Insta);
    r.op("SetBtnEnableStatus", &SocialButtonEvents::SetBtnEnableStatus);
    r.op("BonusCash", &SocialButtonEvents::BonusCash);
    r.field("socailText", &SocialButtonEvents::socailText);
}
