#pragma once
// SpriteeObserver: shows the current language's picture on a 2D sprite renderer (the text itself is not
// used); no picture when sourceSprites has none for that language.

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/sprite.hpp"
#include "localization/observer.hpp"

class SpriteeObserver : public Observer {
    TF_COMPONENT(SpriteeObserver, Observer)
public:
    void OnLanguageChanged(std::string value) override;

    tf::Ref<tf::SpriteRenderer> targetImg;
    /// One picture per language, in language-number order.
    std::vector<tf::SpriteRef> sourceSprites;
};
