/*
 * Shows a percentage each frame as text and as the fill of a picture, and keeps a pair of
 * rectangles in step with it. Other code writes mf_Percentage and update picks it up, so no call
 * is needed after a change. The rectangles follow only after SetBasicRect has measured the
 * picture, which start requests by name.
 */
#include "state/loading_progress_bar.hpp"

#include <string>

#include "engine/core/format.hpp"
#include "engine/core/mathf.hpp"
#include "engine/ui/rect_transform.hpp"

namespace {
std::string rect_text(const tf::Rect& r) {
    return "(" + tf::format_number(r.x) + ", " + tf::format_number(r.y) + ", " + tf::format_number(r.width) +
           ", " + tf::format_number(r.height) + ")";
}
} // namespace

TF_REGISTER(LoadingProgressBar) {
    r.op("SetBasicRect", &LoadingProgressBar::SetBasicRect);
    r.op("SetPercentage", &LoadingProgressBar::SetPercentage);
    r.getter("_TextureCompleteRect",
             [](const LoadingProgressBar& b) { return rect_text(b._TextureCompleteRect); });
    r.getter("_TextureCurrentRect",
             [](const LoadingProgressBar& b) { return rect_text(b._TextureCurrentRect); });
    r.field("mf_Percentage", &LoadingProgressBar::mf_Percentage);
    r.field("f_PercentageVisible", &LoadingProgressBar::f_PercentageVisible);
    r.field("Is_True", &LoadingProgressBar::Is_True);
    r.field("LoadingPer", &LoadingProgressBar::LoadingPer);
    r.field("LoadingBar", &LoadingProgressBar::LoadingBar);
}

void LoadingProgressBar::start() {
    SetPercentage(0);
    // The string must match the operation name registered above.
    invoke("SetBasicRect", 0);
}

void LoadingProgressBar::SetBasicRect() {
    _TextureCompleteRect = LoadingBar->rect_transform().rect();
    _TextureCurrentRect = _TextureCompleteRect;
    Is_True = true;
}

void LoadingProgressBar::SetPercentage(float percentageToShow) {
    const float full = _TextureCompleteRect.width;
    // With a full width of 400, 45 percent gives 180; 120 percent would give 480 and is held at
    // 400.
    _TextureCurrentRect.width = tf::mathf::clamp(percentageToShow / 100.0f * full, 0.0f, full);
    _TextureCurrentRect.height = _TextureCompleteRect.height;
}

void LoadingProgressBar::update() {
    // The fields start at 0 and 1, so if the percentage is still 0 once the rectangles are known,
    // it counts as new and replaces the full width copied by SetBasicRect.
    if (mf_Percentage != f_PercentageVisible && Is_True) {
        f_PercentageVisible = mf_Percentage;
        SetPercentage(mf_Percentage);
    }
    // The cast drops the fraction, so 87.9 reads 87%. Text and fill are written every frame, even
    // before the rectangles are known.
    LoadingPer->text = Text_Prefix + std::to_string(static_cast<int>(mf_Percentage)) + "%";
    LoadingBar->set_fill_amount(mf_Percentage / 100.0f);
}
