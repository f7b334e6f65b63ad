/*
 * Caches the application's persistent data folder and registers it together with the key names. An
 * empty string means the path has not been taken yet, so persistent_path() keeps asking until an
 * engine supplies one.
 */
#include "state/game_constants.hpp"

#include "engine/platform/application.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/engine.hpp"

std::string GameConstants::PERSISTENT_PATH;

const std::string& GameConstants::persistent_path() {
    if (PERSISTENT_PATH.empty())
        if (tf::Engine* e = tf::Engine::current_or_null())
            PERSISTENT_PATH = e->app().persistent_data_path().string();
    // This refers to the static itself, so a caller that keeps the reference sees later changes
    // made by set_persistent_path(). Copy the string if it must stay fixed.
    return PERSISTENT_PATH;
}

void GameConstants::set_persistent_path(std::string path) {
    PERSISTENT_PATH = std::move(path);
}

TF_REGISTER_STATICS(GameConstants) {
    r.field("GAME_OPENED_FIRST_TIME", &GameConstants::GAME_OPENED_FIRST_TIME);
    r.field("COINS_PLAYERPREF", &GameConstants::COINS_PLAYERPREF);
    r.field("INSTALLCOUNT_INCREASE", &GameConstants::INSTALLCOUNT_INCREASE);
    r.field("MENUAD_VERSION", &GameConstants::MENUAD_VERSION);
    r.field("MENUAD_DOWNLOADED", &GameConstants::MENUAD_DOWNLOADED);
    r.field("RATED", &GameConstants::RATED);
    r.field("SHARED", &GameConstants::SHARED);
    r.field("PROMOS_USED", &GameConstants::PROMOS_USED);
    r.field("LANGUAGE_INDEX", &GameConstants::LANGUAGE_INDEX);
    r.field("PLAYER_AUTHENTICATED", &GameConstants::PLAYER_AUTHENTICATED);
    r.field("HIGHSCORE_PGS", &GameConstants::HIGHSCORE_PGS);
    r.field("NOTIFICATION_IDS", &GameConstants::NOTIFICATION_IDS);
    // Read-only by name: the download code writes files under this folder.
    r.field("PERSISTENT_PATH", static_cast<const std::string*>(&GameConstants::PERSISTENT_PATH));
}
