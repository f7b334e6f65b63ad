#pragma once
// Level_Info: the target tracker of one level. It knows how many creatures of each species must
// die, lays out the HUD's target sheet, alerts the level's creatures, and completes the level
// when the last target falls.
//
//   species            fourteen, in a fixed order (kSpecies): index, count field, sheet name
//   start              _instance; mi_TotalTargets := the sum of the counts; PushTargets(1, 0)
//   PushTargets(i, j)  the first four species (from index j) with targets go to slots i..4
//   CheckCount()       the HUD's count labels from the current counts (below 1 shows 0)
//   CheckBehaviour()   alerts every target that carries a Dinos_Controller
//   CheckTargets()     at no targets left: the aiming camera and the weapon camera stop, and unless
//                      the level already ended, Level_Complete, the win sound, Call_LC after 3 s
//   Find_Palyer()      hands the "Player" object to every target dinosaur
//
// A species count drops below zero when a creature of a species without targets dies; readers
// treat zero or less as no targets.

#include <array>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"

class Level_Info : public tf::Component {
    TF_COMPONENT(Level_Info, tf::Component)
public:
    static constexpr int SpeciesCount = 14;
    static constexpr int Slots = 4;
    /// The species names of the target sheet, by species index.
    static const std::array<const char*, SpeciesCount> kSpeciesNames;

    void start() override;

    void PushTargets(int ValueI, int ValueJ);
    void CheckCount();
    void CheckBehaviour();
    void CheckTargets();
    void Call_LC();
    void Find_Palyer();

    /// The count field of species `index` (0..13).
    int& species_count(int index);

    static tf::Ref<Level_Info> _instance;

    std::vector<tf::Ref<tf::GameObject>> Targets;
    int mi_Anky = 0, mi_Brach = 0, mi_Comp = 0, mi_Dilo = 0, mi_Dime = 0, mi_Ovi = 0, mi_Ptera = 0,
        mi_Rap = 0, mi_Rex = 0, mi_Spino = 0, mi_Steg = 0, mi_Tric = 0, mi_Para = 0, mi_Carnotaurus = 0;
    bool Is_Safari = false;
    int mi_TotalTargets = 0;
    bool Is_AlertDinos = false;
    tf::Ref<tf::GameObject> Pos_Vehicle;
    tf::Ref<tf::GameObject> Vehicle_Root;
    std::vector<int> Count_Target = std::vector<int>(Slots, 0);
    std::vector<int> Count_TempTargetCount = std::vector<int>(SpeciesCount, 0);
    std::vector<std::string> TargetNames;
};
