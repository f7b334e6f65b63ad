#pragma once
// SwipeControl: the menu's carousel paging control (behaviour in swipe_paging.hpp).
//
//   mee   the most recently started or enabled control: the carousel on screen. The menu writes
//         and reads its currentValue.

#include "aiming/swipe_paging.hpp"

class SwipeControl : public SwipePaging {
    TF_COMPONENT(SwipeControl, SwipePaging)
public:
    static tf::Ref<SwipeControl> mee;

protected:
    void become_current() override { mee = this; }
};
