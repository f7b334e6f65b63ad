#pragma once
// MoreGamesPopupHandler: the more-games button, which pays coins for installing a promoted game.
//
//   SetMoreGamesButton   hidden without a promoted game or its picture; otherwise the picture and,
//                        for a bonus above 0, "Download & get N Coins"
//   OpenGame             sets isInstallingMoreGames and opens the game's store page; the ads
//                        manager's resume step checks the install and pays
//   offer                what the configuration reader offers now (package, picture, bonus); the
//                        ads manager installs the source, none means no offer

#include <functional>
#include <memory>
#include <string>

#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"

class MoreGamesPopupHandler : public tf::Component {
    TF_COMPONENT(MoreGamesPopupHandler, tf::Component)
public:
    struct Offer {
        std::string package;
        std::shared_ptr<tf::Texture> picture;
        int bonus = 0;
    };
    static inline std::function<Offer()> offer_source;

    static MoreGamesPopupHandler* Instance() { return _instance.get(); }
    static tf::Ref<MoreGamesPopupHandler> _instance;
    static inline bool isInstallingMoreGames = false;

    void awake() override;
    void start() override;
    void on_destroy() override;

    void SetMoreGamesButton();
    void OpenGame();
    void HideButton();

    tf::Ref<tf::GameObject> MoreGameButton;
};
