#pragma once
// LoadingProgressBar: the loading screen's bar and its percentage text.
//
//   start               applies 0 and schedules SetBasicRect as a delayed call with no delay
//   SetBasicRect()      both rectangles := the bar picture's rectangle; Is_True := true
//   SetPercentage(p)    current rectangle := width p / 100 of the full one (0 .. full), full height
//   update              a new mf_Percentage (once the rectangles are known) is remembered and
//                       applied; LoadingPer := Text_Prefix + "<whole percent>%", bar fill := percent / 100
//
// The rectangles are kept for the bar's drawing and for inspection; the fill is what shows.

#include <string>

#include "engine/core/rect.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

class LoadingProgressBar : public tf::Component {
    TF_COMPONENT(LoadingProgressBar, tf::Component)
public:
    void start() override;
    void update() override;

    void SetBasicRect();
    void SetPercentage(float percentageToShow);

    tf::Rect _TextureCompleteRect;
    tf::Rect _TextureCurrentRect;
    float mf_Percentage = 0;       ///< whole percent to show
    float f_PercentageVisible = 1; ///< the last percentage applied
    bool Is_True = false;          ///< the rectangles are known
    tf::Ref<tf::Text> LoadingPer;
    tf::Ref<tf::Image> LoadingBar;
    std::string Text_Prefix = "Loading "; ///< the words before the percentage (the scene's language)
};
