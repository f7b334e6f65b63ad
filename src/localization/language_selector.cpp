/*
 * Draws a button with the current language and, while open, a list under it whose entries switch
 * languageSetup at once. The start step settles the language from the preferences or the device
 * and applies it; after that on_gui does all the work, with editing carrying the open state from
 * one pass to the next.
 */
#include "localization/language_selector.hpp"

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/immediate_gui.hpp"
#include "localization/language_setup.hpp"

std::string LanguageSelector::SelectedUser;

TF_REGISTER(LanguageSelector) {
    r.field("items", &LanguageSelector::items);
    r.field("slectedItem", &LanguageSelector::slectedItem);
    r.field("SelectedUser", &LanguageSelector::SelectedUser);
    r.field("editing", &LanguageSelector::editing);
    r.getter("Box", [](const LanguageSelector& s) {
        return "(" + tf::format_number(s.Box.x) + ", " + tf::format_number(s.Box.y) + ", " +
               tf::format_number(s.Box.width) + ", " + tf::format_number(s.Box.height) + ")";
    });
}

void LanguageSelector::start() {
    items = {"English", "German", "French", "Portuguese", "Spanish", "Indonesian"};
    if (!languageSetup::mee) {
        tf::log_info("LanguageSelector: no language table running");
        return;
    }
    languageSetup& setup = *languageSetup::mee;
    // The device language is only a first guess: a stored choice replaces it below, and otherwise
    // it becomes the stored choice.
    setup.localLanguage = tf::Engine::current().app().system_language();
    tf::log_info("LanguageSelector device language {}", setup.localLanguage);
    tf::PrefStore& prefs = tf::prefs();
    if (prefs.has_key(selected_language_key))
        setup.localLanguage = prefs.get_string(selected_language_key);
    else
        prefs.set_string(selected_language_key, setup.localLanguage);
    setup.setLanguage(setup.localLanguage);
    slectedItem = setup.localLanguage;
    tf::log_info("LanguageSelector shows {}", slectedItem);
    tf::gui::set_color(tf::Color(0, 0, 0, 1));
}

void LanguageSelector::on_gui() {
    const tf::Screen& screen = tf::screen();
    // On a 1000 by 1000 screen the button is 90 wide and 60 high with y at 60 + 20 = 80. The
    // height must be set before y, which is derived from it.
    Box.height = screen.height() * 0.06f;
    Box.width = screen.width() * 0.09f;
    Box.y = Box.height + Box.height / 3;
    if (tf::gui::button(Box, slectedItem)) editing = true;
    if (!editing) return;
    for (size_t i = 0; i < items.size(); ++i) {
        // Item 0 sits one height below the button, at y 140 when Box.y is 80 and the height 60,
        // and each next item one height further down.
        tf::Rect item(Box.x, Box.y + Box.height * static_cast<float>(i + 1), Box.width, Box.height);
        if (tf::gui::button(item, items[i])) {
            slectedItem = items[i];
            SelectedUser = items[i];
            if (languageSetup::mee) languageSetup::mee->setLanguage(items[i]);
            // The loop runs on after a pick, so the remaining items are still drawn in this pass
            // and the list disappears with the next one.
            editing = false;
        }
    }
}
