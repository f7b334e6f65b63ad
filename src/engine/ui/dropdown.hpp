#pragma once
// Dropdown: a choice among a list of texts.
//
//   options                   the texts (and optional pictures) to choose from
//   value / set_value         the chosen index, clamped to the options (0 when there are none);
//                             on_value_changed(index) runs only when it changes, after the caption
//                             shows the new choice; set_value_without_notify stays silent
//   caption_text / _image     show the chosen option (refresh_shown_value writes them)
//   clicking                  opens the list (show): the list object `list_template` is activated;
//                             choosing an item (select) sets the value and closes it (hide)

#include <string>
#include <vector>

#include "engine/ui/selectable.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/ui_event.hpp"

namespace tf {

class Image;
class Text;

class Dropdown : public Selectable {
    TF_COMPONENT(Dropdown, Selectable)
public:
    struct OptionData {
        std::string text;
        SpriteRef image;
    };
    std::vector<OptionData> options;
    Ref<Text> caption_text;
    Ref<Image> caption_image;
    Ref<GameObject> list_template;
    UiEvent<int> on_value_changed;

    /// Appends options with these texts.
    void add_options(const std::vector<std::string>& texts);
    /// Removes every option; the value becomes 0 (silently) and the caption empty.
    void clear_options();

    int value() const { return value_; }
    void set_value(int index);
    void set_value_without_notify(int index);
    /// Writes the chosen option into the caption text and picture.
    void refresh_shown_value();

    bool is_expanded() const { return expanded_; }
    void show();
    void hide();
    /// Chooses option `index` (as the list does) and closes the list.
    void select(int index);

    bool handles(PointerEventKind kind) const override;
    void awake() override;

protected:
    void pointer_click(const PointerEventData&) override;

private:
    void set(int index, bool notify);
    int value_ = 0;
    bool expanded_ = false;
};

} // namespace tf
