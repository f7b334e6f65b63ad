#pragma once
// GameManager: the gameplay scene's level set-up and the game state every gameplay component reads.
//
//   creation          myScript; theme, level and gun from the save (outside this scene's ranges:
//                     the nearest valid value, logged, not written back); the theme ambience at
//                     0.3; the level's objective panel typed out; InGame
//   start             HUD and minimap canvases off (the tutorial canvas too in theme 1 level 1)
//   Btn_HuntClick()   the hunt button: the level with its gun rig at the level's player position
//                     and the HUD; an intro level shows the level alone and the gun and HUD 10.5 s
//                     later (Call_PlayAreaCanvas); a riding level parents the rig to the level's jeep
//   Enable_Safari()   the safari vehicle at the level's start marker on the level's route
//
// Arrays by level are indexed by level - 1, arrays by gun by gun - 1.

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/text.hpp"

class GameManager : public tf::Component {
    TF_COMPONENT(GameManager, tf::Component)
public:
    enum class GameState { InGame, Level_Complete, Level_Fail, Level_Pause, Level_Exit };

    void awake() override;
    void start() override;

    void Enable_LevelObjective();
    void Btn_HuntClick();
    void Enable_Level();
    void Enable_Safari();
    void Disable_LevelObjective();
    void Call_PlayAreaCanvas();
    void Check_ScopeTexture();

    /// The level is complete or failed: the end sequences no longer run.
    bool level_ended() const {
        return m_CurrentGameState == GameState::Level_Complete || m_CurrentGameState == GameState::Level_Fail;
    }
    /// The tutorial level: theme 1, level 1.
    bool tutorial_level() const { return _selectedTheme == 1 && Selected_Level == 1; }
    /// The stored gun, or the nearest one this scene has (also without a GameManager).
    static int selected_gun();

    static tf::Ref<GameManager> myScript;

    GameState m_CurrentGameState = GameState::InGame;
    bool Is_Test = false;
    std::vector<tf::Ref<tf::GameObject>> GunObj;
    std::vector<tf::Ref<tf::GameObject>> Gun_Parent;
    std::vector<tf::Ref<tf::GameObject>> WeaponCams;
    std::vector<tf::Ref<tf::GameObject>> Level_Objectives;
    std::vector<tf::Ref<tf::GameObject>> Levels;
    std::vector<tf::Ref<tf::GameObject>> Player_Pos;
    std::vector<int> Level_Time;
    std::vector<int> Level_Reward;
    int Selected_Gun = 1;
    int Selected_Level = 1;
    tf::Ref<tf::Text> Text_Objective;
    tf::Ref<tf::GameObject> Canvas_Objective;
    tf::Ref<tf::GameObject> Canvas_PlayArea;
    tf::Ref<tf::GameObject> Canvas_Tuto;
    tf::Ref<tf::GameObject> Safari_Vehicle;
    int _selectedTheme = 1;
    tf::Ref<tf::GameObject> Main_Scope;
    std::vector<tf::SpriteRef> ScopeTextures;
    tf::Ref<tf::GameObject> Canvas_Map;
    tf::Ref<tf::GameObject> Dust_Part;
    tf::Ref<tf::GameObject> Rain_Part;
    tf::Ref<tf::GameObject> _obj;
    tf::Ref<tf::GameObject> Temp_Pos;

private:
    void place_gun();
    void find_player();
    void play_ambience(float volume);
    tf::GameObject& level_object() const;
};
