#pragma once
// AdsManager: where the game asks for advertisements and pays coins for anything that is not
// gameplay. Last link of AdIDs <- ReadXML <- AdsManager, on the start-up scene's persistent object.
//
//   Instance()            the cached instance, else the one among the loaded objects; may be null
//   creation              survives scene loads; hears the first network's video load results;
//                         start runs the start-up (the base document first when its address is set)
//   pages                 SetStatus / SetStatusWithDelay -> ShowAds: the two networks in turn on a
//                         page of both, the second spaced by adtoAdDelay seconds
//   rewards               ShowRewardedVideo(type) -> VideoRewardSuccess pays the type once
//   coins                 AddCoins saturates at the largest int and raises CoinsAddedEvent
//   native dialogs        one alert on screen at a time; its answer acts on its own alertType
//   rate, share, promo    each bonus once per installation; more games paid at the next resume
//
// Two-value operations are plain member functions for C++ callers; scripts and UI bindings reach
// their one-value forms (SetStatus(page), ShowRateDialog(level), AddCoins(coins)).

#include <string>

#include "services/ad_network.hpp"
#include "services/read_xml.hpp"

enum class ReachedPage { None, Menu, InGame, LevelComplete, LevelFail, Others };
enum class RewardType { None, Coins, Unlock, WatchToResume, UI };
enum class AlertType { None, Quit, Rate, Share };
enum class SocialEnumType { Like, Subscribe, Follow, Instagram };

class AdsManager : public ReadXML {
    TF_COMPONENT(AdsManager, ReadXML)
public:
    static AdsManager* Instance();

    void awake() override;
    void start() override;
    void on_destroy() override;
    void on_application_pause(bool paused) override;

    void SetStatus(ReachedPage page, int levelNum);
    void SetStatus(int page); ///< the one-value form: level 0
    void SetStatusWithDelay(ReachedPage page, float delay, int levelNum);
    tf::Routine SetStatus(ReachedPage page, float delay, int levelNum);
    void ShowAds(int num);
    void RequestAd();
    tf::Routine MakeRequestAdAvailable();
    void ShowRewardedVideo(RewardType type);
    void ShowRewardedVideo(int type); ///< the one-value form of RewardType
    void KestrelVideoHandler(bool loaded);
    void VideoRewardSuccess();
    void AddCoins(int addCoins, bool showToast);
    void AddCoins(int addCoins); ///< the one-value form: with the toast
    void ShowToast(const std::string& msg);
    void ShowAlertDialog(const std::string& msg, const std::string& yesButtonName,
                         const std::string& noButtonName, AlertType currentAlert);
    void ShowDialogWithEdittext(const std::string& msg, const std::string& yesButtonName,
                                const std::string& noButtonName);
    void AlertCallback(const std::string& input);
    void ShowRateDialog();
    void ShowRateDialog(int currentLevel);
    void RateGame();
    static bool IsRated();
    void ShowShareDialog();
    void ShowShareDialog(int currentLevel);
    void ShareCallback();
    static bool IsShared();
    void ShowPromoPopup();
    void PromoCallback(const std::string& enteredCode);
    void PromoSuccess();
    void ShowMoreGames();
    void HandleMoreGamesDownload();
    bool isGameInstalled(const std::string& packageName);

    static tf::Ref<AdsManager> _instance;
    static services::CoinsAdded CoinsAddedEvent;

    std::string alternativeAdsString;
    bool canRequestAd = true;
    ReachedPage currentPage = ReachedPage::None;
    RewardType currentRewardType = RewardType::None;
    AlertType alertType = AlertType::None;
    std::string AppId;
    /// Preference key of the text that ends the promo prompt ("... coins worth of <text>").
    std::string promoDisplayTextKey = "PromoDisplayText";

private:
    int video_listener_ = 0;
};
