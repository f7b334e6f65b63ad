/*
 * Publishes the input mode in a static, so it outlasts this component until another GameVar
 * starts.
 */
#include "state/game_var.hpp"

#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"

tf::Ref<GameVar> GameVar::myScript;
int GameVar::GameControlles = 0;

void GameVar::awake() {
    myScript = this;
}

void GameVar::start() {
    GameControlles = game_object().engine().app().is_android() ? TouchSwipes : MouseAxes;
    // Comes after the platform choice so that the test flag wins.
    if (Is_Test) GameControlles = TouchSwipes;
}

TF_REGISTER(GameVar) {
    r.field("myScript", &GameVar::myScript);
    r.field("GameControlles", &GameVar::GameControlles);
    r.field("Is_Test", &GameVar::Is_Test);
}
