#pragma once
// ImageSpriteChange: swaps an image's picture from the keyboard (a development aid).
//
//   MyImage            the image changed
//   Sprite1            shown when key A goes down
//   Sprite2            shown when key B goes down; B is looked at after A, so both in one frame
//                      leave Sprite2

#include "engine/scene/component.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite.hpp"

class ImageSpriteChange : public tf::Component {
    TF_COMPONENT(ImageSpriteChange, tf::Component)
public:
    void update() override;

    tf::Ref<tf::Image> MyImage;
    tf::SpriteRef Sprite1;
    tf::SpriteRef Sprite2;
};
