/*
 * Swaps a renderer's sprite for the one at the shown language's index when the language changes.
 */
#include "localization/spritee_observer.hpp"

#include "localization/language_handler.hpp"

TF_REGISTER(SpriteeObserver) {
    r.field("targetImg", &SpriteeObserver::targetImg);
    r.getter("sourceSprites", [](const SpriteeObserver& o) {
        std::vector<std::string> names;
        for (const tf::SpriteRef& s : o.sourceSprites)
            names.push_back(s ? s->name : "null");
        return names;
    });
}

void SpriteeObserver::OnLanguageChanged(std::string) {
    // A negative index would wrap to a huge size_t, so the bounds check below turns it into no
    // picture as well.
    const size_t index = static_cast<size_t>(LanguageHandler::shown_language_index());
    targetImg->sprite = index < sourceSprites.size() ? sourceSprites[index] : nullptr;
}
