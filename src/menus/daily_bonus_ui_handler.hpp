#pragma once
// DailyBonusUIHandler: the daily bonus panel of the menu and the claim of the day's coins.
//
//   _ButtonImg            one image per reward day, day k at element k - 1 (eight expected)
//   _HighLight            the highlight marks; mark min(day, 8) is shown (a missing one skipped)
//   mi_dayCount           the stored streak day; mi_claimed, the stored claimed flag
//   start                 opens the panel (Menu_Handler.Canvas_DB, entry animations) while today's
//                         bonus is unclaimed, keeps it shut otherwise; then setDataBasedOnSelected
//   setDataBasedOnSelected  hides every day image but the one of min(day, 8)
//   Claim(k)              bound to day button k (1..8): accepted when k is min(day, 8) and today is
//                         unclaimed; closes the panel, marks the day claimed, pays the reward
//   reward(k)             100, 500, 1000, 1500, 2000, 2500, 3000, 5000 coins for days 1..8

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/image.hpp"

class ButtonAnims;

class DailyBonusUIHandler : public tf::Component {
    TF_COMPONENT(DailyBonusUIHandler, tf::Component)
public:
    void start() override;

    void setDataBasedOnSelected();
    void Claim(int _claimBonus);
    /// Coins for reward day k (1..8); 0 for any other day.
    static int reward(int k);

    std::vector<tf::Ref<tf::Image>> _ButtonImg;
    std::vector<tf::Ref<tf::Image>> _HighLight;
    int mi_dayCount = 0;
    int mi_claimed = 0;

private:
    static ButtonAnims* panel();
};
