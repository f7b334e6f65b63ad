/*
 * Runs the ads, rewards, dialogs, promo codes and cross-promotion of the game from one object that
 * survives scene changes. A page change enters through SetStatus, which shows what the placement
 * strings ask for and then may request the next interstitial. Videos and alerts are answered
 * later, so the pending reward or alert type is kept in a field and spent by the matching
 * callback. Every coin payment goes through AddCoins, which stores the balance and raises the coin
 * event. One-time bonuses are guarded by keys in the preference store.
 */
#include "services/ads_manager.hpp"

#include <algorithm>
#include <cctype>
#include <climits>

#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "services/ads_manager_calls.hpp"
#include "services/kestrel_handler.hpp"
#include "services/more_games_popup_handler.hpp"
#include "services/store_links.hpp"
#include "state/game_constants.hpp"

TF_ENUM_NAMES(ReachedPage, "None", "Menu", "InGame", "LevelComplete", "LevelFail", "Others");
TF_ENUM_NAMES(RewardType, "None", "Coins", "Unlock", "WatchToResume", "UI");
TF_ENUM_NAMES(AlertType, "None", "Quit", "Rate", "Share");
TF_ENUM_NAMES(SocialEnumType, "Like", "Subscribe", "Follow", "Instagram");

tf::Ref<AdsManager> AdsManager::_instance;
services::CoinsAdded AdsManager::CoinsAddedEvent;

namespace {

// Needs a running engine, which is why IsRated and IsShared test for one before they call it.
tf::PrefStore& store() {
    return tf::Engine::current().prefs();
}

bool contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// The cast to unsigned char is needed because tolower is undefined for negative char values, which
// bytes outside ASCII can have.
std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// True when `record` holds `code` as a whole entry: "_" + code, then "_" or the end.
bool redeemed(const std::string& record, const std::string& code) {
    const std::string entry = "_" + code;
    // A partial hit does not end the search. In "_AB1_AB" the code AB is first found at 0, where
    // "1" follows, and then at 4, where the record ends, so it counts as redeemed.
    for (std::size_t at = record.find(entry); at != std::string::npos; at = record.find(entry, at + 1)) {
        std::size_t end = at + entry.size();
        if (end == record.size() || record[end] == '_') return true;
    }
    return false;
}

} // namespace

// Searches the scene only while no live manager is cached, so a destroyed one is replaced on the
// next call.
AdsManager* AdsManager::Instance() {
    if (!_instance) _instance = tf::GameObject::find_object_of_type<AdsManager>();
    return _instance.get();
}

void AdsManager::awake() {
    // The base class goes first, so the addresses are filled in before start reads them.
    AdIDs::awake();
    _instance = this;
    tf::Engine::current().dont_destroy_on_load(game_object());
    // The event is static and outlives this object, so the id is kept for removal in on_destroy.
    // The listener goes through Instance instead of capturing this.
    video_listener_ = KestrelHandler::VideoAdLoadStatusEvent.add([](bool loaded) {
        if (AdsManager* ads = Instance()) ads->KestrelVideoHandler(loaded);
    });
    // The more-games button offers what this manager's reader found, read at each refresh.
    MoreGamesPopupHandler::offer_source = [] {
        // Without a manager an empty offer is returned, so the button code can ask at any time.
        AdsManager* ads = Instance();
        if (!ads) return MoreGamesPopupHandler::Offer{};
        return MoreGamesPopupHandler::Offer{ads->currentPackageMoreGame, ads->moreGamesPopupTexture,
                                            ads->more_games_bonus(ads->currentPackageMoreGame)};
    };
}

// Picks the first step by whether a base address is known, either from the object or from the
// run's settings.
void AdsManager::start() {
    // The base document's step ends in the game document's step, so it replaces it when it runs.
    if (!xmlBaseUrl.empty())
        start_coroutine(LoadBaseXMLData());
    else
        start_coroutine(LoadNextLevel(nextSceneLoadingDelay));
    start_coroutine(IncreaseInstallCount());
}

void AdsManager::on_destroy() {
    KestrelHandler::VideoAdLoadStatusEvent.remove(video_listener_);
    // Only the manager that is the current instance clears the shared pointers; if another has
    // taken over, its offer source stays in place.
    if (_instance.get() == this) {
        _instance = nullptr;
        MoreGamesPopupHandler::offer_source = nullptr;
    }
    ReadXML::on_destroy();
}

// ---- Pages -------------------------------------------------------------------------------------

void AdsManager::SetStatus(ReachedPage page, int) {
    // Written on the first visit to the menu only; the presence of the key is what counts here.
    if (page == ReachedPage::Menu && !store().has_key(GameConstants::GAME_OPENED_FIRST_TIME))
        store().set_string(GameConstants::GAME_OPENED_FIRST_TIME, "PlayedAlready");
    currentPage = page;
    // Showing comes before requesting. A video started by ShowAds clears canRequestAd, and the
    // request on the next line is then left to MakeRequestAdAvailable.
    ShowAds(static_cast<int>(page));
    if (canRequestAd) RequestAd();
}

void AdsManager::SetStatus(int page) {
    // The number is checked before the cast because this overload is the one registered for calls
    // by name, where any int can arrive.
    if (page < 0 || page > static_cast<int>(ReachedPage::Others)) {
        tf::report_bad_data("AdsManager.SetStatus", "no page " + std::to_string(page));
        return;
    }
    SetStatus(static_cast<ReachedPage>(page), 0);
}

void AdsManager::SetStatusWithDelay(ReachedPage page, float delay, int levelNum) {
    start_coroutine(SetStatus(page, delay, levelNum));
}

// The arguments are taken by value, so they are still valid after the wait. The two-argument call
// then does the actual page change.
tf::Routine AdsManager::SetStatus(ReachedPage page, float delay, int levelNum) {
    co_await tf::Seconds{delay};
    SetStatus(page, levelNum);
}

// Placements are matched as text: "34" names pages 3 and 4. A page listed in both strings
// alternates between the two kinds of ad, a page listed in one uses that kind, and any other page
// shows nothing.
void AdsManager::ShowAds(int num) {
    const std::string n = std::to_string(num);
    const bool first = kestrelPlacementsInfo.find(n) != std::string::npos;
    const bool second = otherAdsPlacementsInfo.find(n) != std::string::npos;
    AdsCalls& calls = AdsCalls::get();
    if (first && second) {
        // An empty turn counts as the interstitial's. The turn passes to "others" only if the
        // interstitial was really shown, so a failed show is tried again at the next such page.
        if (alternativeAdsString.empty() || alternativeAdsString == "kestrel") {
            if (calls.show_interstitial()) alternativeAdsString = "others";
            return;
        }
        if (!canRequestAd) return;
        // Closes the gate until the delay has passed, so page changes in quick succession cannot
        // start several videos. The turn goes back to the interstitial at once, whether or not the
        // video appears.
        canRequestAd = false;
        alternativeAdsString = "kestrel";
    } else if (first) {
        calls.show_interstitial();
        return;
    } else if (second) {
        if (!canRequestAd) return;
        canRequestAd = false;
    } else {
        return;
    }
    start_coroutine(MakeRequestAdAvailable());
    // With type None a finished video pays nothing, and ShowRewardedVideo may choose the skippable
    // kind.
    ShowRewardedVideo(RewardType::None);
}

// Reopens the gate after adtoAdDelay seconds and makes the request that SetStatus skipped while it
// was closed.
tf::Routine AdsManager::MakeRequestAdAvailable() {
    co_await tf::Seconds{static_cast<double>(adtoAdDelay)};
    canRequestAd = true;
    RequestAd();
}

// Loads ahead only during play and only when the interstitial has the next turn, so that an ad can
// be ready when the level ends.
void AdsManager::RequestAd() {
    if (currentPage == ReachedPage::InGame &&
        (alternativeAdsString.empty() || alternativeAdsString == "kestrel"))
        AdsCalls::get().request_interstitial();
}

// ---- Videos and rewards ------------------------------------------------------------------------

void AdsManager::ShowRewardedVideo(RewardType type) {
    // Stored before any ad is asked for, since VideoRewardSuccess learns only from this field what
    // to pay.
    currentRewardType = type;
    AdsCalls& calls = AdsCalls::get();
    // When this network has priority and shows something, the work is done. Otherwise the other
    // network is asked to load, and its answer arrives later in KestrelVideoHandler.
    if (isPloverVideoOnTop) {
        const bool shown = type != RewardType::None ? calls.show_rewarded_ad() : calls.show_skippable_ad();
        if (shown) return;
    }
    calls.request_rewarded_video();
}

void AdsManager::ShowRewardedVideo(int type) {
    if (type < 0 || type > static_cast<int>(RewardType::UI)) {
        tf::report_bad_data("AdsManager.ShowRewardedVideo", "no reward type " + std::to_string(type));
        return;
    }
    ShowRewardedVideo(static_cast<RewardType>(type));
}

// Second half of the fallback: a failed load turns to the rewarded ad of the other network, while
// a successful one needs nothing from here.
void AdsManager::KestrelVideoHandler(bool loaded) {
    if (!loaded) AdsCalls::get().show_rewarded_ad();
}

void AdsManager::VideoRewardSuccess() {
    // Reset first: whatever the reward does, a second report of the same video pays nothing.
    const RewardType paid = std::exchange(currentRewardType, RewardType::None);
    switch (paid) {
    case RewardType::UI:
        AdsCalls::get().after_video_success();
        break;
    case RewardType::Unlock:
        // The result is the number of videos still to watch, as text, with "0" meaning the gun is
        // now unlocked. No value means there is nothing to announce.
        if (std::optional<std::string> left = AdsCalls::get().watch_success()) {
            if (*left == "0")
                ShowToast("Congratulations Gun is Unlocked..! Play with more Guns..!");
            else
                ShowToast("Watch " + *left + " more video's to Unlock the Gun");
        }
        break;
    case RewardType::Coins:
        AddCoins(500, true);
        break;
    // Neither of these pays anything here.
    case RewardType::None:
    case RewardType::WatchToResume:
        break;
    }
}

void AdsManager::AddCoins(int addCoins, bool showToast) {
    // Bonuses come from downloaded numbers: the balance stops at the ends of int.
    const long long sum = static_cast<long long>(store().get_int(GameConstants::COINS_PLAYERPREF)) + addCoins;
    // The sum is formed in long long so it cannot overflow first: 2147483600 + 500 is stored as
    // 2147483647.
    const int balance = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    store().set_int(GameConstants::COINS_PLAYERPREF, balance);
    // Zero and negative amounts change the balance without a toast, but still raise the event
    // below.
    if (addCoins >= 1 && showToast) ShowToast(std::to_string(addCoins) + " Coins added successfully");
    // Raised after the store is written, so a listener that reads the balance from there finds the
    // new value.
    CoinsAddedEvent.raise(balance);
}

void AdsManager::AddCoins(int addCoins) {
    AddCoins(addCoins, true);
}

// ---- Native dialogs ----------------------------------------------------------------------------

void AdsManager::ShowToast(const std::string& msg) {
    AdsCalls::get().show_toast(msg);
}

// The alert type is not set here but in the callback given to the bridge, which carries its own
// copy of currentAlert.
void AdsManager::ShowAlertDialog(const std::string& msg, const std::string& yesButtonName,
                                 const std::string& noButtonName, AlertType currentAlert) {
    // The bridge shows one alert at a time; the answer acts on the alert that was on screen.
    AdsCalls::get().show_alert(tf::Engine::current().app().product_name(), msg, yesButtonName, noButtonName,
                               false, [currentAlert] {
                                   if (AdsManager* ads = Instance()) ads->alertType = currentAlert;
                               });
}

void AdsManager::ShowDialogWithEdittext(const std::string& msg, const std::string& yesButtonName,
                                        const std::string& noButtonName) {
    // The promo dialog answers through PromoCallback; its "no" does nothing.
    AdsCalls::get().show_alert(tf::Engine::current().app().product_name(), msg, yesButtonName, noButtonName,
                               true, [] {
                                   if (AdsManager* ads = Instance()) ads->alertType = AlertType::None;
                               });
}

void AdsManager::AlertCallback(const std::string& input) {
    // Each answer is spent on its own alert: a stray second answer does nothing.
    const AlertType type = std::exchange(alertType, AlertType::None);
    // Any answer other than exactly "yes" has already used up the alert above and does nothing
    // more.
    if (input != "yes") return;
    switch (type) {
    case AlertType::Rate:
        RateGame();
        break;
    case AlertType::Quit:
        tf::Engine::current().app().quit();
        break;
    case AlertType::Share:
        // The share bonus follows directly after the share call, without waiting for a result;
        // ShareCallback pays it only once.
        AdsCalls::get().share(shareMessage + " " + shareFBUrl);
        ShareCallback();
        break;
    case AlertType::None:
        break;
    }
}

void AdsManager::ShowRateDialog() {
    if (!IsRated()) ShowAlertDialog(rateMessage, "Ok", "Cancel", AlertType::Rate);
}

// The level-end form asks only after the levels listed in rateLevels, and the call it makes stays
// silent once the game is rated.
void AdsManager::ShowRateDialog(int currentLevel) {
    if (contains(rateLevels, currentLevel)) ShowRateDialog();
}

void AdsManager::RateGame() {
    tf::Application& app = tf::Engine::current().app();
    app.open_url("market://details?id=" + app.identifier());
    // The store page opens on every call, but the bonus is paid only while the RATED key is
    // absent.
    if (IsRated()) return;
    AddCoins(rateBonus, true);
    store().set_string(GameConstants::RATED, "Done");
}

// Answers false when no engine is running, instead of reaching for a store that does not exist.
bool AdsManager::IsRated() {
    return tf::Engine::current_or_null() && store().has_key(GameConstants::RATED);
}

void AdsManager::ShowShareDialog() {
    ShowAlertDialog(shareMessage, "Share", "Cancel", AlertType::Share);
}

void AdsManager::ShowShareDialog(int currentLevel) {
    if (contains(shareLevels, currentLevel)) ShowShareDialog();
}

// The SHARED key makes the bonus a single payment; later shares return at the first line.
void AdsManager::ShareCallback() {
    if (IsShared()) return;
    AddCoins(shareBonus, false);
    store().set_string(GameConstants::SHARED, "Done");
}

bool AdsManager::IsShared() {
    return tf::Engine::current_or_null() && store().has_key(GameConstants::SHARED);
}

// ---- Promo codes -------------------------------------------------------------------------------

void AdsManager::ShowPromoPopup() {
    ShowDialogWithEdittext("Enter promo code to earn " + std::to_string(promocoins) + " coins worth of " +
                               store().get_string(promoDisplayTextKey),
                           "Ok", "Cancel");
}

void AdsManager::PromoCallback(const std::string& enteredCode) {
    // With no code configured every entry is refused, even an empty one. Case is ignored, so
    // "gold" matches a configured "GOLD".
    if (promoSuccessCode.empty() || lower(enteredCode) != lower(promoSuccessCode)) {
        ShowToast("Invalid code entered");
        return;
    }
    // The record keeps each code as configured, so it is compared in that case.
    const std::string record = store().get_string(GameConstants::PROMOS_USED);
    if (redeemed(record, promoSuccessCode)) {
        ShowToast("Promo code is valid for one time");
        return;
    }
    // Each code is appended with a leading underscore, the form redeemed looks for: "" becomes
    // "_GOLD", then "_GOLD_FERN".
    store().set_string(GameConstants::PROMOS_USED, record + "_" + promoSuccessCode);
    AddCoins(promocoins, false);
    ShowToast("Promo code applied successfully");
}

void AdsManager::PromoSuccess() {
    AddCoins(promocoins, false);
}

// ---- More games --------------------------------------------------------------------------------

void AdsManager::ShowMoreGames() {
    tf::Application& app = tf::Engine::current().app();
    // A value containing "com." is taken as a package name and opens its store page; anything else
    // becomes the words of a store search.
    if (moreGamesPackage.find("com.") != std::string::npos)
        app.open_url("market://details?id=" + moreGamesPackage);
    else
        app.open_url(services::store_search_link(moreGamesPackage));
}

void AdsManager::HandleMoreGamesDownload() {
    if (!isGameInstalled(currentPackageMoreGame)) return;
    const std::string key = DOWNLOADED_GAMES;
    // Installed packages are kept as one list joined by "#", with no leading separator: "com.a",
    // then "com.a#com.b".
    store().set_string(key, store().has_key(key) ? store().get_string(key) + "#" + currentPackageMoreGame
                                                 : currentPackageMoreGame);
    // The bonus is looked up by package name, so this has to happen before the name is cleared
    // below.
    const int bonus = more_games_bonus(currentPackageMoreGame);
    AddCoins(bonus, false);
    if (bonus > 0) ShowToast("Thank you for installing, You have earned " + std::to_string(bonus) + " coins");
    // The offer is emptied before the button is refreshed, because offer_source reads these two
    // fields at each refresh.
    moreGamesPopupTexture = nullptr;
    currentPackageMoreGame.clear();
    // With nothing offered the handler hides its button.
    AdsCalls::get().set_more_games_button();
    start_coroutine(SaveMoreGameDetails());
}

bool AdsManager::isGameInstalled(const std::string& packageName) {
    return AdsCalls::get().is_game_installed(packageName);
}

void AdsManager::on_application_pause(bool paused) {
    // Only the return to the game matters, as an installation takes place while it is paused.
    if (paused) return;
    if (MoreGamesPopupHandler::isInstallingMoreGames && MoreGamesPopupHandler::Instance())
        HandleMoreGamesDownload();
    // Cleared on every return, installed or not, so one visit to the store gets one check.
    MoreGamesPopupHandler::isInstallingMoreGames = false;
}

TF_REGISTER(AdsManager) {
    using A = AdsManager;
    // The casts pick the int overloads, since an overloaded name alone does not tell the compiler
    // which function to register.
    r.op("SetStatus", static_cast<void (A::*)(int)>(&A::SetStatus));
    r.op("RequestAd", &A::RequestAd);
    r.op("ShowAds", &A::ShowAds);
    r.op("MakeRequestAdAvailable", &A::MakeRequestAdAvailable);
    r.op("ShowRewardedVideo", static_cast<void (A::*)(int)>(&A::ShowRewardedVideo));
    r.op("KestrelVideoHandler", &A::KestrelVideoHandler);
    r.op("VideoRewardSuccess", &A::VideoRewardSuccess);
    r.op("AddCoins", static_cast<void (A::*)(int)>(&A::AddCoins));
    r.op("ShowToast", &A::ShowToast);
    r.op("AlertCallback", &A::AlertCallback);
    r.op("ShowRateDialog", static_cast<void (A::*)(int)>(&A::ShowRateDialog));
    r.op("RateGame", &A::RateGame);
    r.op("IsRated", &A::IsRated);
    r.op("ShowShareDialog", static_cast<void (A::*)(int)>(&A::ShowShareDialog));
    r.op("ShareCallback", &A::ShareCallback);
    r.op("IsShared", &A::IsShared);
    r.op("ShowPromoPopup", &A::ShowPromoPopup);
    r.op("PromoCallback", &A::PromoCallback);
    r.op("PromoSuccess", &A::PromoSuccess);
    r.op("ShowMoreGames", &A::ShowMoreGames);
    r.op("HandleMoreGamesDownload", &A::HandleMoreGamesDownload);
    r.op("isGameInstalled", &A::isGameInstalled);
    r.field("alternativeAdsString", &A::alternativeAdsString);
    r.field("canRequestAd", &A::canRequestAd);
    r.field("currentPage", &A::currentPage);
    r.field("currentRewardType", &A::currentRewardType);
    r.field("alertType", &A::alertType);
    r.field("AppId", &A::AppId);
    r.field("promoDisplayTextKey", &A::promoDisplayTextKey);
}
