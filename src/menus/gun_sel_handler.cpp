/*
 * Runs the gun selection screen: paging through the guns, buying or picking one, and unlocking the
 * third through watched videos. The preferences hold the lasting state (owned flags, chosen gun,
 * balance and videos left), while mi_Gunindex is the zero-based gun on display. start seeds
 * missing preferences, then draws the stored gun; page moves the index and redraws name, cost,
 * stats, model and buttons. Btn_SelectGun starts the chosen theme with an owned gun, buys a locked
 * one, or goes to the menu when the balance is too low.
 */
#include "menus/gun_sel_handler.hpp"

#include <algorithm>

#include "audio/sound_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "localization/language_setup.hpp"
#include "menus/menu_handler.hpp"
#include "services/ads_manager.hpp"
#include "state/loading_manager.hpp"
#include "state/my_game_prefs.hpp"
#include "state/scene_requests.hpp"

tf::Ref<GunSel_Handler> GunSel_Handler::_instance;

namespace {

constexpr int kVideosToUnlock = 5;

// Takes a pointer to member so that the instance is tested before one of its sources is read; with
// no Sound_Manager the call does nothing.
void play(tf::Ref<tf::AudioSource> Sound_Manager::*source) {
    if (Sound_Manager::_instance) (Sound_Manager::_instance.get()->*source)->Play();
}

// An index outside the list gives 0, so a gun without a stat entry gets a fill of 0 rather than a
// read past the end.
float at(const std::vector<float>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0.0f;
}

} // namespace

// Any stored value other than "true" counts as locked. The index is not checked here, so callers
// must keep it within UnlckGuns_Sniper.
bool GunSel_Handler::owned(int index) const {
    return tf::prefs().get_string(MyGamePrefs::UnlckGuns_Sniper[static_cast<size_t>(index)]) == "true";
}

void GunSel_Handler::set_owned(int index) {
    tf::prefs().set_string(MyGamePrefs::UnlckGuns_Sniper[static_cast<size_t>(index)], "true");
}

void GunSel_Handler::start() {
    _instance = this;
    // Seeding comes first because the ownership and selection reads below rely on these keys being
    // present.
    Set_GunInitialPrefs();
    Check_GunAvailability();
    play(&Sound_Manager::Sound_Menu);
    const int last = static_cast<int>(MyGamePrefs::UnlckGuns_Sniper.size()) - 1;
    // A stored gun outside 1..10 (damaged save data) shows the first gun instead of failing.
    mi_Gunindex = tf::prefs().get_int(MyGamePrefs::Selected_Gun) - 1;
    // Selected_Gun counts from 1 and mi_Gunindex from 0, so a stored 4 shows index 3, while a
    // stored 0 falls back to index 0.
    if (mi_Gunindex < 0 || mi_Gunindex > last) mi_Gunindex = 0;
    show_only_model();
    show_paging(last);
    Text_GunName->text = Gun_Names.at(static_cast<size_t>(mi_Gunindex));
    show_stats();
    CheckForVideoAvailablity();
    unlockSecond();
}

// Fills in only what is absent, so owned guns and the chosen gun survive a return to this screen.
// The first gun is the exception: it is set to owned on each call.
void GunSel_Handler::Set_GunInitialPrefs() {
    tf::PrefStore& prefs = tf::prefs();
    if (!prefs.has_key(MyGamePrefs::Selected_Gun)) prefs.set_int(MyGamePrefs::Selected_Gun, 1);
    prefs.set_string(MyGamePrefs::UnlckGuns_Sniper[0], "true");
    for (size_t i = 1; i < MyGamePrefs::UnlckGuns_Sniper.size(); ++i)
        if (!prefs.has_key(MyGamePrefs::UnlckGuns_Sniper[i]))
            prefs.set_string(MyGamePrefs::UnlckGuns_Sniper[i], "false");
    for (size_t i = 0; i < MyGamePrefs::UnlckGuns_Sniper.size(); ++i)
        tf::log_debug("gun {}: {}", i + 1, prefs.get_string(MyGamePrefs::UnlckGuns_Sniper[i]));
    Text_TotalCash->text = std::to_string(prefs.get_int(MyGamePrefs::TotalScore));
}

void GunSel_Handler::update() {
    // Rereading the balance here picks up changes made elsewhere. Purchases do not rely on this
    // copy but read the preference again.
    mi_TotalCash = tf::prefs().get_int(MyGamePrefs::TotalScore);
    Text_TotalCash->text = std::to_string(mi_TotalCash);
    if (AdsManager::IsShared()) Check2();
}

// Puts the controls into the state for the gun at mi_Gunindex. page calls this after writing the
// price, so for an owned gun the Select label replaces it, and for a locked one the price stays.
void GunSel_Handler::Check_GunAvailability() {
    if (owned(mi_Gunindex)) {
        Btn_Sel->set_active(true);
        Btn_FConnect->set_active(false);
        Btn_Watch5Video->set_active(false);
        Text_GunCost->set_enabled(true);
        Text_GunCost->text = Select;
    } else {
        Btn_Select->set_enabled(false);
        Text_GunCost->set_enabled(true);
    }
}

void GunSel_Handler::show_stats() {
    m_FireRate->set_fill_amount(at(mf_FireRateFill, mi_Gunindex));
    m_ReloadSpeed->set_fill_amount(at(mf_ReloadSpeedFill, mi_Gunindex));
    m_Stability->set_fill_amount(at(mf_StabilityFill, mi_Gunindex));
    m_Suppresion->set_fill_amount(at(mf_SuppresionFill, mi_Gunindex));
}

// Hiding the whole list before showing one model means the previous index need not be known.
void GunSel_Handler::show_only_model() {
    for (const tf::Ref<tf::GameObject>& g : Guns)
        if (g) g->set_active(false);
    Guns.at(static_cast<size_t>(mi_Gunindex))->set_active(true);
}

// The argument is the final valid index: with last = 9, index 0 shows only Next, index 9 only
// Prev, and anything between shows both.
void GunSel_Handler::show_paging(int last) {
    // Both buttons follow the index, also where the scene left one in another state.
    Btn_Next->set_active(mi_Gunindex != last);
    Btn_Prev->set_active(mi_Gunindex != 0);
}

void GunSel_Handler::Btn_NextGun() {
    page(+1);
}

void GunSel_Handler::Btn_PrevGun() {
    page(-1);
}

// The step is +1 or -1. Order matters once the index has moved: the general labels and buttons are
// set first, then the rules for particular guns override them.
void GunSel_Handler::page(int step) {
    const int last = static_cast<int>(Guns.size()) - 1;
    // A press that would leave the list (a button left visible by the scene) changes nothing.
    if (mi_Gunindex + step < 0 || mi_Gunindex + step > last) return;
    play(&Sound_Manager::Sound_GunUpgrade);
    mi_Gunindex += step;
    const size_t i = static_cast<size_t>(mi_Gunindex);
    Text_GunName->text = Gun_Names.at(i);
    Text_GunCost->text = "$ " + std::to_string(GunCost.at(i));
    show_stats();
    show_only_model();
    if (step < 0 && mi_Gunindex == 0) {
        Text_GunCost->set_enabled(false);
        Text_GunCost->text = Select;
        Btn_Select->text = Select;
    }
    show_paging(last);
    Check_GunAvailability();
    // Index 2 is the gun unlocked by videos, so while it is locked the price and select controls
    // give way to the video button. Once owned, it keeps what Check_GunAvailability set.
    if (mi_Gunindex == 2) {
        if (tf::prefs().get_string(MyGamePrefs::UnlckGuns_Sniper[2]) == "false") {
            Btn_Sel->set_active(false);
            Btn_FConnect->set_active(false);
            Btn_Select->game_object().set_active(false);
            Text_GunCost->set_enabled(false);
            Btn_Watch5Video->set_active(true);
        }
    } else if (mi_Gunindex == 1) {
        if (tf::prefs().get_string(MyGamePrefs::UnlckGuns_Sniper[1]) == "false") {
            Btn_Sel->set_active(false);
            Btn_FConnect->set_active(true);
            Btn_Select->game_object().set_active(false);
            Text_GunCost->set_enabled(false);
            Btn_Watch5Video->set_active(false);
        }
    } else {
        // The other guns have no special way to unlock them, so both of those buttons are hidden
        // and the price or Select label must be visible.
        Btn_Sel->set_active(true);
        Btn_FConnect->set_active(false);
        Btn_Select->game_object().set_active(false);
        Text_GunCost->set_enabled(true);
        Btn_Watch5Video->set_active(false);
    }
}

// A press on a locked gun that can be afforded only buys it. A second press, now finding it owned,
// stores it as Selected_Gun and requests the game scene.
void GunSel_Handler::Btn_SelectGun() {
    play(&Sound_Manager::Sound_Button);
    tf::PrefStore& prefs = tf::prefs();
    if (owned(mi_Gunindex)) {
        prefs.set_int(MyGamePrefs::Selected_Gun, mi_Gunindex + 1);
        // Theme 1 loads the forest; any other stored value loads the desert.
        const bool forest = prefs.get_int(MyGamePrefs::Selected_Theme) == 1;
        request_scene_via_loading(forest ? "1_Forest_Theme" : "2_Desert_Theme");
        return;
    }
    tf::log_info("---- This is Locked");
    const int price = GunCost.at(static_cast<size_t>(mi_Gunindex));
    const int balance = prefs.get_int(MyGamePrefs::TotalScore);
    // A balance equal to the price is enough. With 1200 coins and a price of 1000, the purchase
    // goes through and leaves 200.
    if (balance < price) {
        Btn_GSShopClick();
        return;
    }
    set_owned(mi_Gunindex);
    prefs.set_int(MyGamePrefs::TotalScore, balance - price);
    Check_GunAvailability();
    tf::log_info("----TotalScore After Purchase:::{}", balance - price);
    Set_Text();
}

void GunSel_Handler::Set_Text() {
    Text_TotalCash->text = std::to_string(tf::prefs().get_int(MyGamePrefs::TotalScore));
}

void GunSel_Handler::Btn_GSShopClick() {
    Sound_Manager::_instance->Stop_AllSounds();
    // A static flag outlives this scene, so it is set before the load for the menu to find.
    Menu_Handler::Is_FromGS = true;
    tf::scene_manager().load_scene("Menu");
}

void GunSel_Handler::Btn_BackClick() {
    Sound_Manager::_instance->Stop_AllSounds();
    Menu_Handler::Is_FromGunBack = true;
    request_scene_via_loading("Menu");
}

// Writes the starting count only when none is stored, so videos already watched still count on a
// later visit.
void GunSel_Handler::CheckForVideoAvailablity() {
    if (!tf::prefs().has_key(videosKey)) tf::prefs().set_int(videosKey, kVideosToUnlock);
    SetVideoCount();
}

void GunSel_Handler::SetVideoCount() {
    const int count = tf::prefs().get_int(videosKey, kVideosToUnlock);
    if (count <= 0) return;
    // The words come from the language in force; "{0}" is the count, "_" a line break.
    std::string words = languageSetup::mee ? languageSetup::mee->getTxtFromXml("WatchVideos") : "";
    if (words.empty()) words = "Watch {0} Videos to_Unlock the Gun";
    // With a count of 3, the fallback reads "Watch 3 Videos to" on one line and "Unlock the Gun"
    // on the next. Only the first "{0}" is replaced.
    if (auto at = words.find("{0}"); at != std::string::npos) words.replace(at, 3, std::to_string(count));
    std::replace(words.begin(), words.end(), '_', '\n');
    Text_5Video->text = words;
}

// Takes one off the videos left and returns the stored remainder as text. Starting from 5, the
// calls store 4, 3, 2, 1 and 0, and the one reaching 0 unlocks the third gun.
std::string GunSel_Handler::watchSuccess() {
    tf::log_info("watchSuccess::");
    tf::PrefStore& prefs = tf::prefs();
    const int count = prefs.get_int(videosKey, kVideosToUnlock) - 1;
    prefs.set_int(videosKey, count);
    SetVideoCount();
    tf::log_info("Videos To watch:: {}", count);
    // Testing for zero or less means that a further video, which would store -1, still leaves the
    // gun owned.
    if (count <= 0) {
        Btn_Sel->set_active(true);
        prefs.set_string(MyGamePrefs::UnlckGuns_Sniper[2], "true");
        Check_GunAvailability();
    }
    return std::to_string(prefs.get_int(videosKey, kVideosToUnlock));
}

void GunSel_Handler::unlockSecond() {
    testing = true;
    Btn_Sel->set_active(true);
    set_owned(1);
}

void GunSel_Handler::Btn_FConnectClick() {
    tf::log_info("----FCONNECT Here");
    invoke("Check2", 0.25f);
}

void GunSel_Handler::Check2() {
    if (!AdsManager::IsShared() || testing) return;
    testing = true;
    Btn_Sel->set_active(true);
    set_owned(1);
    Check_GunAvailability();
}

TF_REGISTER(GunSel_Handler) {
    r.op("Btn_NextGun", &GunSel_Handler::Btn_NextGun);
    r.op("Btn_PrevGun", &GunSel_Handler::Btn_PrevGun);
    r.op("Btn_SelectGun", &GunSel_Handler::Btn_SelectGun);
    r.op("Btn_BackClick", &GunSel_Handler::Btn_BackClick);
    r.op("Btn_GSShopClick", &GunSel_Handler::Btn_GSShopClick);
    r.op("watchSuccess", &GunSel_Handler::watchSuccess);
    r.op("Btn_FConnectClick", &GunSel_Handler::Btn_FConnectClick);
    r.op("Check2", &GunSel_Handler::Check2);
    r.op("Set_GunInitialPrefs", &GunSel_Handler::Set_GunInitialPrefs);
    r.op("Check_GunAvailability", &GunSel_Handler::Check_GunAvailability);
    r.op("CheckForVideoAvailablity", &GunSel_Handler::CheckForVideoAvailablity);
    r.op("SetVideoCount", &GunSel_Handler::SetVideoCount);
    r.op("unlockSecond", &GunSel_Handler::unlockSecond);
    r.op("Set_Text", &GunSel_Handler::Set_Text);
    r.field("_instance", &GunSel_Handler::_instance);
    r.field("videosKey", &GunSel_Handler::videosKey);
    r.field("Guns", &GunSel_Handler::Guns);
    r.field("Btn_Next", &GunSel_Handler::Btn_Next);
    r.field("Btn_Prev", &GunSel_Handler::Btn_Prev);
    r.field("Gun_Names", &GunSel_Handler::Gun_Names);
    r.field("GunCost", &GunSel_Handler::GunCost);
    r.field("Text_GunName", &GunSel_Handler::Text_GunName);
    r.field("Text_GunCost", &GunSel_Handler::Text_GunCost);
    r.field("m_FireRate", &GunSel_Handler::m_FireRate);
    r.field("m_ReloadSpeed", &GunSel_Handler::m_ReloadSpeed);
    r.field("m_Stability", &GunSel_Handler::m_Stability);
    r.field("m_Suppresion", &GunSel_Handler::m_Suppresion);
    r.field("mf_FireRateFill", &GunSel_Handler::mf_FireRateFill);
    r.field("mf_ReloadSpeedFill", &GunSel_Handler::mf_ReloadSpeedFill);
    r.field("mf_StabilityFill", &GunSel_Handler::mf_StabilityFill);
    r.field("mf_SuppresionFill", &GunSel_Handler::mf_SuppresionFill);
    r.field("Text_TotalCash", &GunSel_Handler::Text_TotalCash);
    r.field("mi_Gunindex", &GunSel_Handler::mi_Gunindex);
    r.field("mi_TotalCash", &GunSel_Handler::mi_TotalCash);
    r.field("Btn_Select", &GunSel_Handler::Btn_Select);
    r.field("Select", &GunSel_Handler::Select);
    r.field("Btn_Sel", &GunSel_Handler::Btn_Sel);
    r.field("Btn_Watch5Video", &GunSel_Handler::Btn_Watch5Video);
    r.field("Text_5Video", &GunSel_Handler::Text_5Video);
    r.field("Btn_FConnect", &GunSel_Handler::Btn_FConnect);
    r.field("testing", &GunSel_Handler::testing);
}
