#pragma once
// GunSel_Handler: the gun screen. One gun at a time on a turntable with its name, price and four
// stat bars; page through the ten guns, select an owned one (which starts the chosen level), buy a
// locked one with coins, or unlock the third by watching rewarded videos.
//
//   start               initial gun flags (guns 1 and 2 owned, the rest locked unless stored),
//                       Selected_Gun := 1 when absent, the stored gun shown, the video counter
//                       ("videosWatched", created with 5)
//   update              shows the coin balance; runs Check2 while the ads manager's share flag is set
//   Btn_NextGun/PrevGun paging (Next shown unless on the last gun, Prev unless on the first), with
//                       the buy / select / videos controls of the gun
//   Btn_SelectGun       owned: Selected_Gun := index + 1 and the theme's level through the loading
//                       screen; locked: buy when the balance covers the price, else the shop
//   Btn_GSShopClick     the menu's shop, straight (Menu_Handler.Is_FromGS)
//   Btn_BackClick       back to the menu through the loading screen (Menu_Handler.Is_FromGunBack)
//   watchSuccess()      one rewarded video of the unlock kind watched; returns the videos still due
//
// Gun i (0..9) is owned when MyGamePrefs::UnlckGuns_Sniper[i] holds "true".

#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

class GunSel_Handler : public tf::Component {
    TF_COMPONENT(GunSel_Handler, tf::Component)
public:
    void start() override;
    void update() override;

    void Btn_NextGun();
    void Btn_PrevGun();
    void Btn_SelectGun();
    void Btn_BackClick();
    void Btn_GSShopClick();
    std::string watchSuccess();
    void Btn_FConnectClick();
    void Check2();

    void Set_GunInitialPrefs();
    void Check_GunAvailability();
    void CheckForVideoAvailablity();
    void SetVideoCount();
    void unlockSecond();
    void Set_Text();

    static tf::Ref<GunSel_Handler> _instance;
    static inline const std::string videosKey = "videosWatched";

    std::vector<tf::Ref<tf::GameObject>> Guns;
    tf::Ref<tf::GameObject> Btn_Next;
    tf::Ref<tf::GameObject> Btn_Prev;
    std::vector<std::string> Gun_Names;
    std::vector<int> GunCost;
    tf::Ref<tf::Text> Text_GunName;
    tf::Ref<tf::Text> Text_GunCost;
    tf::Ref<tf::Image> m_FireRate;
    tf::Ref<tf::Image> m_ReloadSpeed;
    tf::Ref<tf::Image> m_Stability;
    tf::Ref<tf::Image> m_Suppresion;
    std::vector<float> mf_FireRateFill;
    std::vector<float> mf_ReloadSpeedFill;
    std::vector<float> mf_StabilityFill;
    std::vector<float> mf_SuppresionFill;
    tf::Ref<tf::Text> Text_TotalCash;
    int mi_Gunindex = 0;
    int mi_TotalCash = 0;
    tf::Ref<tf::Text> Btn_Select;
    std::string Select = "Select";
    tf::Ref<tf::GameObject> Btn_Sel;
    tf::Ref<tf::GameObject> Btn_Watch5Video;
    tf::Ref<tf::Text> Text_5Video;
    tf::Ref<tf::GameObject> Btn_FConnect;
    bool testing = false;

private:
    bool owned(int index) const;
    void set_owned(int index);
    void show_stats();
    void show_only_model();
    void show_paging(int last);
    void page(int step);
};
