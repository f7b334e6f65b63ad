/*
 * Builds the gun screen in one pass: the language objects, the controller, the 3D models and then
 * the canvas on top. The controller `g` collects pointers to the widgets and one list entry for
 * each gun, while `keys` collects texts whose wording comes from the language. At run time control
 * comes back through the buttons, which name their controller method as a string, so renaming such
 * a method means changing the string here too.
 */
#include "prefabs/gun_selection_prefab.hpp"

#include <string>

#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/language_setup.hpp"
#include "localization/language_text_keys.hpp"
#include "menus/gun_sel_handler.hpp"
#include "menus/rotate_object_by_user.hpp"
#include "menus/rotateobject.hpp"
#include "prefabs/gun_rig_prefab.hpp"
#include "prefabs/ui_builders.hpp"
#include "scenes/level_data.hpp"

namespace prefabs {

namespace {

// Builds one stat row at height y and returns only the part that changes. The fill has the same
// place and size as the back made before it, so the dark back shows wherever the fill amount
// leaves it uncovered. The label joins `labels`, which hands it to the language table.
tf::Image& bar(tf::Transform& parent, const std::string& name, const std::string& label, float y,
               LanguageTextKeys::Texts& labels) {
    labels.emplace_back(&ui::text(parent, name + "_Label", label, {-430, y}, {220, 40}, 22));
    ui::panel(parent, name + "_Back", {-230, y}, {200, 18}, tf::Color(0, 0, 0, 0.5f)).raycast_target = false;
    tf::Image& fill = ui::panel(parent, name, {-230, y}, {200, 18}, tf::Color(0.95f, 0.7f, 0.2f, 1));
    fill.type = tf::ImageType::Filled;
    fill.fill_method = tf::FillMethod::Horizontal;
    fill.raycast_target = false;
    return fill;
}

} // namespace

GunSel_Handler& build_gun_selection() {
    // The language first: its start writes the fixed texts and the select caption before the
    // controller's start shows them.
    auto& language = tf::GameObject::create("Language");
    auto* setup = language.add_component<languageSetup>();
    auto* keys = language.add_component<LanguageTextKeys>();

    auto& root = tf::GameObject::create("GunSel_Handler");
    auto* g = root.add_component<GunSel_Handler>();
    languageSetup::languageSetupEvent.add(
        [g = tf::Ref<GunSel_Handler>(g)] {
            // With no language object, or an empty text for the key, the controller keeps the
            // caption it already has.
            if (!languageSetup::mee) return;
            if (std::string select = languageSetup::mee->getTxtFromXml("Select"); !select.empty())
                g->Select = select;
        },
        setup);

    auto& turntable = tf::GameObject::create("Turntable");
    turntable.transform().set_position({0, 1, 3});
    turntable.add_component<RotateObjectByUser>();
    auto& holder = tf::GameObject::create("Guns", &turntable.transform());
    // The spin turns the holder while the user's rotation component sits on the parent, so the two
    // turns add up instead of overwriting each other.
    auto* spin = holder.add_component<Rotateobject>();
    spin->speed = 12;
    spin->Rot = Rotateobject::RotateTo::RotateInY;
    // The first two are free, the third comes with five rewarded videos (its price is never
    // offered), the rest are bought.
    const std::vector<scenes::GunData>& guns = scenes::guns();
    // Each pass adds one entry to every list, so index i means the same gun in all of them;
    // leaving out one push would shift the later guns. Models are numbered from 1: index 0 builds
    // "Gun_1".
    for (int i = 0; i < static_cast<int>(guns.size()); ++i) {
        const scenes::GunData& gun = guns[static_cast<size_t>(i)];
        g->Guns.emplace_back(&build_gun_model(holder.transform(), i + 1, 2.5f));
        g->Gun_Names.emplace_back(gun.name);
        g->GunCost.push_back(gun.price);
        g->mf_FireRateFill.push_back(gun.fire_rate);
        g->mf_ReloadSpeedFill.push_back(gun.reload_speed);
        g->mf_StabilityFill.push_back(gun.stability);
        g->mf_SuppresionFill.push_back(gun.suppression);
    }

    tf::GameObject& canvas = ui::page("Canvas_GunSel", 1, true);
    tf::Transform& c = canvas.transform();
    // front() needs at least one gun in the data.
    g->Text_GunName = &ui::text(c, "Text_GunName", guns.front().name, {0, 280}, {700, 80}, 48);
    g->Text_TotalCash = &ui::text(c, "Text_TotalCash", "0", {480, 300}, {280, 60}, 36);
    // The bars stand above the previous-gun button, left of the turntable's gun.
    g->m_FireRate = &bar(c, "m_FireRate", "Fire rate", 215, keys->Text_FR);
    g->m_ReloadSpeed = &bar(c, "m_ReloadSpeed", "Reload", 170, keys->Text_RS);
    g->m_Stability = &bar(c, "m_Stability", "Stability", 125, keys->Text_SB);
    g->m_Suppresion = &bar(c, "m_Suppresion", "Suppression", 80, keys->Text_SPR);

    tf::Button& sel = ui::button(c, "Btn_Sel", "", {0, -260}, {360, 80}, g, "Btn_SelectGun");
    g->Btn_Sel = &sel.game_object();
    g->Text_GunCost = &ui::text(sel.transform(), "Text_GunCost", g->Select, {0, 0}, {360, 80}, 34);
    // Centred 50 below the button's middle and 40 high, this line spans -30 to -70, so it hangs
    // mostly below the button, whose lower edge is at -40.
    g->Btn_Select = &ui::text(sel.transform(), "Btn_Select", "", {0, -50}, {360, 40}, 22);
    // The rewarded-video side binds this button to its video request.
    tf::Button& watch = ui::button(c, "Btn_Watch5Video", "", {0, -260}, {420, 90}, nullptr, "");
    // It shares the spot {0, -260} with Btn_Sel, so the two would overlap if both were active; it
    // starts hidden.
    watch.game_object().set_active(false);
    g->Btn_Watch5Video = &watch.game_object();
    g->Text_5Video = &ui::text(watch.transform(), "Text_5Video", "", {0, 0}, {420, 90}, 26);
    tf::Button& share = ui::button(c, "Btn_FConnect", "Share", {0, -160}, {300, 64}, g, "Btn_FConnectClick");
    share.game_object().set_active(false);
    g->Btn_FConnect = &share.game_object();
    keys->Text_Connect = &ui::label(share);

    g->Btn_Next = &ui::button(c, "Btn_Next", ">", {520, 0}, {100, 100}, g, "Btn_NextGun").game_object();
    g->Btn_Prev = &ui::button(c, "Btn_Prev", "<", {-520, 0}, {100, 100}, g, "Btn_PrevGun").game_object();
    keys->Text_Back.emplace_back(
        &ui::label(ui::button(c, "Btn_Back", "Back", {-520, 300}, {180, 64}, g, "Btn_BackClick")));
    // This label gets its key directly, while Back and Share go through fields of the key table.
    ui::keyed(ui::label(ui::button(c, "Btn_Shop", "Get coins", {520, -300}, {180, 64}, g, "Btn_GSShopClick")),
              "GetCoins");
    return *g;
}

} // namespace prefabs
