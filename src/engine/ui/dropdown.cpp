/*
 * Keeps a selected index into a list of options and mirrors that option's text and image in the
 * caption. New selections go through set(), which clamps the index, refreshes the caption and
 * optionally notifies listeners. The list itself is a template object that show() activates and
 * hide() deactivates, and a click switches between the two according to expanded_.
 */
#include "engine/ui/dropdown.hpp"

#include "engine/core/mathf.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace tf {

TF_REGISTER(Dropdown) {
    r.property("value", &Dropdown::value, &Dropdown::set_value);
    r.getter("is_expanded", [](const Dropdown& d) { return d.is_expanded(); });
    r.getter("options", [](const Dropdown& d) {
        std::vector<std::string> texts;
        for (auto& o : d.options)
            texts.push_back(o.text);
        return texts;
    });
    r.field("caption_text", &Dropdown::caption_text);
    r.op("set_value", &Dropdown::set_value);
    r.op("select", &Dropdown::select);
}

bool Dropdown::handles(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || Selectable::handles(kind);
}

void Dropdown::awake() {
    Selectable::awake();
    if (GameObject* t = list_template.get()) t->set_active(false);
    refresh_shown_value();
}

void Dropdown::add_options(const std::vector<std::string>& texts) {
    for (const auto& t : texts)
        options.push_back({t, nullptr});
    refresh_shown_value();
}

void Dropdown::clear_options() {
    options.clear();
    // Reset directly rather than through set(), so listeners are not told.
    value_ = 0;
    refresh_shown_value();
}

void Dropdown::set(int index, bool notify) {
    int n = static_cast<int>(options.size());
    // With three options, 7 becomes 2 and -1 becomes 0; an empty list is handled apart because its
    // upper bound would be -1.
    index = n == 0 ? 0 : mathf::clamp(index, 0, n - 1);
    if (index == value_) return;
    value_ = index;
    refresh_shown_value();
    if (notify) on_value_changed.invoke(describe() + ": on_value_changed", index);
}

void Dropdown::set_value(int index) {
    set(index, true);
}
void Dropdown::set_value_without_notify(int index) {
    set(index, false);
}

void Dropdown::refresh_shown_value() {
    // With no options the index is still 0, so o is null, the caption text is emptied and the
    // image disabled.
    const OptionData* o =
        value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
    if (Text* t = caption_text.get()) t->text = o ? o->text : std::string();
    if (Image* i = caption_image.get()) {
        i->sprite = o ? o->image : nullptr;
        i->set_enabled(i->sprite != nullptr);
    }
}

void Dropdown::show() {
    if (!is_active_and_enabled() || !is_interactable()) return;
    expanded_ = true;
    if (GameObject* t = list_template.get()) t->set_active(true);
}

void Dropdown::hide() {
    expanded_ = false;
    if (GameObject* t = list_template.get()) t->set_active(false);
}

void Dropdown::select(int index) {
    set_value(index);
    // Closes the list even when the index was already selected and set() returned early.
    hide();
}

void Dropdown::pointer_click(const PointerEventData&) {
    if (expanded_)
        hide();
    else
        show();
}

} // namespace tf
