#pragma once
// CarouselLayout: places and scales the level cards from the paging control's continuous position.
// Example3DObjectCharacter (with SwipeControl, both themes) and Example3DObjectCharacter1 (with
// Swipemanager, theme 2) share it and differ in which cards they dim.
//
//   start     xDist, xDistFactor; configures the paired control for the cards (full-screen input
//             area, no edge taps, maxValue = cards - 1, opens on the last card gliding to card 2,
//             partWidth = screen width / maxValue in whole pixels) and runs its Setup; dims the
//             locked cards
//   update    card i at d = |i - smoothValue|: local position (xx - 1, yy + 50, zz1) with
//             xx = xDist * swipeSmoothFactor * (i - smoothValue) + minXPos, yy = (1 - min(d, 2)) * 0.4,
//             zz1 = (110 - min(d, 4)) * 0.005; local scale (zz / 7, zz / 7, zz), zz = (4 - min(d, 4)) * 1.5
//
// The sizes are taken at start; a later window resize keeps them. A dimmed card's Image turns white
// at half alpha.

#include <vector>

#include "aiming/swipe_paging.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/image.hpp"

class CarouselLayout : public tf::Component {
    TF_COMPONENT(CarouselLayout, tf::Component)
public:
    void start() override;
    void update() override;

    std::vector<tf::Ref<tf::GameObject>> obj; ///< the cards, in page order
    float minXPos = 0;
    float maxXPos = 0;
    float xDist = 0;
    float xDistFactor = 0;
    float swipeSmoothFactor = 0;
    float xx = 0, yy = 0, zz = 0, zz1 = 0;

protected:
    /// The paired control: the assigned one, else the one on this object (may be null).
    virtual SwipePaging* paging() = 0;
    virtual void become_current() = 0;
    /// Dims the cards of locked levels.
    virtual void dim_locked() = 0;
    /// Gives the card's image the dimmed colour, when it has one.
    static void dim(tf::GameObject* card);
};
