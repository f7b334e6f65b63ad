/*
 * Pairs the level carousel with a SwipeControl and dims the cards beyond the selected theme's
 * unlocked count.
 */
#include "aiming/example_3d_object_character.hpp"

#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "state/my_game_prefs.hpp"

tf::Ref<Example3DObjectCharacter> Example3DObjectCharacter::mee;

SwipePaging* Example3DObjectCharacter::paging() {
    // The lookup result is kept, so later calls reuse it; it can still be null when the object has
    // no such component.
    if (!swipeCtrl) swipeCtrl = get_component<SwipeControl>();
    return swipeCtrl.get();
}

void Example3DObjectCharacter::dim_locked() {
    tf::PrefStore& prefs = tf::prefs();
    int theme1 = prefs.get_int(MyGamePrefs::Unlocked_Levels);
    const int theme2 = prefs.get_int(MyGamePrefs::Unlocked_Levels1);
    // The floor is applied and stored whichever theme is selected.
    if (theme1 < 1) {
        theme1 = 1;
        prefs.set_int(MyGamePrefs::Unlocked_Levels, 1);
    }
    const int unlocked = prefs.get_int(MyGamePrefs::Selected_Theme) == 1 ? theme1 : theme2;
    // A negative count becomes 0 before the conversion, which would otherwise wrap to a huge index
    // and dim nothing. With 3 unlocked, indices 0 to 2 keep their colour.
    const size_t first_locked = static_cast<size_t>(std::max(0, unlocked));
    for (size_t i = first_locked; i < objImage.size(); ++i)
        if (objImage[i]) objImage[i]->color = tf::Color(1, 1, 1, 0.5f);
    for (size_t i = first_locked; i < obj.size(); ++i)
        dim(obj[i].get());
}

TF_REGISTER(Example3DObjectCharacter) {
    r.field("mee", &Example3DObjectCharacter::mee);
    r.field("swipeCtrl", &Example3DObjectCharacter::swipeCtrl);
    r.field("objImage", &Example3DObjectCharacter::objImage);
}
