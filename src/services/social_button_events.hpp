#pragma once
// SocialButtonEvents: the four social buttons (like, subscribe, follow, Instagram), each paying its
// bonus once per installation.
//
//   LikeGame/Subscribe/Follow/Insta   while the target's key is not yet true: open the page, store
//                                     the key, and pay the bonus 2 s of real time later; the wait
//                                     runs on the persistent ads object, so hiding the panel,
//                                     leaving the scene or pausing keeps it (without the ads
//                                     manager, on this object)
//   SetBtnEnableStatus                a visited target's button stays visible, not interactable

#include <array>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/button.hpp"
#include "services/ads_manager.hpp"

class SocialButtonEvents : public tf::Component {
    TF_COMPONENT(SocialButtonEvents, tf::Component)
public:
    static SocialButtonEvents* Instance() { return _instance.get(); }
    static tf::Ref<SocialButtonEvents> _instance;

    void awake() override;
    void on_destroy() override;

    void LikeGame();
    void Subscribe();
    void Follow();
    void Insta();
    void SetStatus(const std::string& str, bool status);
    void SetBtnEnableStatus();
    tf::Routine BonusCash(int coins);

    std::vector<tf::Ref<tf::Button>> socialButtons;
    static inline const std::array<std::string, 4> socialButtonStatus = {"liked", "subscribed", "followed",
                                                                         "insta"};
    static inline const std::array<int, 4> socialBonus = {500, 500, 500, 500};
    std::string socailText = "{0} for {1} coins";
    std::array<std::string, 4> targetTexts = {"Like", "Subscribe", "Follow", "Instagram"};
    /// The maker's pages, in SocialEnumType order (deployment settings).
    std::array<std::string, 4> pageUrls = {
        "https://www.facebook.com/tuskfallow", "https://www.youtube.com/@tuskfallow",
        "https://twitter.com/tuskfallow", "https://www.instagram.com/tuskfallow"};

    static bool visited(SocialEnumType target);

private:
    void visit(SocialEnumType target);
};
