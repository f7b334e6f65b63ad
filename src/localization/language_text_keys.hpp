#pragma once
// LanguageTextKeys: the fixed texts of the menus bound to their keys in the language document.
//
//   myScript     the newest instance (set when created)
//   LoadText()   rewrites every bound text from the selected language (languageSetup::mee), in one
//                fixed order; a key the language lacks writes the empty string, and a reference the
//                scene left unset is skipped
//   the fields   single texts and arrays as the scene binds them; the day labels read "Day 1" ..
//                "Day 7" and from the eighth on "Day 7+"; composed titles join several keys;
//                Text_Buy, Text_Equip, Text_Equiped and Locked keep their text as strings for the
//                gun shop

#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/text.hpp"

class LanguageTextKeys : public tf::Component {
    TF_COMPONENT(LanguageTextKeys, tf::Component)
public:
    void awake() override;
    void LoadText();

    static tf::Ref<LanguageTextKeys> myScript;

    using TextRef = tf::Ref<tf::Text>;
    using Texts = std::vector<tf::Ref<tf::Text>>;

    // One text, one key.
    TextRef Text_Store;
    TextRef Text_Options;
    TextRef Text_DailBonus;
    TextRef Text_Langu;
    TextRef Text_Audio;
    TextRef Text_Help;
    TextRef Text_TtlOpt;
    TextRef Text_TtlLangu;
    TextRef Text_TtlAudio;
    TextRef Text_TtlHelp;
    TextRef Text_TtlStore;
    TextRef Text_Abt;
    TextRef Text_TtlAbt;
    TextRef Text_Credtis;
    TextRef Text_TtlCredits;
    TextRef Text_Mute;
    TextRef Text_Sound;
    TextRef Text_Music;
    TextRef Text_GShop;
    TextRef Text_TtlGshop;
    TextRef Text_TtlMode;
    TextRef Text_Base;
    TextRef Text_Missions;
    // Every element gets the same key.
    Texts Text_Play;
    Texts Text_Next;
    Texts Text_MG;
    Texts Text_Back;
    Texts Text_Events;
    Texts Text_Sniper;
    Texts Text_Story;
    Texts Text_Assault;
    Texts Text_Snipers;
    Texts Text_Assaults;
    Texts Text_Locked;
    // Numbered and paired arrays.
    Texts EvenM;
    Texts Text_Day;
    Texts Text_Clime;
    Texts Text_FR;
    Texts Text_RS;
    Texts Text_SB;
    Texts Text_SPR;
    // The 15 mission names of each mode.
    Texts BaseMsnNames;
    Texts SnipMsnNames;
    Texts AssaMsnNames;
    Texts StryMsnNames;
    // Composed of several keys.
    TextRef Text_Connect;
    TextRef Text_Credits;
    TextRef Text_TtlBCamp1;
    TextRef Text_TtlBCamp2;
    TextRef Text_TtlBCamp3;
    TextRef Text_BCamp2ULC;
    TextRef Text_BCamp3ULC;
    TextRef Text_Camp1;
    TextRef Text_Camp2;
    TextRef Text_Camp3;
    TextRef SCamp2ULC;
    TextRef SCamp3ULC;
    TextRef Text_TtlSMCamp1;
    TextRef Text_TtlSMCamp2;
    TextRef Text_TtlSMCamp3;
    TextRef Text_TtlAMCamp1;
    TextRef Text_TtlAMCamp2;
    TextRef Text_TtlAMCamp3;
    TextRef Text_TtlSMMCamp1;
    TextRef Text_TtlSMMCamp2;
    TextRef Text_TtlSMMCamp3;
    // Kept as strings.
    std::string Text_Buy;
    std::string Text_Equip;
    std::string Text_Equiped;
    std::string Locked;
};
