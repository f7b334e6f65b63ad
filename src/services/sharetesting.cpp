/*
 * Delays each social-panel action by half a second, keeping the chosen number in num until Check
 * acts on it.
 */
#include "services/sharetesting.hpp"

#include "services/social_button_events.hpp"

void Sharetesting::start() {
    if (sharepanel) sharepanel->set_active(false);
}

void Sharetesting::ShareActions(int num1) {
    // Check takes no argument, so the choice travels in this field. A second call within the 0.5 s
    // overwrites it, and the Check already due then acts on the newer number.
    num = num1;
    invoke("Check", 0.5f);
}

void Sharetesting::Check() {
    SocialButtonEvents* social = SocialButtonEvents::Instance();
    switch (num) {
    case 0:
        if (social) social->LikeGame();
        break;
    case 1:
        if (social) social->Subscribe();
        break;
    case 2:
        if (social) social->Follow();
        break;
    case 3:
        if (social) social->Insta();
        break;
    case 4:
        if (sharepanel) sharepanel->set_active(false);
        break;
    case 5:
        if (sharepanel) sharepanel->set_active(true);
        break;
    default:
        break;
    }
}

TF_REGISTER(Sharetesting) {
    r.op("ShareActions", &Sharetesting::ShareActions);
    r.op("Check", &Sharetesting::Check);
    r.field("num", &Sharetesting::num);
}
