#pragma once
// DummyLoading: the loading screen's background; the first loading screen of a run shows the
// splash picture instead, with the bars hidden.
//
//   myScript        the newest instance (set when created)
//   Is_1stTime      run-wide: the splash has been shown in this run
//   awake           stores MyGamePrefs::Game1stTime := "true" when absent
//   start           first time in the run (and with a BGSplash): Bars' images fully transparent,
//                   BGSplash shown, BG hidden
//   ChangeSprite()  scene event: hides BGSplash (when there is one) and shows BG

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/sprite.hpp"

class DummyLoading : public tf::Component {
    TF_COMPONENT(DummyLoading, tf::Component)
public:
    void awake() override;
    void start() override;
    void ChangeSprite();

    static tf::Ref<DummyLoading> myScript;
    static bool Is_1stTime;
    tf::Ref<tf::GameObject> BG;
    tf::Ref<tf::GameObject> BGSplash;
    std::vector<tf::SpriteRef> LaodingSprites; ///< kept for scene data; not used
    std::vector<tf::Ref<tf::GameObject>> Bars; ///< objects with UI images
};
