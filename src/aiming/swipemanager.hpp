#pragma once
// Swipemanager: the same paging control as SwipeControl, paired with Example3DObjectCharacter1.
//
//   mee   the most recently started or enabled instance

#include "aiming/swipe_paging.hpp"

class Swipemanager : public SwipePaging {
    TF_COMPONENT(Swipemanager, SwipePaging)
public:
    static tf::Ref<Swipemanager> mee;

protected:
    void become_current() override { mee = this; }
};
