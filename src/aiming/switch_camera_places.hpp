#pragma once
// SwitchCameraPlaces: moves an object (a camera) through five places, one every 6 s, for ever.
//
//   on enable          ChangePlace2 after 6 s (each enable starts another chain beside the first)
//   ChangePlaceN()     MyObj to marker N - 1 (its local position, applied as the local position
//                      with Is_NeedLocalPosition, else as the world position; its local rotation as
//                      the local rotation), then ChangePlace(N + 1) after 6 s (5 goes on to 1)
//
// The object visits places 2, 3, 4, 5, 1, 2, ...; place 1 is first reached 30 s after enabling.

#include <vector>

#include "engine/scene/component.hpp"

class SwitchCameraPlaces : public tf::Component {
    TF_COMPONENT(SwitchCameraPlaces, tf::Component)
public:
    static constexpr float kInterval = 6;

    void awake() override;
    void on_enable() override;

    void ChangePlace1();
    void ChangePlace2();
    void ChangePlace3();
    void ChangePlace4();
    void ChangePlace5();

    static tf::Ref<SwitchCameraPlaces> myScript;

    tf::Ref<tf::GameObject> MyObj;
    std::vector<tf::Ref<tf::GameObject>> Positions; ///< the five markers, in order
    bool Is_NeedLocalPosition = false;

private:
    void change_place(int n);
};
