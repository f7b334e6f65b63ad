/*
 * Builds the whole menu as one object tree under a root that also carries the controller, then
 * hands that controller back with its page fields filled. Each page goes through the same steps:
 * make_page creates the canvas object and its animator, the button helpers hang buttons on it and
 * list their pop movers in the animator, and the page is stored in a controller field. Buttons
 * reach their target by component pointer and operation name. Texts get their words either through
 * a field of the shared LanguageTextKeys table or by ui::keyed, so the language object and the
 * controller are created before the first page.
 */
#include "prefabs/menu_pages_prefab.hpp"

#include <string>

#include "aiming/example_3d_object_character.hpp"
#include "aiming/swipe_control.hpp"
#include "audio/soundmanager.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "localization/language_script.hpp"
#include "localization/language_setup.hpp"
#include "localization/language_text_keys.hpp"
#include "menus/daily_bonus_script.hpp"
#include "menus/daily_bonus_ui_handler.hpp"
#include "menus/menu_handler.hpp"
#include "prefabs/ui_builders.hpp"
#include "services/btn_act_ads_related.hpp"
#include "services/sharetesting.hpp"
#include "services/social_button_events.hpp"
#include "state/desktop_settings.hpp"
#include "ui_motion/move_ui_base.hpp"

namespace prefabs {
namespace {

// Button sizes shared by the pages. kCorner is for the Home and Back buttons: at x = -500 a width
// of 200 spans -600 to -400, which stays inside the 1280 wide layout that the backdrop covers.
const tf::Vector2 kButton{360, 72};
const tf::Vector2 kCorner{200, 72};
const tf::Color kBackdrop(0.05f, 0.08f, 0.05f, 0.55f);

// Every page's buttons pop up from 0.6 of their size when the page comes in. They are listed in
// the page's animator at once: the main menu opens before the animator's own start.
void pop_in(ButtonAnims& page, tf::Button& b) {
    // The mover sits on the button's own object, so the label and icons below it scale along.
    // Listing it in _buttons is what ties it to the page; a button made without pop_in is not in
    // that list.
    auto* pop = b.game_object().add_component<MoveUIBase>();
    pop->popup = true;
    pop->_val = 0.6f;
    pop->time = 0.3f;
    page._buttons.emplace_back(pop);
}

// The label is created empty on purpose: the caller has to give it words, by keyed_button or by
// storing ui::label(b) in the key table. `op` is the operation's name as a string, so renaming a
// method of the target needs the same change here, and the compiler will not point it out.
tf::Button& page_button(ButtonAnims& page, const std::string& name, tf::Vector2 pos, tf::Vector2 size,
                        tf::Component* target, const std::string& op, const tf::Arg& arg = {}) {
    tf::Button& b = ui::button(page.transform(), name, "", pos, size, target, op, arg);
    pop_in(page, b);
    return b;
}

// A button whose label shows `key` of the language document.
tf::Button& keyed_button(ButtonAnims& page, const std::string& name, const std::string& key, tf::Vector2 pos,
                         tf::Vector2 size, tf::Component* target, const std::string& op,
                         const tf::Arg& arg = {}) {
    tf::Button& b = page_button(page, name, pos, size, target, op, arg);
    ui::keyed(ui::label(b), key);
    return b;
}

// A page: its canvas (off), its panel animator, a title, and a dimmed backdrop over the world
// unless it is the main menu; the backdrop comes and goes with the page's animations.
ButtonAnims& make_page(tf::Transform& root, const std::string& name, int order, bool backdrop = true) {
    // The page hangs under the menu root and gets `order` as its place among the canvases: 1 for
    // the main menu up to 10 for the exit question. Callers pick distinct numbers, so a new page
    // needs one that fits between its neighbours.
    tf::GameObject& go = ui::page(name, order, false, &root);
    auto* anims = go.add_component<ButtonAnims>();
    if (backdrop) {
        // Made before the title and buttons, so it is the page's first child. With raycast_target
        // off it dims the view without taking clicks itself. The animator needs both fields below:
        // the flag says there is a backdrop, the reference says which object it is.
        tf::Image& b = ui::panel(go.transform(), "Backdrop", {0, 0}, {1280, 720}, kBackdrop);
        b.raycast_target = false;
        anims->blackScreen = true;
        anims->_blackTexture = &b.game_object();
    }
    return *anims;
}

// Returns the text so that the caller decides how it is translated: stored in the key table, bound
// with ui::keyed, or left alone, as the game's name on the main menu is.
tf::Text& title(ButtonAnims& page, const std::string& text) {
    return ui::text(page.transform(), "Title", text, {0, 270}, {900, 100}, 56);
}

tf::Transform& at(ButtonAnims& page) {
    return page.transform();
}

// The carousel of one theme: a paging control and its layout over 15 cards, each with its number
// and the name of its hunt (`names` of the text-key table).
tf::GameObject& make_level_content(tf::Transform& root, const std::string& name,
                                   LanguageTextKeys::Texts& names) {
    auto& content = tf::GameObject::create(name, &root);
    // Paging and layout share one object, and the cards are its direct children.
    content.add_component<SwipeControl>();
    auto* layout = content.add_component<Example3DObjectCharacter>();
    layout->minXPos = -7;
    layout->maxXPos = 7;
    const tf::Color ink(0.1f, 0.1f, 0.1f, 1);
    // Levels count from 1 but the lists from 0: the card of level 1 is obj[0], objImage[0] and
    // names[0]. The three lists are filled in the same pass and have to stay in step. The name
    // text starts empty because the key table supplies it; the number needs no translation.
    for (int level = 1; level <= Menu_Handler::LevelsPerTheme; ++level) {
        auto& card = tf::GameObject::create("Card_" + std::to_string(level), &content.transform());
        auto* image = card.add_component<tf::Image>();
        image->color = tf::Color::white();
        layout->obj.emplace_back(&card);
        layout->objImage.emplace_back(image);
        ui::text(card.transform(), "Number", std::to_string(level), {0, 14}, {160, 50}, 34, ink);
        names.emplace_back(&ui::text(card.transform(), "Name", "", {0, -26}, {160, 40}, 18, ink));
    }
    return content;
}

// The daily bonus panel: eight day cards on a panel that slides up on entry and away once the
// day is claimed; each card shows its day, its reward and the claim label. The streak check runs
// when the menu is built, before the menu's start step.
ButtonAnims& make_daily_bonus(tf::Transform& root, LanguageTextKeys& keys) {
    // Built without make_page because this page has no backdrop and its title belongs to the
    // moving panel. The single entry in its animator is the panel's slide, so the day cards travel
    // with the panel and have no pop of their own.
    tf::GameObject& page = ui::page("Canvas_DB", 9, false, &root);
    auto* anims = page.add_component<ButtonAnims>();
    page.add_component<DailyBonusScript>();
    auto* handler = page.add_component<DailyBonusUIHandler>();
    tf::Image& card =
        ui::panel(page.transform(), "Panel", {0, -1200}, {1240, 540}, tf::Color(0.1f, 0.16f, 0.1f, 1));
    // The panel is created at the same place as startPos, so it is already out of view before the
    // mover first runs: 540 high and centred at -1200, its top edge is at -930, far below the
    // layout's lower edge at -360.
    auto* slide = card.game_object().add_component<MoveUIBase>();
    slide->moveToPos = true;
    slide->_pos = {0, 0, 0};
    slide->startPos = {0, -1200, 0};
    slide->time = 0.4f;
    // Listed now, as a scene lists it: the menu opens the panel before the animator's own start.
    anims->_buttons.emplace_back(slide);
    keys.Text_DailBonus = &ui::text(card.transform(), "Title", "Daily bonus", {0, 200}, {800, 80}, 48);
    const tf::Color ink(0.12f, 0.1f, 0.05f, 1);
    for (int day = 1; day <= 8; ++day) {
        // Two rows of four. Days 1 to 4 get x = -450, -150, 150, 450 at y = 60; day 5 gives (5 -
        // 1) % 4 = 0 and starts again at x = -450, now at y = -120. Cards 240 wide at a step of
        // 300 leave gaps of 60.
        const float x = -450.0f + static_cast<float>((day - 1) % 4) * 300.0f;
        const float y = day <= 4 ? 60.0f : -120.0f;
        const std::string n = std::to_string(day);
        tf::Button& b =
            ui::button(card.transform(), "Day_" + n, "", {x, y}, {240, 150}, handler, "Claim", tf::Arg{day});
        tf::Image& face = *tf::Ref<tf::Image>(b.get_component<tf::Image>());
        face.color = tf::Color(0.93f, 0.86f, 0.62f, 1);
        ui::picture(face, "days/Day_" + n);
        tf::Text& label = ui::label(b);
        label.color = ink;
        label.font_size = 26;
        tf::RectTransform::of(label.game_object()).set_anchored_position({0, 42});
        // Text_Day, Text_Clime, _ButtonImg and _HighLight each gain one entry per pass, so day n
        // is at index n - 1 in all four, while the Claim operation receives n itself. Keep the
        // loop in day order.
        keys.Text_Day.emplace_back(&label);
        ui::text(b.transform(), "Reward", std::to_string(DailyBonusUIHandler::reward(day)), {0, 0}, {220, 44},
                 32, ink);
        keys.Text_Clime.emplace_back(
            &ui::text(b.transform(), "Claim", "Claim", {0, -44}, {220, 36}, 22, ink));
        tf::Image& glow =
            ui::panel(b.transform(), "Claimable", {0, -90}, {200, 14}, tf::Color(1, 0.85f, 0.2f, 1));
        glow.raycast_target = false;
        handler->_ButtonImg.emplace_back(&glow);
        tf::Image& mark = ui::panel(b.transform(), "Highlight", {0, 90}, {60, 14}, tf::Color(1, 1, 1, 0.8f));
        mark.raycast_target = false;
        handler->_HighLight.emplace_back(&mark);
    }
    return *anims;
}

/// The desktop settings on the settings page: two look sensitivities, invert Y, fullscreen and
/// the hunt's key bindings (a button per action; pressing it waits for the new key).
void build_desktop_settings(tf::Transform& page) {
    // bind_desktop_labels finds this block by its name, so the two strings must match; otherwise
    // the labels silently stay in English.
    auto& root = tf::GameObject::create("Obj_DesktopSettings", &page);
    auto* ds = root.add_component<DesktopSettings>();
    tf::Transform& r = root.transform();
    // The range and the look are set before the listener is added, so this set-up cannot call back
    // into the settings component and overwrite a stored value. The caption's object name, such as
    // "Slider_Look_Label", doubles as its language key.
    auto slider = [&](const char* name, const char* label, float y, const char* op) {
        ui::text(r, std::string(name) + "_Label", label, {260, y}, {220, 50}, 24);
        tf::Image& track = ui::panel(r, name, {470, y}, {200, 36}, tf::Color(0, 0, 0, 0.45f));
        auto* s = track.game_object().add_component<tf::Slider>();
        s->set_min_value(DesktopSettings::kMinSensitivity);
        s->set_max_value(DesktopSettings::kMaxSensitivity);
        ui::slider_look(*s, 36);
        s->on_value_changed.add_call(ds, op);
        return s;
    };
    // Same pattern as the sliders: the caption is named after the control plus "_Label". The check
    // mark is a child of the box and is handed over as the toggle's graphic.
    auto toggle = [&](const char* name, const char* label, float y, const char* op) {
        ui::text(r, std::string(name) + "_Label", label, {260, y}, {220, 50}, 24);
        tf::Image& box = ui::panel(r, name, {470, y}, {44, 44}, tf::Color(0, 0, 0, 0.45f));
        auto* t = box.game_object().add_component<tf::Toggle>();
        t->graphic =
            &ui::panel(box.transform(), "Checkmark", {0, 0}, {30, 30}, tf::Color(0.95f, 0.8f, 0.2f, 1));
        t->on_value_changed.add_call(ds, op);
        return t;
    };
    ds->Slider_Look = slider("Slider_Look", "Look", 200, "SetLookSensitivity");
    ds->Slider_Zoomed = slider("Slider_Zoomed", "Zoomed look", 140, "SetZoomedSensitivity");
    ds->Toggle_InvertY = toggle("Toggle_InvertY", "Invert Y", 80, "SetInvertY");
    ds->Toggle_Fullscreen = toggle("Toggle_Fullscreen", "Fullscreen", 20, "SetFullscreen");
    // Sits below the key bindings, whose five rows run from -50 down to -50 - 55 * 4 = -270; -325
    // is the next step of 55.
    ds->Toggle_BulletCam = toggle("Toggle_BulletCam", "Bullet camera", -325, "SetBulletCamera");
    // Indexed by action number: the same i is sent to StartRebind and selects Text_Bind[i], so the
    // order must follow the numbering of the hunt actions. The loop is bounded by
    // hunt_action_count, not by this array, so a new action needs a name here too or the read runs
    // past the end.
    static const char* actions[] = {"Fire", "Zoom", "Reload", "Pause", "Targets"};
    for (int i = 0; i < hunt_action_count; ++i) {
        const float y = -50 - 55.0f * static_cast<float>(i);
        ui::text(r, std::string("Bind_") + actions[i] + "_Label", actions[i], {260, y}, {220, 50}, 24);
        tf::Button& b = ui::button(r, std::string("Btn_Bind_") + actions[i], "", {470, y}, {200, 48}, ds,
                                   "StartRebind", tf::Arg{i});
        // Depends on ui::button naming its label child "Text". This label shows the bound key
        // rather than a translated word, so it is kept by the settings component and not bound to
        // the language.
        ds->Text_Bind[i] = b.transform().find("Text")->game_object().get_component<tf::Text>();
    }
}

// Every label of the desktop settings follows the language under its own object's name.
void bind_desktop_labels(tf::Transform& page) {
    tf::Transform* block = page.find("Obj_DesktopSettings");
    if (!block) return;
    // Runs over the finished block, so it has to come after build_desktop_settings. The suffix
    // test picks the captions only: the texts inside the rebind buttons are named "Text" and keep
    // their key names. The whole name, suffix included, is the language key.
    for (tf::Text* t : block->game_object().get_components_in_children<tf::Text>(true)) {
        const std::string& name = t->game_object().name();
        if (name.size() > 6 && name.ends_with("_Label")) ui::keyed(*t, name);
    }
}

// The sound settings live on their own persistent canvas (their sliders and switch serve every
// scene); the settings page shows that canvas and lays its controls out in its audio column.
void place_sound_controls(Menu_Handler& m) {
    // If the sound manager or one of the three controls is absent, nothing is moved and
    // Canvas_Sound stays unset, so the controller must cope with an empty field.
    SoundManager* sm = SoundManager::myScript.get();
    if (!sm || !sm->Slider_Music || !sm->Slider_Sound || !sm->TargetImage) return;
    // The canvas is found as the direct parent of the music slider; putting another object between
    // them would make this function return early.
    tf::Transform* canvas_tr = sm->Slider_Music->transform().parent();
    tf::Canvas* canvas = canvas_tr ? canvas_tr->game_object().get_component<tf::Canvas>() : nullptr;
    if (!canvas) return;
    // One above the settings page, which is built with order 2, so the sliders lie over it. Only
    // the canvas component is switched off; its object stays as it was.
    canvas->sort_order = 3;
    canvas->set_enabled(false);
    m.Canvas_Sound = canvas;
    auto place = [](tf::Component* c, tf::Vector2 pos, tf::Vector2 size) {
        auto& rt = tf::RectTransform::of(c->game_object());
        rt.set_size(size);
        rt.set_anchored_position(pos);
    };
    // These positions line up with the captions made in make_settings: Music at y = 150, Sound at
    // 95, Mute at 40. A caption ends at x = -460, the slider covers -450 to -210 and the volume
    // text starts at -200. Move both sides together.
    place(sm->Slider_Music.get(), {-330, 150}, {240, 30});
    place(sm->Slider_Sound.get(), {-330, 95}, {240, 30});
    for (auto [t, y] : {std::pair{sm->Text_MusicVol, 150.0f}, std::pair{sm->Text_SoundVol, 95.0f}}) {
        if (!t) continue;
        place(t.get(), {-150, y}, {100, 40});
        t->color = tf::Color::white();
    }
    if (tf::Transform* sw = sm->TargetImage->transform().parent()) {
        auto& rt = tf::RectTransform::of(sw->game_object());
        rt.set_anchored_position({-390, 40});
        // The switch clicks like every menu button while the menu is there.
        if (auto* b = sw->game_object().get_component<tf::Button>(); b && b->on_click.listener_count() == 0)
            b->on_click.add_listener([] {
                // This canvas outlives the menu, so the listener captures nothing and looks the
                // controller up at each click; with no menu present it does nothing. The listener
                // count checked before adding it keeps a later build of the menu from adding a
                // second click.
                if (Menu_Handler::_instance) Menu_Handler::_instance->Btn_SoundClick();
            });
    }
}

// The twelve flags, in the order of the languages of the language document; a flag shows its
// picture (flags/<Language>) where pictures are drawn and its language's own name beneath.
void make_flags(tf::Transform& parent) {
    auto& row = tf::GameObject::create("Obj_Languages", &parent);
    auto* picker = row.add_component<LanguageScript>();
    // Flags are numbered from 1, as in the argument of Sel_Language below: the language with enum
    // value 0 is flag 1, while MyFlags and Languages hold it at index 0.
    picker->SelectedFlag = 1;
    std::vector<tf::Ref<tf::Text>> names;
    for (int i = 0; i < languageSetup::language_count; ++i) {
        const std::string language = languageSetup::name_of(static_cast<languageSetup::languages>(i));
        // Two rows of six: i = 0 to 5 run from x = -580 to -100 at y = -65, and i = 6 returns to x
        // = -580 at y = -150. Flags 84 wide at a step of 96 leave gaps of 12.
        const float x = -580.0f + 96.0f * static_cast<float>(i % 6);
        const float y = i < 6 ? -65.0f : -150.0f;
        tf::Button& flag = ui::button(row.transform(), "Flag_" + language, "", {x, y}, {84, 50}, picker,
                                      "Sel_Language", tf::Arg{i + 1});
        tf::Image& face = *tf::Ref<tf::Image>(flag.get_component<tf::Image>());
        face.color = tf::Color::white();
        ui::picture(face, "flags/" + language);
        tf::Text& name = ui::label(flag);
        name.font_size = 15;
        tf::RectTransform::of(name.game_object()).set_anchored_position({0, -38});
        // From here on the label is found as "Name"; a lookup of "Text" under a flag no longer
        // works.
        name.game_object().set_name("Name");
        names.emplace_back(&name);
        picker->MyFlags.emplace_back(&flag.game_object());
        picker->Languages.push_back(language);
    }
    // Each language is named as it names itself (the "language" attribute of its element).
    languageSetup::languageSetupEvent.add(
        [picker = tf::Ref<LanguageScript>(picker), names] {
            // `names` is captured by copy because the local list is gone when the event fires. A
            // language without an element keeps the text it had; an element without the attribute
            // falls back to the language's identifier.
            for (size_t i = 0; i < names.size() && i < picker->Languages.size(); ++i) {
                auto node = languageSetup::xmlLangDoc.select_single_node("choco/" + picker->Languages[i]);
                if (names[i] && node) names[i]->text = node->attribute_or("language", picker->Languages[i]);
            }
        },
        picker);
}

// The social panel of the shop: four buttons that pay once for visiting the maker's pages, and a
// close button. Their captions follow the language: the caption format and the four targets are
// keys of the language document.
void make_social_panel(ButtonAnims& shop, Sharetesting* share) {
    tf::Image& panel =
        ui::panel(at(shop), "SocialPanel", {0, 0}, {700, 480}, tf::Color(0.08f, 0.14f, 0.1f, 0.97f));
    share->sharepanel = &panel.game_object();
    tf::Transform& p = panel.transform();
    ui::keyed(ui::text(p, "Title", "Follow us", {0, 190}, {600, 70}, 40), "FollowUs");
    auto* social = panel.game_object().add_component<SocialButtonEvents>();
    // ShareActions is one operation told apart by number: 0 to 3 are these buttons, 4 is the Close
    // button below and 5 is the shop button that sits outside this panel. The rows fall at y =
    // 110, 35, -40 and -115. Captions stay empty until the language event writes them.
    for (int i = 0; i < 4; ++i) {
        tf::Button& b = ui::button(p, "Btn_Social" + std::to_string(i + 1), "", {0, 110 - 75.0f * i},
                                   {460, 64}, share, "ShareActions", tf::Arg{i});
        social->socialButtons.emplace_back(&b);
    }
    ui::keyed(ui::label(ui::button(p, "Btn_Close", "Close", {0, -200}, {240, 60}, share, "ShareActions",
                                   tf::Arg{4})),
              "Close");
    languageSetup::languageSetupEvent.add(
        [social = tf::Ref<SocialButtonEvents>(social)] {
            languageSetup* xml = languageSetup::mee.get();
            if (!xml) return;
            auto take = [&](std::string& into, const char* key) {
                // An empty result leaves the former value in place, so a key absent from one
                // language does not blank the caption.
                if (std::string v = xml->getTxtFromXml(key); !v.empty()) into = v;
            };
            take(social->socailText, "SocialCaption");
            // The order is that of the buttons and of socialBonus: entry i names the target of
            // button i and is paired with its bonus.
            const char* targets[] = {"Like", "Subscribe", "Follow", "Instagram"};
            for (size_t i = 0; i < 4; ++i)
                take(social->targetTexts[i], targets[i]);
            // Visited buttons keep their caption too, in the new language.
            for (size_t i = 0; i < social->socialButtons.size() && i < 4; ++i) {
                if (!social->socialButtons[i]) continue;
                // Works on a copy, so the format keeps its {0} and {1} for the next change of
                // language. With a format of "{0} +{1}", a target "Like" and a bonus of 50, the
                // caption becomes "Like +50". Only the first occurrence of each slot is replaced,
                // and a slot the format lacks is skipped.
                std::string caption = social->socailText;
                auto put = [&](const std::string& slot, const std::string& value) {
                    if (auto at = caption.find(slot); at != std::string::npos)
                        caption.replace(at, slot.size(), value);
                };
                put("{0}", social->targetTexts[i]);
                put("{1}", std::to_string(SocialButtonEvents::socialBonus[i]));
                ui::label(*social->socialButtons[i]).text = caption;
            }
            social->SetBtnEnableStatus();
        },
        social);
}

void make_settings(Menu_Handler& m, LanguageTextKeys& keys, tf::Transform& r) {
    ButtonAnims& settings = make_page(r, "Canvas_Settings", 2);
    keys.Text_TtlOpt = &title(settings, "Options");
    keyed_button(settings, "Btn_Home", "Home", {-500, 270}, kCorner, &m, "Btn_SetHomeClick");
    tf::Transform& s = at(settings);
    keys.Text_TtlAudio = &ui::text(s, "Text_TtlAudio", "Audio", {-330, 205}, {400, 50}, 32);
    keys.Text_Music = &ui::text(s, "Text_Music", "Music", {-540, 150}, {160, 44}, 24);
    keys.Text_Sound = &ui::text(s, "Text_Sound", "Sound", {-540, 95}, {160, 44}, 24);
    keys.Text_Mute = &ui::text(s, "Text_Mute", "Mute", {-540, 40}, {160, 44}, 24);
    keys.Text_TtlLangu = &ui::text(s, "Text_TtlLangu", "Language", {-330, -15}, {400, 50}, 32);
    make_flags(s);

    // The credits get an object of their own so the controller can hold the whole block through
    // one reference.
    auto& credits = tf::GameObject::create("Obj_Credits", &s);
    tf::Transform& c = credits.transform();
    keys.Text_TtlCredits = &ui::text(c, "Text_TtlCredits", "Credits", {-330, -215}, {400, 44}, 28);
    keys.Text_Credits = &ui::text(c, "Text_Credits", "", {-450, -290}, {220, 110}, 16);
    ui::keyed(ui::text(c, "Text_Team", "The Tuskfallow team", {-220, -290}, {220, 110}, 16), "CreditsTeam");

    build_desktop_settings(s);
    bind_desktop_labels(s);
    m.Canvas_Settings = &settings;
    m.Obj_Credits = &credits;
    place_sound_controls(m);
}

// One component on the menu root serves both pages: the two video buttons, the promo code and the
// button for more games. It does not depend on either page's object.
void make_store_and_shop(Menu_Handler& m, LanguageTextKeys& keys, tf::Transform& r) {
    auto* ads = r.game_object().add_component<BtnAct_AdsRelated>();
    // Used once for the store and once for the shop. The icon lies over the left end of the
    // button, from -209 to -161 with the button's edge at -220, so its raycast is off to leave the
    // click to the button.
    auto video_button = [&](ButtonAnims& page, tf::Vector2 pos) {
        tf::Button& b = keyed_button(page, "Btn_Video", "WatchVideoCoins", pos, {440, 80}, ads,
                                     "Call_RewardVideo", tf::Arg{0});
        tf::Image& icon =
            ui::panel(b.transform(), "Icon", {-185, 0}, {48, 48}, tf::Color(0.95f, 0.3f, 0.25f, 1));
        icon.raycast_target = false;
        ui::picture(icon, "ui/Video");
    };

    ButtonAnims& store = make_page(r, "Canvas_Store", 3);
    keys.Text_TtlStore = &title(store, "Store");
    tf::Image& coin = ui::panel(at(store), "Coin", {-150, 150}, {64, 64}, tf::Color(0.95f, 0.78f, 0.2f, 1));
    coin.raycast_target = false;
    ui::picture(coin, "ui/Coin");
    // The "0" is only a starting text. It is a number, so it is not bound to the language; the
    // controller keeps the reference in order to show the balance.
    m.Store_TotalCash = &ui::text(at(store), "Store_TotalCash", "0", {10, 150}, {260, 70}, 44);
    ui::keyed(ui::text(at(store), "Text_Coins", "Coins", {10, 100}, {260, 40}, 24), "Coins");
    keyed_button(store, "Btn_Shop", "GetCoins", {0, 0}, kButton, &m, "Btn_ShopClick");
    video_button(store, {0, -100});
    keyed_button(store, "Btn_Home", "Home", {-500, 270}, kCorner, &m, "Btn_StoreHomeClick");
    m.Canvas_Store = &store;

    ButtonAnims& shop = make_page(r, "Canvas_Shop", 4);
    auto* share = shop.game_object().add_component<Sharetesting>();
    ui::keyed(title(shop, "Get coins"), "GetCoins");
    keys.Text_Back.emplace_back(
        &ui::label(page_button(shop, "Btn_Back", {-500, 270}, kCorner, &m, "Btn_ShopBackClick")));
    video_button(shop, {0, 150});
    keyed_button(shop, "Btn_Promo", "PromoCode", {0, 60}, kButton, ads, "Call_Promo");
    keyed_button(shop, "Btn_Social", "FollowUs", {0, -30}, kButton, share, "ShareActions", tf::Arg{5});
    keys.Text_MG.emplace_back(
        &ui::label(page_button(shop, "Btn_MoreGames", {0, -120}, kButton, ads, "Call_MoreGames")));
    // Comes after the shop's own buttons, which makes the panel the last child of the page, and
    // needs the Sharetesting component created above.
    make_social_panel(shop, share);
    m.Canvas_Shop = &shop;
}

} // namespace

Menu_Handler& build_menu_pages() {
    auto& root = tf::GameObject::create("Menu_Handler");
    // The language first: its start loads the document and writes every bound text before the
    // pages open.
    auto& language = tf::GameObject::create("Language", &root.transform());
    language.add_component<languageSetup>();
    auto* keys = language.add_component<LanguageTextKeys>();
    // Has to exist before the first button, since the pages pass it as their target. Its page
    // fields are still empty at this point and are filled one by one below, so none of them may be
    // read while the build is running.
    auto* m = root.add_component<Menu_Handler>();
    tf::Transform& r = root.transform();

    ButtonAnims& menu = make_page(r, "Canvas_Menu", 1, false);
    title(menu, "Tuskfallow");
    keys->Text_Play.emplace_back(
        &ui::label(page_button(menu, "Btn_Play", {0, 80}, kButton, m, "Btn_PlayClick")));
    keys->Text_Options =
        &ui::label(page_button(menu, "Btn_Settings", {0, -10}, kButton, m, "Btn_SettingsClick"));
    keys->Text_Store = &ui::label(page_button(menu, "Btn_Store", {0, -100}, kButton, m, "Btn_StoreClick"));
    keyed_button(menu, "Btn_Exit", "Exit", {0, -190}, kButton, m, "Exit_In");
    m->Canvas_Menu = &menu;

    make_settings(*m, *keys, r);
    make_store_and_shop(*m, *keys, r);

    ButtonAnims& themes = make_page(r, "Canvas_ThemeSel", 5);
    ui::keyed(title(themes, "Choose a hunting ground"), "ChooseGround");
    // Themes are numbered from 1 in the operation's argument, whereas the loop over the level
    // pages below counts from 0.
    keyed_button(themes, "Btn_Theme1", "Forest", {-250, 0}, kButton, m, "Btn_ThemeClick", tf::Arg{1});
    tf::Button& desert =
        keyed_button(themes, "Btn_Theme2", "Desert", {250, 0}, kButton, m, "Btn_ThemeClick", tf::Arg{2});
    tf::Image& lock =
        ui::panel(desert.transform(), "im_Lock", {150, 0}, {48, 48}, tf::Color(0.9f, 0.75f, 0.2f, 1));
    lock.raycast_target = false;
    ui::picture(lock, "ui/Lock");
    keyed_button(themes, "Btn_Home", "Home", {-500, 270}, kCorner, m, "Btn_TSHomeClick");
    m->Canvas_ThemeSel = &themes;
    m->im_Lock = &lock;

    const char* level_pages[] = {"Canvas_Theme1Levels", "Canvas_Theme2Levels"};
    for (int t = 0; t < 2; ++t) {
        // Gives orders 6 and 7, between the theme choice at 5 and the daily bonus at 9. Both pages
        // use the same controller operations without an argument, so the controller itself has to
        // know which theme is open.
        ButtonAnims& levels = make_page(r, level_pages[t], 6 + t);
        ui::keyed(title(levels, t == 0 ? "Forest" : "Desert"), t == 0 ? "Forest" : "Desert");
        // Text_Play and Text_Back are lists because several buttons share one word: Play already
        // holds the main menu's button and Back the shop's, and each level page adds one to both.
        keys->Text_Play.emplace_back(
            &ui::label(page_button(levels, "Btn_Play", {0, -250}, kButton, m, "Btn_LSPlayClick")));
        keys->Text_Back.emplace_back(
            &ui::label(page_button(levels, "Btn_Back", {-500, 270}, kCorner, m, "Btn_BackLSClick")));
        keyed_button(levels, "Btn_Home", "Home", {500, 270}, kCorner, m, "Btn_LSHomeClick");
        (t == 0 ? m->Canvas_Theme1Levels : m->Canvas_Theme2Levels) = &levels;
    }

    m->Canvas_DB = &make_daily_bonus(r, *keys);

    // Has the highest order of the pages, so the question is placed above whichever page is open
    // when the player wants to leave.
    ButtonAnims& exit = make_page(r, "Canvas_Exit", 10);
    ui::keyed(title(exit, "Leave the hunt?"), "ExitQuestion");
    keyed_button(exit, "Btn_Yes", "Yes", {-200, 0}, {300, 72}, m, "Btn_ExitClick");
    keyed_button(exit, "Btn_No", "No", {200, 0}, {300, 72}, m, "Btn_PlayOnClick");
    m->Canvas_Exit = &exit;

    // The card carousels hang under the menu root and not under the level pages, so showing a page
    // does not show its cards: the controller gets separate references and must switch them
    // itself. Theme 1 fills BaseMsnNames and theme 2 SnipMsnNames; swapping them would put the
    // wrong hunt names on the cards.
    tf::GameObject& forest = make_level_content(r, "Theme1Levels", keys->BaseMsnNames);
    tf::GameObject& sands = make_level_content(r, "Theme2Levels", keys->SnipMsnNames);
    forest.set_active(false);
    sands.set_active(false);
    m->m_Theme1Levels = &forest;
    m->m_Theme2Levels = &sands;
    return *m;
}

} // namespace prefabs
