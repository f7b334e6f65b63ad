#pragma once
// Example3DObjectCharacter: the level carousel of both themes, paired with a SwipeControl
// (layout in carousel_layout.hpp).
//
//   mee         the most recently started instance
//   swipeCtrl   the paired control (unset: the one on the same object)
//   objImage    the card images, in page order
//   dimming     unlocked count of the selected theme (Unlocked_Levels for theme 1, floored at 1 and
//               stored; Unlocked_Levels1 otherwise): images and cards at or above it are dimmed

#include "aiming/carousel_layout.hpp"
#include "aiming/swipe_control.hpp"

class Example3DObjectCharacter : public CarouselLayout {
    TF_COMPONENT(Example3DObjectCharacter, CarouselLayout)
public:
    static tf::Ref<Example3DObjectCharacter> mee;
    tf::Ref<SwipeControl> swipeCtrl;
    std::vector<tf::Ref<tf::Image>> objImage;

protected:
    SwipePaging* paging() override;
    void become_current() override { mee = this; }
    void dim_locked() override;
};
