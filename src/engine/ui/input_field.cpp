/*
 * Edits the text of one focused field at a time. Typing and backspace build a new string and pass
 * it to set_text, which applies the limit and reports real changes through changed(). The focus is
 * a single reference shared by all fields.
 */
#include "engine/ui/input_field.hpp"

#include "engine/ui/text.hpp"

namespace tf {
namespace {
Ref<InputField>& focus_ref() {
    static Ref<InputField> f;
    return f;
}
} // namespace

InputField* InputField::focused() {
    InputField* f = focus_ref().get();
    return f && f->is_active_and_enabled() ? f : nullptr;
}

// The old field is blurred first, so its on_end_edit runs before this field holds the focus.
void InputField::focus() {
    if (!is_active_and_enabled() || !is_interactable()) return;
    InputField* old = focused();
    if (old == this) return;
    if (old) old->blur();
    focus_ref() = this;
}

void InputField::blur() {
    // Compares the stored reference, not focused(), so a field already counted as inactive can
    // still end its edit.
    if (focus_ref().get() != this) return;
    // Cleared before the event, so listeners no longer find this field focused.
    focus_ref() = nullptr;
    on_end_edit.invoke("InputField.on_end_edit", text);
}

void InputField::set_text(std::string value) {
    if (character_limit > 0 && value.size() > static_cast<size_t>(character_limit))
        value.resize(static_cast<size_t>(character_limit));
    // Compared after the cut: with limit 3, typing "d" after "abc" gives "abc" again and no event.
    if (value == text) return;
    text = std::move(value);
    changed();
}

void InputField::type(const std::string& typed) {
    set_text(text + typed);
}

void InputField::type_backspace() {
    if (text.empty()) return;
    std::string t = text;
    // Drop a whole UTF-8 sequence, not one byte of it.
    size_t cut = t.size() - 1;
    // Continuation bytes have the form 10xxxxxx. For "aé" (61 C3 A9) cut moves from 2 to 1,
    // leaving "a".
    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80)
        --cut;
    t.resize(cut);
    set_text(std::move(t));
}

// Updates the shown text before listeners run.
void InputField::changed() {
    if (text_component) text_component->text = text;
    on_value_changed.invoke("InputField.on_value_changed", text);
}

void InputField::on_disable() {
    blur();
    Selectable::on_disable();
}

void InputField::on_destroy() {
    // Drops the focus without running on_end_edit.
    if (focus_ref().get() == this) focus_ref() = nullptr;
}

bool InputField::handles(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || Selectable::handles(kind);
}

TF_REGISTER(InputField) {
    r.property("text", &InputField::current_text, &InputField::set_text);
    r.field("character_limit", &InputField::character_limit);
    r.op("focus", &InputField::focus);
    r.op("blur", &InputField::blur);
}

} // namespace tf
