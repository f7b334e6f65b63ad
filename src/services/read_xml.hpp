#pragma once
// ReadXML: the two configuration documents and the start-up hand-over. Second link of
// AdIDs <- ReadXML <- AdsManager.
//
//   start-up         LoadNextLevel(wait) -> LoadXMLData: the game document (downloaded, else the
//                    local copy), its fields, then nextSceneName. With a base address the base
//                    document comes first (LoadBaseXMLData): menu ad, more-games offer, exit page
//   fetch limit      every configuration transfer of one start-up shares about 5 s of real time;
//                    past it the local copies are used. The routines wait in frames meanwhile
//   bad documents    not XML, a missing element or attribute, a number that does not parse: logged
//                    as bad data, and the local copy's value stands for what could not be read
//   menu ad          decided by ShowMenuAd, cached in <data>/menuads/<name>.jpg (name: letters,
//                    digits, "_" and "-" of the package id's last part), downloaded on a worker
//                    thread whose completion only sets atomic flags that update() acts on
//   more games       SaveMoreGameDetails offers the first promoted game not yet installed

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/download.hpp"
#include "engine/net/http.hpp"
#include "engine/net/xml.hpp"
#include "engine/render/texture.hpp"
#include "services/ad_ids.hpp"

class ReadXML : public AdIDs {
    TF_COMPONENT(ReadXML, AdIDs)
public:
    /// Real seconds all configuration transfers of one start-up may take together.
    static constexpr double fetch_limit_seconds = 5.0;
    /// Folder of the cached menu-ad picture, under the persistent data folder.
    static constexpr const char* menu_ad_folder = "menuads";

    void update() override;
    void on_destroy() override;

    tf::Routine LoadNextLevel(float waitTime);
    tf::Routine LoadXMLData();
    void LoadLocalXML();
    void ReadGameRelatedVariables();
    tf::Routine LoadBaseXMLData();
    void LoadLocalBaseXML();
    void ReadDataToVariables();
    void ShowMenuAd();
    void DownloadMenuAd();
    void setMenuAd();
    tf::Routine SaveMoreGameDetails();
    tf::Routine IncreaseInstallCount();
    static bool IsInternetAvailable();

    /// The cached menu-ad picture's full path; empty when there is no valid name.
    std::filesystem::path menu_ad_path() const;
    /// The package id's part after its last ".", keeping letters, digits, "_" and "-" only.
    static std::string picture_name_of(const std::string& package_id);
    /// Every promoted game's coins, in document order (a repeated id keeps its first value).
    int more_games_bonus(const std::string& package_id) const;

    static tf::XmlDocument xmlBaseDoc;
    static tf::XmlDocument xmlDoc;
    static inline const std::string DOWNLOADED_GAMES = "DownloadedMoreGames";

    bool isMenuAdShown = false;
    std::shared_ptr<tf::Texture> menuAdTexture;
    std::string menuAdMarketUrl;
    std::string menuAdImageURL;
    std::string menuAdImageName;
    std::string menuAdVersion;
    std::string moreGamesPopupImageLocation;
    std::vector<std::pair<std::string, int>> moreGamesPopupBundleIdsValues;
    std::shared_ptr<tf::Texture> moreGamesPopupTexture;
    std::string currentPackageMoreGame;
    std::string kestrelPlacementsInfo;
    std::string otherAdsPlacementsInfo;
    std::vector<int> rateLevels;
    std::vector<int> shareLevels;
    std::string rateMessage;
    std::string shareMessage;
    int rateBonus = 0;
    int shareBonus = 0;
    std::string promoSuccessCode;
    int promocoins = 0;
    bool isPloverVideoOnTop = false;

    /// Set by the menu-ad download's completion on the worker thread; read and cleared by update().
    /// Shared with the completion so that a quit during a download never writes into this object.
    struct DownloadFlags {
        std::atomic<bool> shouldLoadNextScene{false};
        std::atomic<bool> isDownloadedMenuAd{false};
    };
    std::shared_ptr<DownloadFlags> download_flags = std::make_shared<DownloadFlags>();

private:
    std::chrono::milliseconds fetch_time_left();
    std::shared_ptr<tf::HttpRequest> fetch(const std::string& url);
    tf::HttpClient& http();
    void read_game_fields(const tf::XmlDocument& doc, const char* where);
    void read_base_fields(const tf::XmlDocument& doc, const char* where);
    void continue_start_up();

    std::unique_ptr<tf::HttpClient> http_;
    std::unique_ptr<tf::Downloader> downloader_;
    std::chrono::steady_clock::time_point fetch_deadline_{};
    bool fetch_started_ = false;
};
