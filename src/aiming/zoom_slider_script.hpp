#pragma once
// ZoomSlider_Script: the invisible touch area that arms the zoom strip (ZoomScript). It sits on a
// see-through image (alpha 0.5 or less); a press inside the image's rectangle arms the strip and
// shrinks the area to a speck (scale 0.01), the end of the press disarms it and hides it (scale 0).
//
//   creation / start  myScript (at start)
//   Android           every touch: MyTouch_Pos; inside and see-through: MyTouch_Id, armed; a touch
//                     that ends (anywhere) disarms
//   elsewhere         the mouse button: down inside arms; up inside disarms; up anywhere hides
//
// The test is against the image's own local rectangle (around its pivot) with the pointer's screen
// pixels, whatever the image's scale, so the shrunk area still answers.

#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

namespace tf {
class Image;
}

class ZoomSlider_Script : public tf::Component {
    TF_COMPONENT(ZoomSlider_Script, tf::Component)
public:
    void start() override;
    void update() override;

    static tf::Ref<ZoomSlider_Script> myScript;

    int MyTouch_Id = 0;
    tf::Vector2 MyTouch_Pos;

private:
    /// The image answers a press at `pos`: enabled, active, see-through and containing it.
    bool answers(const tf::Image* image, tf::Vector2 pos) const;
    void arm(bool on);
};
