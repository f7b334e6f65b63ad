#pragma once
// UITextObserver: shows its key's text on a UI text.

#include <string>
#include <vector>

#include "engine/ui/text.hpp"
#include "localization/observer.hpp"

class UITextObserver : public Observer {
    TF_COMPONENT(UITextObserver, Observer)
public:
    void OnLanguageChanged(std::string value) override;

    tf::Ref<tf::Text> textHolder;
};
