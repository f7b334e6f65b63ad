#pragma once
// AdIDs: the settings of the persistent ads object — where the two configuration documents live,
// their local copies, the scene that follows the start-up, and the values of the game document that
// the other screens read (ad delays, share links). First link of AdIDs <- ReadXML <- AdsManager.
//
//   Settings     deployment values the app hands over before the first scene (addresses from the
//                command line); a fresh ads object copies them when it wakes
//   fields       as the scene sets them; the addresses are empty unless given (no built-in server)

#include <string>

#include "engine/scene/component.hpp"

class AdIDs : public tf::Component {
    TF_COMPONENT(AdIDs, tf::Component)
public:
    /// Deployment values of this run. Empty addresses switch the matching step off.
    struct Settings {
        std::string configUrl;       ///< the game document on the configuration server
        std::string baseConfigUrl;   ///< the base document; empty: no base-document step
        std::string installCountUrl; ///< the install-count endpoint; empty: no report
    };
    static Settings& settings();

    void awake() override;

    std::string xmlBaseUrl;                                  ///< empty: the local copy only
    std::string localBaseXmlFileName = "config/base_config"; ///< resource name, ".xml" allowed
    std::string xmlUrl;                                      ///< empty: the local copy only
    std::string localXmlFileName = "config/game_config";     ///< resource name, ".xml" allowed
    std::string installCountUrl;                             ///< empty: the report stays off
    bool isPortraitGame = false;                             ///< the desktop is landscape
    std::string nextSceneName = "Menu";
    float nextSceneLoadingDelay = 0.5f;
    std::string moreGamesPackage;
    float levelCompleteAdDelay = 0;
    float levelFailAdDelay = 0;
    std::string exitPageUrl;
    int adtoAdDelay = 0;
    std::string shareFBUrl;
    std::string shareIconUrl;
    std::string shareGPlusUrl;
    std::string shareTwitterUrl;
    std::string shareWhatsappUrl;
    std::string ploverVideoAdID;
};
