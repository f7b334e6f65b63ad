#pragma once
// ImageObserver: shows the current language's picture on a UI image (the text itself is not used); no picture
// when sourceSprites has none for that language.

#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/sprite.hpp"
#include "localization/observer.hpp"

class ImageObserver : public Observer {
    TF_COMPONENT(ImageObserver, Observer)
public:
    void OnLanguageChanged(std::string value) override;

    tf::Ref<tf::Image> targetImg;
    /// One picture per language, in language-number order.
    std::vector<tf::SpriteRef> sourceSprites;
};
