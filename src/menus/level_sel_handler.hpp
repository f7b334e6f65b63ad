#pragma once
// LevelSel_Handler: per-level buttons that go straight to a level through the loading screen,
// without the gun screen and without a lock test.
//
//   start                  _instance := this; Unlocked_Levels := 1 when absent; mi_UnlockedLevels
//   Btn_1LevelClick(num)   Selected_Theme := 1, Selected_Level := num, then "1_Forest_Theme"
//   Btn_2LevelClick(num)   Selected_Theme := 2, Selected_Level2 := num, then "2_Desert_Theme"

#include "engine/scene/component.hpp"

class LevelSel_Handler : public tf::Component {
    TF_COMPONENT(LevelSel_Handler, tf::Component)
public:
    void start() override;
    void Btn_1LevelClick(int num);
    void Btn_2LevelClick(int num);

    static tf::Ref<LevelSel_Handler> _instance;
    int mi_UnlockedLevels = 0;
};
