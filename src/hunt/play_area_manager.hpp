#pragma once
// PlayAreaManager: the hunting HUD. The aimed creature's name and health bar, the kill popup, the
// sliding target sheet, the fire, zoom and pause buttons, the blood and scratch overlays.
//
//   creation          _instance; SelectedGun (the gun this scene plays)
//   start             popup, health bar and scratch hidden; zoom and infrared flags off
//   Show_HealthBar(v) v > 0: bar, background and name shown; else the background hidden; fill v
//   Show_ShotProp()   the kill popup ("HeadShot" / "BodyShot") rises and fades, resets after 2 s
//                     (Set_Text), and the target counts refresh
//   Btn_TargetClick() the target sheet slides in (x 512) or out (x 711) over 0.5 s
//   Btn_FireClick(b)  the trigger state to the chosen gun's weapon controller
//   Btn_PauseClick()  Level_Pause, HUD and map off, the pause panel on, time frozen
//   tutorial level    (theme 1 level 1) the sheet, fire and pause buttons wait for the tutorial
//
// Slot layout for the level's tracker: place_in_slot(species, slot, count), show_count.

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/text.hpp"

class genericShooter;

class PlayAreaManager : public tf::Component {
    TF_COMPONENT(PlayAreaManager, tf::Component)
public:
    void awake() override;
    void start() override;

    void Show_HealthBar(float _val);
    void Disable_HitProps();
    void Show_ShotProp();
    void Set_Text();
    void Btn_TargetClick();
    void ZoomClick();
    void Btn_FireClick(bool Is_Fire);
    void Btn_PauseClick();
    void Show_BloodEffect();
    void FillImage(float val);
    void Btn_InfraredClick();

    /// Moves species `species`'s count label and picture onto target slot `slot` (0..3).
    void place_in_slot(int species, int slot, int count);
    /// Shows `count` on species `species`'s label.
    void show_count(int species, int count);

    static tf::Ref<PlayAreaManager> _instance;

    bool Is_ScopeActive = false;
    tf::Ref<tf::GameObject> Scope;
    int SelectedGun = 1;
    tf::Ref<tf::Image> Health_Bar;
    tf::Ref<tf::Image> HealthBarBG;
    tf::Ref<tf::Text> DisplayName;
    tf::Ref<tf::Text> Shot_Name;
    tf::Ref<tf::Image> Fail_Scratch;
    tf::Ref<tf::Image> Btn_Target;
    std::vector<tf::SpriteRef> Target_Symbol;
    tf::Ref<tf::GameObject> Obj_ShowTargets;
    tf::Ref<tf::Image> im_BloodEffect;
    bool Is_Show = false;
    bool Is_BloodDone = false;
    bool Is_InfraredMode = false;
    bool Is_InfraredDone = false;
    tf::Ref<tf::Image> m_InfImage;
    std::vector<tf::Ref<tf::Text>> Target_Texts;
    std::vector<tf::Ref<tf::Image>> TargetImages;
    std::vector<tf::SpriteRef> TargetSprites;
    std::vector<tf::Ref<tf::Text>> TotalTargetTexts;
    std::vector<tf::Ref<tf::Image>> Main_Images;

private:
    bool tutorial() const;
    /// The chosen gun's weapon controller, or null.
    genericShooter* weapon() const;
};
