#pragma once
// Example3DObjectCharacter1: the theme-2 carousel paired with a Swipemanager (layout in
// carousel_layout.hpp). Its object stays inactive until the theme-2 level page opens, since its
// start stores Unlocked_Levels1 (floored at 0).
//
//   mee     the most recently started instance
//   swipe   the paired control (unset: the one on the same object)

#include "aiming/carousel_layout.hpp"
#include "aiming/swipemanager.hpp"

class Example3DObjectCharacter1 : public CarouselLayout {
    TF_COMPONENT(Example3DObjectCharacter1, CarouselLayout)
public:
    static tf::Ref<Example3DObjectCharacter1> mee;
    tf::Ref<Swipemanager> swipe;

protected:
    SwipePaging* paging() override;
    void become_current() override { mee = this; }
    void dim_locked() override;
};
