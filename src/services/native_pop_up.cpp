/*
 * Backs the buttons of a rate and share pop-up, recording what was pressed in the stored
 * preferences. The rate caption comes from the ads manager's message, read at start and again on
 * each Show_Rate1, which puts in a built-in text when there is none.
 */
#include "services/native_pop_up.hpp"

#include <limits>

#include "engine/platform/application.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "services/ads_manager.hpp"
#include "services/store_links.hpp"
#include "state/my_game_prefs.hpp"

namespace {

std::string rate_message() {
    AdsManager* ads = AdsManager::Instance();
    return ads ? ads->rateMessage : std::string();
}

} // namespace

void NativePopUp::start() {
    myScript = this;
    Text_RateCaption1 = rate_message();
}

void NativePopUp::Show_Rate1() {
    Text_RateCaption1 = rate_message();
    if (Text_RateCaption1.empty())
        Text_RateCaption1 = "Love Tuskfallow ?\nPlease Rate Us!, It will help us a lot!";
}

void NativePopUp::Share_Click() {
    tf::prefs().set_string(MyGamePrefs::Is_Shared, "true");
}

void NativePopUp::FBRewardShare_Click() {
    if (tf::prefs().get_string(MyGamePrefs::Is_RewardShared) == "true") return;
    // Summed in 64 bits and cut to the int range: 2147480000 + 5000 is 2147485000, which is stored
    // as 2147483647 instead of overflowing.
    long long total = static_cast<long long>(tf::prefs().get_int(MyGamePrefs::TotalScore)) + 5000;
    tf::prefs().set_int(MyGamePrefs::TotalScore,
                        static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max())));
    // Written after the coins; from then on the check at the top ends the call.
    tf::prefs().set_string(MyGamePrefs::Is_RewardShared, "true");
}

void NativePopUp::Yes_Show_Rate1() {
    tf::Engine::current().app().open_url(services::store_details_link(gamePackage));
    // Set once the store page is asked for; whether a rating was given is not known here.
    tf::prefs().set_string(MyGamePrefs::Is_Rated, "true");
}

TF_REGISTER(NativePopUp) {
    r.op("Show_Rate1", &NativePopUp::Show_Rate1);
    r.op("Share_Click", &NativePopUp::Share_Click);
    r.op("FBRewardShare_Click", &NativePopUp::FBRewardShare_Click);
    r.op("Yes_Show_Rate1", &NativePopUp::Yes_Show_Rate1);
    r.op("Show_Share", &NativePopUp::Show_Share);
    r.op("Show_FBRewardShare", &NativePopUp::Show_FBRewardShare);
    r.op("Show_Rate2", &NativePopUp::Show_Rate2);
    r.op("Show_Rate3", &NativePopUp::Show_Rate3);
    r.field("Text_RateCaption1", &NativePopUp::Text_RateCaption1);
}
