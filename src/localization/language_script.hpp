#pragma once
// LanguageScript: the row of flag buttons that chooses the language of the text-key layer.
//
//   myScript                 the newest instance (set when created)
//   MyFlags, Languages       one flag object (with an Image) and one language name per flag
//   SelectedFlag             1-based flag highlighted at start when no stored language has a flag
//   start                    highlights the stored language's flag (else SelectedFlag); stores the
//                            running language on a first start, else hands the stored one to it
//   FlagAlphaSet(n)          flag n opaque white, the others at 0.25 opacity; nothing else changes
//   Sel_Language(n)          the same highlight, then stores Languages[n - 1] under
//                            "selectedLanguage" and applies it (languageSetup::setLanguage)

#include <string>
#include <vector>

#include "engine/scene/component.hpp"

class LanguageScript : public tf::Component {
    TF_COMPONENT(LanguageScript, tf::Component)
public:
    void awake() override;
    void start() override;

    void FlagAlphaSet(int n);
    void Sel_Language(int Count_Lang);
    /// Sel_Language under its older name.
    void FlagAlpha(int n) { Sel_Language(n); }

    static tf::Ref<LanguageScript> myScript;

    std::vector<tf::Ref<tf::GameObject>> MyFlags;
    int SelectedFlag = 1;
    std::vector<std::string> Languages;
    std::string slectedItem = "English";
};
