/*
 * Gives a UI image the sprite stored at the shown language's index, and exposes the sprite names
 * through a getter.
 */
#include "localization/image_observer.hpp"

#include "localization/language_handler.hpp"

TF_REGISTER(ImageObserver) {
    r.field("targetImg", &ImageObserver::targetImg);
    r.getter("sourceSprites", [](const ImageObserver& o) {
        std::vector<std::string> names;
        for (const tf::SpriteRef& s : o.sourceSprites)
            names.push_back(s ? s->name : "null");
        return names;
    });
}

void ImageObserver::OnLanguageChanged(std::string) {
    const size_t index = static_cast<size_t>(LanguageHandler::shown_language_index());
    // A negative index became a huge size_t above, so it also ends in no picture.
    targetImg->sprite = index < sourceSprites.size() ? sourceSprites[index] : nullptr;
}
