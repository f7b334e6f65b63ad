#pragma once
// InputField: a one-line text entry. A click gives it the keyboard focus (one field at a time);
// typed text goes to the focused field.
//
//   text               the entered text (at most character_limit bytes when that is above 0)
//   type(s)            appends as if typed; type_backspace() removes the last character
//   focused()          the field that has the focus, or null; focus() / blur()
//   on_value_changed   after each change, with the new text; on_end_edit when the focus leaves

#include <string>

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace tf {

class Text;

class InputField : public Selectable {
    TF_COMPONENT(InputField, Selectable)
public:
    std::string text;
    int character_limit = 0;
    /// Shows the text (the field's own Text child when set).
    Ref<Text> text_component;
    UiEvent<std::string> on_value_changed;
    UiEvent<std::string> on_end_edit;

    static InputField* focused();
    void focus();
    void blur();
    bool is_focused() const { return focused() == this; }

    /// The text (for name binding: scripts write it through set_text, so the change event runs).
    const std::string& current_text() const { return text; }
    void set_text(std::string value);
    void type(const std::string& typed);
    void type_backspace();

    void on_disable() override;
    void on_destroy() override;
    bool handles(PointerEventKind kind) const override;

protected:
    void pointer_click(const PointerEventData&) override { focus(); }

private:
    void changed();
};

} // namespace tf
