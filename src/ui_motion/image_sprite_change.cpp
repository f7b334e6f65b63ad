/*
 * Polls two keys each frame and points MyImage at the matching sprite, so a held key swaps once.
 * Registration exposes the sprites through getters alone, as names.
 */
#include "ui_motion/image_sprite_change.hpp"

#include <string>

#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"

void ImageSpriteChange::update() {
    tf::Input& in = tf::input(game_object().engine());
    if (in.get_key_down("a")) MyImage->sprite = Sprite1;
    if (in.get_key_down("b")) MyImage->sprite = Sprite2;
}

namespace {
// An unset sprite reads as the text "null", so the getters return a string either way.
std::string sprite_name(const tf::SpriteRef& s) {
    return s ? s->name : std::string("null");
}
} // namespace

TF_REGISTER(ImageSpriteChange) {
    r.field("MyImage", &ImageSpriteChange::MyImage);
    // Sprites are pictures, not text: scripts read their names.
    r.getter("Sprite1", [](const ImageSpriteChange& c) { return sprite_name(c.Sprite1); });
    r.getter("Sprite2", [](const ImageSpriteChange& c) { return sprite_name(c.Sprite2); });
}
