/*
 * Keeps one settings object for the whole run and copies its three addresses into a component when
 * that component wakes. The settings must be filled before then, because a later change does not
 * reach a component that has already copied them.
 */
#include "services/ad_ids.hpp"

// The static is built on the first call, and callers write the run's values through the returned
// reference.
AdIDs::Settings& AdIDs::settings() {
    static Settings s;
    return s;
}

void AdIDs::awake() {
    // Addresses set on the object win; the run's settings fill the ones left empty.
    if (xmlUrl.empty()) xmlUrl = settings().configUrl;
    // Each address falls back on its own, so an object may set one and take the other two from the
    // run.
    if (xmlBaseUrl.empty()) xmlBaseUrl = settings().baseConfigUrl;
    if (installCountUrl.empty()) installCountUrl = settings().installCountUrl;
}

TF_REGISTER(AdIDs) {
    r.field("xmlBaseUrl", &AdIDs::xmlBaseUrl);
    r.field("localBaseXmlFileName", &AdIDs::localBaseXmlFileName);
    r.field("xmlUrl", &AdIDs::xmlUrl);
    r.field("localXmlFileName", &AdIDs::localXmlFileName);
    r.field("installCountUrl", &AdIDs::installCountUrl);
    r.field("isPortraitGame", &AdIDs::isPortraitGame);
    r.field("nextSceneName", &AdIDs::nextSceneName);
    r.field("nextSceneLoadingDelay", &AdIDs::nextSceneLoadingDelay);
    r.field("moreGamesPackage", &AdIDs::moreGamesPackage);
    r.field("levelCompleteAdDelay", &AdIDs::levelCompleteAdDelay);
    r.field("levelFailAdDelay", &AdIDs::levelFailAdDelay);
    r.field("exitPageUrl", &AdIDs::exitPageUrl);
    r.field("adtoAdDelay", &AdIDs::adtoAdDelay);
    r.field("shareFBUrl", &AdIDs::shareFBUrl);
    r.field("shareIconUrl", &AdIDs::shareIconUrl);
    r.field("shareGPlusUrl", &AdIDs::shareGPlusUrl);
    r.field("shareTwitterUrl", &AdIDs::shareTwitterUrl);
    r.field("shareWhatsappUrl", &AdIDs::shareWhatsappUrl);
    r.field("ploverVideoAdID", &AdIDs::ploverVideoAdID);
}
