#pragma once
// SwipePaging: turns pointer drags, flicks and taps into a continuous page position that settles on
// a whole page. SwipeControl (the menu's carousels) and Swipemanager share it; each keeps its own
// `mee`.
//
//   smoothValue        the position the carousel shows; follows a drag 1:1 (partWidth pixels a
//                      page, dragging left advances), overshooting the ends by at most 0.12
//   currentValue       the page it settles on (0..maxValue); others may set it to glide there
//   release            a move under 5 pixels is a tap (steps a page on the tapped half when
//                      clickEdgeToSwitch), otherwise a flick judged from the last frames of the drag
//   settling           smooth-damp toward currentValue over real time (0.3 s, at most maxSpeed)
//   Setup()            partFactor, smoothValue := currentValue, currentValue := startValue, the
//                      menu's mirror, the tap halves and the input matrix defaults
//   start              mee := this, then Setup after 0.2 s unless skipAutoSetup
//   debug              draws the pointer positions and the input area with the immediate GUI
//
// The pointer is read in screen pixels with y growing downward, mapped through the inverse of
// `matrix`. A page width of 0 (one card) gives a control that does not drag.

#include <array>

#include "engine/core/matrix4x4.hpp"
#include "engine/core/rect.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

class SwipePaging : public tf::Component {
    TF_COMPONENT(SwipePaging, tf::Component)
public:
    void on_enable() override;
    void start() override;
    void update() override;
    void on_gui() override;

    void Setup();
    void SetMouseRect(tf::Rect myRect) { mouseRect = myRect; }
    void CalculateEdgeRectsFromMouseRect() { CalculateEdgeRectsFromMouseRect(mouseRect); }
    void CalculateEdgeRectsFromMouseRect(tf::Rect myRect);
    void SetEdgeRects(tf::Rect leftRect, tf::Rect rightRect);
    static float GetAvgValue(const std::array<float, 5>& arr);
    static void FillArrayWithValue(std::array<float, 5>& arr, float val);

    bool controlEnabled = true;
    bool skipAutoSetup = false;
    bool allowInput = true;
    bool clickEdgeToSwitch = true;
    float partWidth = 0;
    float partFactor = 1;
    int startValue = 0;
    int currentValue = 0;
    int maxValue = 0;
    tf::Rect mouseRect;
    tf::Rect leftEdgeRectForClickSwitch;
    tf::Rect rightEdgeRectForClickSwitch;
    tf::Matrix4x4 matrix = tf::Matrix4x4::identity();
    bool touched = false;
    int mouseStartArea = 0;
    float smoothValue = 0;
    float smoothStartPos = 0;
    float smoothDragOffset = 0.2f;
    std::array<float, 5> prevSmoothValue{};
    float realtimeStamp = 0;
    float xVelocity = 0;
    float maxSpeed = 20;
    tf::Vector2 mStartPos;
    tf::Vector3 pos;
    tf::Vector2 tPos;
    bool debug = false;

protected:
    /// Makes this control its class's `mee`.
    virtual void become_current() = 0;

private:
    tf::Routine start_setup();
    void release(float avg);
    void tap();
};
