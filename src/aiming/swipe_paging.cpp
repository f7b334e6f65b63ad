/*
 * Runs a horizontal pager. While a press that began inside the input area lasts, the pointer
 * drives the shown position directly; otherwise that position is damped toward the target page.
 * The release picks the target, either as a tap that steps a page or from the drag's momentum, and
 * the menu's selected level is moved alongside. Setup derives the drag factor and fills in missing
 * rectangles, so partWidth, startValue and mouseRect must be set before it runs.
 */
#include "aiming/swipe_paging.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/immediate_gui.hpp"
#include "menus/menu_handler.hpp"

namespace {

// Measured in pages: with maxValue 3 a drag can show -0.12 to 3.12.
constexpr float kOvershoot = 0.12f;
constexpr float kSmoothTime = 0.3f;
constexpr float kTapDistanceSq = 25; // under 5 pixels

// All four numbers must be zero, so a rectangle with a position but no size still counts as set.
bool is_zero(const tf::Rect& r) {
    return r.x == 0 && r.y == 0 && r.width == 0 && r.height == 0;
}

bool is_zero(const tf::Matrix4x4& m) {
    return m == tf::Matrix4x4::zero();
}

std::string vec_text(tf::Vector3 v) {
    return "(" + tf::format_fixed(v.x, 1) + ", " + tf::format_fixed(v.y, 1) + ", " +
           tf::format_fixed(v.z, 1) + ")";
}

std::string vec_text(tf::Vector2 v) {
    return "(" + tf::format_fixed(v.x, 1) + ", " + tf::format_fixed(v.y, 1) + ")";
}

std::string rect_text(const tf::Rect& r) {
    return "(x:" + tf::format_number(r.x) + ", y:" + tf::format_number(r.y) +
           ", width:" + tf::format_number(r.width) + ", height:" + tf::format_number(r.height) + ")";
}

// The menu's mirror of the page, when there is a menu.
Menu_Handler* menu() {
    return Menu_Handler::_instance.get();
}

} // namespace

void SwipePaging::on_enable() {
    // The control on screen is the current one, also when a carousel comes back into view.
    become_current();
}

void SwipePaging::start() {
    start_coroutine(start_setup());
}

// The control becomes current before the wait, the rest after it. With automatic setup, a
// currentValue written during the wait only decides where the glide begins, because Setup then
// replaces it with startValue.
tf::Routine SwipePaging::start_setup() {
    become_current();
    if (clickEdgeToSwitch && !allowInput)
        tf::log_warn(
            "You have enabled clickEdgeToSwitch, but it will not work because allowInput is disabled!");
    co_await tf::Seconds{0.2};
    if (!skipAutoSetup) Setup();
}

void SwipePaging::Setup() {
    // Pages per pixel: a partWidth of 200 gives 0.005. Zero or negative widths give 0, which
    // avoids the division and makes drags move nothing.
    partFactor = partWidth > 0 ? 1.0f / partWidth : 0.0f;
    // Must come before currentValue is overwritten: the view starts at the old page and glides to
    // startValue.
    smoothValue = static_cast<float>(currentValue);
    currentValue = startValue;
    if (Menu_Handler* m = menu()) m->Levels_sel = startValue;
    // Only the left rectangle is tested, and both are replaced when it is all zero. Halves given
    // through SetEdgeRects beforehand are kept if the left one is set.
    if (is_zero(leftEdgeRectForClickSwitch)) CalculateEdgeRectsFromMouseRect();
    // update() inverts this matrix, and a zero matrix has no inverse.
    if (is_zero(matrix)) matrix = tf::Matrix4x4::identity();
}

void SwipePaging::CalculateEdgeRectsFromMouseRect(tf::Rect myRect) {
    leftEdgeRectForClickSwitch = {myRect.x, myRect.y, myRect.width / 2, myRect.height};
    rightEdgeRectForClickSwitch = {myRect.x + myRect.width / 2, myRect.y, myRect.width / 2, myRect.height};
}

void SwipePaging::SetEdgeRects(tf::Rect leftRect, tf::Rect rightRect) {
    leftEdgeRectForClickSwitch = leftRect;
    rightEdgeRectForClickSwitch = rightRect;
}

float SwipePaging::GetAvgValue(const std::array<float, 5>& arr) {
    float sum = 0;
    for (float v : arr)
        sum += v;
    return sum / static_cast<float>(arr.size());
}

void SwipePaging::FillArrayWithValue(std::array<float, 5>& arr, float val) {
    arr.fill(val);
}

void SwipePaging::update() {
    if (!controlEnabled) return;
    // Decided anew each frame; while it stays false, the settling at the end runs.
    touched = false;
    const tf::PrimaryPointer& pointer = tf::input().primary_pointer();
    // The release frame is let in too, since the tap or flick is judged there.
    if (allowInput && (pointer.held || pointer.up)) {
        const float screen_h = static_cast<float>(tf::input().screen_height());
        // Flips y to grow downward, the space in which mouseRect is tested once the matrix is
        // undone.
        pos = {pointer.position.x, screen_h - pointer.position.y, 0};
        const tf::Vector3 mapped = matrix.inverse().multiply_point3x4(pos);
        tPos = {mapped.x, mapped.y};
        // Latches the press: a drag that began inside goes on after leaving the area, and one that
        // began outside is ignored even if it enters.
        if (pointer.down && mouseRect.contains(tPos)) mouseStartArea = 1;
        if (mouseStartArea == 1) {
            touched = true;
            if (pointer.down) {
                mStartPos = tPos;
                // Anchors the drag so the press itself moves nothing. At position 1 with factor
                // 0.005, a press at x 300 gives 2.5; dragging to x 200 then shows 2.5 - 1.0 = 1.5.
                smoothStartPos = smoothValue + partFactor * tPos.x;
                // Clears the previous drag's history, so a quick release is not judged by old
                // positions.
                FillArrayWithValue(prevSmoothValue, smoothValue);
            }
            smoothValue = std::clamp(smoothStartPos - tPos.x * partFactor, -kOvershoot,
                                     static_cast<float>(maxValue) + kOvershoot);
            if (pointer.up) {
                // Compares squared lengths, in mapped coordinates. Only the start and end points
                // count, so a long drag that returns to its start is a tap as well. The average is
                // read before the history below takes in this frame.
                if ((tPos - mStartPos).sqr_magnitude() < kTapDistanceSq)
                    tap();
                else
                    release(GetAvgValue(prevSmoothValue));
                mouseStartArea = 0;
            }
            // Ascending copy: entry 0 spreads into every later entry, so after this entry 0 holds
            // this frame's value and the rest the previous frame's.
            for (size_t i = 0; i + 1 < prevSmoothValue.size(); ++i)
                prevSmoothValue[i + 1] = prevSmoothValue[i];
            prevSmoothValue[0] = smoothValue;
        }
    }
    const float now = tf::game_time().real_time_since_startup();
    if (touched) {
        // Kept fresh during the drag, so the first settling step after a release covers one frame
        // and not the whole drag.
        realtimeStamp = now;
        return;
    }
    smoothValue = tf::mathf::smooth_damp(smoothValue, static_cast<float>(currentValue), xVelocity,
                                         kSmoothTime, maxSpeed, now - realtimeStamp);
    realtimeStamp = now;
}

// Steps one page toward the tapped half and stops at the ends: on the last page a right tap
// changes nothing. Levels_sel steps from its own value instead of copying currentValue, so a
// difference between the two can persist.
void SwipePaging::tap() {
    if (!clickEdgeToSwitch) return;
    Menu_Handler* m = menu();
    if (leftEdgeRectForClickSwitch.contains(tPos)) {
        currentValue = std::max(0, currentValue - 1);
        if (m) m->Levels_sel = std::max(0, m->Levels_sel - 1);
    } else if (rightEdgeRectForClickSwitch.contains(tPos)) {
        currentValue = std::min(maxValue, currentValue + 1);
        if (m) m->Levels_sel = std::min(maxValue, m->Levels_sel + 1);
    }
}

// Projects the drag onward by its lead over the recent average. With 1.2 and 1.3 in the last two
// frames and 1.4 now, the average is (1.3 + 4 x 1.2) / 5 = 1.22, the projection 1.58 and the page
// 2.
void SwipePaging::release(float avg) {
    const float projected = smoothValue + (smoothValue - avg);
    const int page = tf::mathf::round_to_int(projected);
    // A projection within smoothDragOffset of the current page keeps the target, and the view
    // glides back.
    if (std::fabs(static_cast<float>(currentValue) - projected) > smoothDragOffset) {
        // The inner max keeps the clamp's bounds in order should maxValue be negative.
        currentValue = std::clamp(page, 0, std::max(0, maxValue));
        // Hands the drag's direction to the damping, which starts on the next frame.
        xVelocity = smoothValue - avg;
    }
    if (Menu_Handler* m = menu())
        if (std::fabs(static_cast<float>(m->Levels_sel) - projected) > smoothDragOffset)
            m->Levels_sel = std::clamp(page, 0, std::max(0, maxValue));
}

void SwipePaging::on_gui() {
    if (!debug) return;
    tf::Input& in = tf::input();
    if (in.touch_count() > 0) {
        const tf::Vector2 t = in.get_touch(0).position;
        const float y = static_cast<float>(in.screen_height()) - t.y;
        tf::gui::label({t.x + 15, y - 60, 200, 100}, "pos : " + vec_text(pos) + "\ntPos: " + vec_text(tPos));
    }
    // Draws the area under the same matrix that update() undoes for the pointer, then restores
    // identity for later drawing. The label above uses plain screen coordinates.
    tf::gui::set_matrix(matrix);
    tf::gui::box(mouseRect);
    tf::gui::set_matrix(tf::Matrix4x4::identity());
}

TF_REGISTER(SwipePaging) {
    r.op("Setup", &SwipePaging::Setup);
    // The cast picks the overload without arguments, since the bare name is ambiguous.
    r.op("CalculateEdgeRectsFromMouseRect",
         static_cast<void (SwipePaging::*)()>(&SwipePaging::CalculateEdgeRectsFromMouseRect));
    r.field("controlEnabled", &SwipePaging::controlEnabled);
    r.field("skipAutoSetup", &SwipePaging::skipAutoSetup);
    r.field("allowInput", &SwipePaging::allowInput);
    r.field("clickEdgeToSwitch", &SwipePaging::clickEdgeToSwitch);
    r.field("partWidth", &SwipePaging::partWidth);
    r.field("partFactor", &SwipePaging::partFactor);
    r.field("startValue", &SwipePaging::startValue);
    r.field("currentValue", &SwipePaging::currentValue);
    r.field("maxValue", &SwipePaging::maxValue);
    r.getter("mouseRect", [](const SwipePaging& s) { return rect_text(s.mouseRect); });
    r.getter("leftEdgeRectForClickSwitch",
             [](const SwipePaging& s) { return rect_text(s.leftEdgeRectForClickSwitch); });
    r.getter("rightEdgeRectForClickSwitch",
             [](const SwipePaging& s) { return rect_text(s.rightEdgeRectForClickSwitch); });
    r.field("touched", &SwipePaging::touched);
    r.field("mouseStartArea", &SwipePaging::mouseStartArea);
    r.field("smoothValue", &SwipePaging::smoothValue);
    r.field("smoothStartPos", &SwipePaging::smoothStartPos);
    r.field("smoothDragOffset", &SwipePaging::smoothDragOffset);
    r.getter("prevSmoothValue", [](const SwipePaging& s) {
        std::string out = "[";
        for (size_t i = 0; i < s.prevSmoothValue.size(); ++i)
            out += (i ? ", " : "") + tf::format_number(s.prevSmoothValue[i]);
        return out + "]";
    });
    r.field("realtimeStamp", &SwipePaging::realtimeStamp);
    r.field("xVelocity", &SwipePaging::xVelocity);
    r.field("maxSpeed", &SwipePaging::maxSpeed);
    r.field("mStartPos", &SwipePaging::mStartPos);
    r.field("pos", &SwipePaging::pos);
    r.field("tPos", &SwipePaging::tPos);
    r.field("debug", &SwipePaging::debug);
}
