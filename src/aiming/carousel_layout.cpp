/*
 * Sets up the paging control for the number of cards and then, each frame, places every assigned
 * card from the control's smoothValue. Subclasses supply the control and the rule for locked
 * cards. Without a control the cards are still dimmed at start but are not moved.
 */
#include "aiming/carousel_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"

void CarouselLayout::start() {
    become_current();
    xDist = maxXPos - minXPos;
    xDistFactor = xDist != 0 ? 1.0f / xDist : 0.0f;
    SwipePaging* ctrl = paging();
    if (ctrl) {
        ctrl->skipAutoSetup = false;
        ctrl->clickEdgeToSwitch = false;
        const int w = tf::input().screen_width();
        ctrl->mouseRect = {0, 0, static_cast<float>(w), static_cast<float>(tf::input().screen_height())};
        ctrl->maxValue = std::max(0, static_cast<int>(obj.size()) - 1);
        ctrl->currentValue = ctrl->maxValue;
        ctrl->startValue = 2;
        // Whole-number division drops the fraction: 1000 pixels and 7 cards give 1000 / 6 = 166.
        // With one card or none maxValue is 0, and the test avoids dividing by it.
        ctrl->partWidth = ctrl->maxValue > 0 ? static_cast<float>(w / ctrl->maxValue) : 0.0f;
        ctrl->Setup();
        swipeSmoothFactor = ctrl->maxValue > 0 ? 1.0f / static_cast<float>(ctrl->maxValue) : 0.0f;
    }
    dim_locked();
}

void CarouselLayout::update() {
    SwipePaging* ctrl = paging();
    if (!ctrl) return;
    const float s = ctrl->smoothValue;
    for (size_t i = 0; i < obj.size(); ++i) {
        if (!obj[i]) continue;
        const float fi = static_cast<float>(i);
        const float d = std::fabs(fi - s);
        // Neighbours stand xDist / maxValue apart: with xDist 8 and five cards the step is 2, so
        // at s = 1.5 card 3 gets minXPos + 3.
        xx = xDist * swipeSmoothFactor * fi + minXPos - xDist * swipeSmoothFactor * s;
        // Falls from 6 at the current position to 0 at four or more pages away, where the card's
        // scale is zero.
        zz = (4 - std::min(d, 4.0f)) * 1.5f;
        // Runs from 0.4 at the current position down to -0.4 at two or more pages away.
        yy = (1 - std::min(d, 2.0f)) * 0.4f;
        zz1 = (110 - std::min(d, 4.0f)) * 0.005f;
        obj[i]->transform().set_local_position({xx - 1, yy + 50, zz1});
        obj[i]->transform().set_local_scale({zz / 7, zz / 7, zz});
    }
}

void CarouselLayout::dim(tf::GameObject* card) {
    if (!card) return;
    if (auto* image = card->get_component<tf::Image>()) image->color = tf::Color(1, 1, 1, 0.5f);
}

TF_REGISTER(CarouselLayout) {
    r.field("obj", &CarouselLayout::obj);
    r.field("minXPos", &CarouselLayout::minXPos);
    r.field("maxXPos", &CarouselLayout::maxXPos);
    r.field("xDist", &CarouselLayout::xDist);
    r.field("xDistFactor", &CarouselLayout::xDistFactor);
    r.field("swipeSmoothFactor", &CarouselLayout::swipeSmoothFactor);
    r.field("xx", &CarouselLayout::xx);
    r.field("yy", &CarouselLayout::yy);
    r.field("zz", &CarouselLayout::zz);
    r.field("zz1", &CarouselLayout::zz1);
}
