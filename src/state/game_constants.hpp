#pragma once
// GameConstants: key names of the promotion, ads and language code, and the persistent data folder.
//
//   key names         GAME_OPENED_FIRST_TIME, COINS_PLAYERPREF (the coin balance key, the same as
//                     MyGamePrefs::TotalScore), INSTALLCOUNT_INCREASE, MENUAD_VERSION,
//                     MENUAD_DOWNLOADED, RATED, SHARED, PROMOS_USED, LANGUAGE_INDEX,
//                     PLAYER_AUTHENTICATED, HIGHSCORE_PGS, NOTIFICATION_IDS
//   PERSISTENT_PATH   the application's persistent data folder, taken as the game's scenes are
//                     registered (the start of a run) or at the first persistent_path(); the
//                     cached menu-ad picture lives under it

#include <string>

class GameConstants {
public:
    /// Written "PlayedAlready" the first time the menu is reported to the ads manager.
    static inline const std::string GAME_OPENED_FIRST_TIME = "GameOpenedForFirstTime";
    /// The coin balance key (identical to MyGamePrefs::TotalScore).
    static inline const std::string COINS_PLAYERPREF = "TotalScoreF";
    /// Written "Increased" by the install-count report.
    static inline const std::string INSTALLCOUNT_INCREASE = "CountIncreasedOnInstall";
    /// string: version of the cached menu advertisement picture.
    static inline const std::string MENUAD_VERSION = "MenuAdVersion";
    /// string: date on which the menu advertisement picture was downloaded.
    static inline const std::string MENUAD_DOWNLOADED = "MenuAdDownloadedDay";
    /// Written "Done" once the game has been rated.
    static inline const std::string RATED = "RatedAlready";
    /// Written "Done" once the game has been shared.
    static inline const std::string SHARED = "SharedAlready";
    /// string: redeemed promotion codes, each prefixed with "_".
    static inline const std::string PROMOS_USED = "PromoSuccessCodes";
    /// int: the current language number of the text-key layer, 0 when absent.
    static inline const std::string LANGUAGE_INDEX = "LanguageIndex";
    static inline const std::string PLAYER_AUTHENTICATED = "PlayerAuthenticated";
    static inline const std::string HIGHSCORE_PGS = "PlayGameServicesHighScore";
    static inline const std::string NOTIFICATION_IDS = "NotificationIds";

    /// The persistent data folder once taken (filled at the start of a run). Code reads it through
    /// persistent_path().
    static std::string PERSISTENT_PATH;

    /// The persistent data folder: on first use taken from the running engine's application (and
    /// kept for the rest of the run); empty, and not kept, when no engine is running.
    static const std::string& persistent_path();
    /// Sets the folder explicitly; an empty path makes the next persistent_path() take it again.
    static void set_persistent_path(std::string path);
};
