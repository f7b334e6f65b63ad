#pragma once
// DailyBonusScript: the once-a-run check of the daily login bonus (put it in the Menu scene; it
// runs when its object is created, before the menu's start step reads the result).
//
//   Check(today)      decides GlobalVariables::isDailyBonusAvaliable and the streak day, and
//                     writes the date, the day and the claimed flag every time:
//                       first check ever          day 1, unclaimed
//                       the next calendar day     day + 1, unclaimed
//                       two or more days later    day 1, unclaimed (the streak restarts)
//                       same day or clock back    unchanged; available while unclaimed
//                     A date earlier than the stored one is never stored, and a stored date
//                     that cannot be read starts a new streak. Dates are written in the general
//                     form "M/d/yyyy h:mm:ss tt" at midnight.

#include "engine/platform/date_time.hpp"
#include "engine/scene/component.hpp"

class DailyBonusScript : public tf::Component {
    TF_COMPONENT(DailyBonusScript, tf::Component)
public:
    void awake() override;

    static void Check(const tf::DateTime& today);
};
