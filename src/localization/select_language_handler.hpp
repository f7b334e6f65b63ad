#pragma once
// SelectLanguageHandler: a drop-down of the multi-language table's languages.
//
//   dropDownListMultiLanguage   the drop-down; its options are the language names
//   awake                       selects the current language's option (without notifying)
//   SelectLanguage()            bound to the drop-down's value change: applies the language named
//                               by its caption (LanguageHandler::SetLanguageIndex)

#include "engine/scene/component.hpp"
#include "engine/ui/dropdown.hpp"

class SelectLanguageHandler : public tf::Component {
    TF_COMPONENT(SelectLanguageHandler, tf::Component)
public:
    void awake() override;
    void SelectLanguage();

    tf::Ref<tf::Dropdown> dropDownListMultiLanguage;
};
