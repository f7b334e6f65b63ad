#pragma once
// setLanguageText: one UI text that shows its key's text in the selected language.
//
//   txtAttribute    the key; the object's name when empty at start
//   txtRef          the text written (its own object's Text when unset)
//   textFrmXml      the last text fetched, "_" turned into line breaks
//   isFB_Txt        the key is the text first shown by the object (taken once and kept, so later
//                   language changes still find it)
//   setText         fetches and shows the text; a key without a value leaves the text as it is
//
// Listens to languageSetup::languageSetupEvent while enabled.

#include <string>

#include "engine/scene/component.hpp"
#include "engine/ui/text.hpp"

class setLanguageText : public tf::Component {
    TF_COMPONENT(setLanguageText, tf::Component)
public:
    void on_enable() override;
    void on_disable() override;
    void start() override;

    void setText();

    std::string txtAttribute;
    tf::Ref<tf::Text> txtRef;
    std::string textFrmXml;
    bool isFB_Txt = false;

private:
    int subscription_ = 0;
    bool key_taken_ = false;
};
