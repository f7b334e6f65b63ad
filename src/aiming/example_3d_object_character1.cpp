/*
 * Pairs the carousel with a Swipemanager and dims cards by the Unlocked_Levels1 count alone,
 * without looking at the selected theme.
 */
#include "aiming/example_3d_object_character1.hpp"

#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "state/my_game_prefs.hpp"

tf::Ref<Example3DObjectCharacter1> Example3DObjectCharacter1::mee;

SwipePaging* Example3DObjectCharacter1::paging() {
    if (!swipe) swipe = get_component<Swipemanager>();
    return swipe.get();
}

void Example3DObjectCharacter1::dim_locked() {
    tf::PrefStore& prefs = tf::prefs();
    int unlocked = prefs.get_int(MyGamePrefs::Unlocked_Levels1);
    // Keeps the count from being negative before it becomes an unsigned index below. A count of 0
    // dims every assigned card that has an image.
    if (unlocked <= 0) {
        unlocked = 0;
        prefs.set_int(MyGamePrefs::Unlocked_Levels1, 0);
    }
    for (size_t i = static_cast<size_t>(unlocked); i < obj.size(); ++i)
        dim(obj[i].get());
}

TF_REGISTER(Example3DObjectCharacter1) {
    r.field("mee", &Example3DObjectCharacter1::mee);
    r.field("swipe", &Example3DObjectCharacter1::swipe);
}
