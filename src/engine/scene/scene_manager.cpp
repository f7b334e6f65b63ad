/*
 * Keeps a table of scene builders and swaps the active scene for another at a fixed point in the
 * frame. Load calls only record a request, either a name in pending_ or an AsyncOperation that
 * advance_async() brings up to 0.9. perform_switch() later resolves the request by name and passes
 * the definition to switch_to(), which clears the old scene, builds the new one and tells the
 * listeners.
 */
#include "engine/scene/scene_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"

namespace tf {

// Filters the engine's whole object list on each call, so the cost grows with all objects, not
// just this scene's. Objects already marked for destruction are left out.
std::vector<GameObject*> Scene::root_objects() const {
    std::vector<GameObject*> out;
    for (GameObject* go : Engine::current().objects())
        if (go->scene() == this && !go->transform().parent() && !go->destroy_pending()) out.push_back(go);
    return out;
}

// Both scenes get index -1, which scene_def(int) turns away. active_ is set from the start, so
// active_scene() can dereference it before any load.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine), active_(std::make_unique<Scene>("", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

SceneManager& scene_manager() {
    return Engine::current().scenes();
}

void SceneManager::register_scene(std::string name, std::function<void(Scene&)> build, float load_seconds) {
    // A known name is updated in place: its build_index must stay equal to its position in defs_,
    // because scene_def(int) uses the index directly.
    for (SceneDef& d : defs_) {
        if (d.name == name) {
            d.build = std::move(build);
            d.load_seconds = load_seconds;
            return;
        }
    }
    defs_.push_back({std::move(name), static_cast<int>(defs_.size()), std::move(build), load_seconds});
}

bool SceneManager::has_scene(std::string_view name) const {
    return scene_def(name) != nullptr;
}

// The pointer refers into defs_, so it must not be kept across a register_scene() that adds a name
// and may move the elements.
const SceneDef* SceneManager::scene_def(std::string_view name) const {
    for (const SceneDef& d : defs_)
        if (d.name == name) return &d;
    return nullptr;
}

const SceneDef* SceneManager::scene_def(int build_index) const {
    if (build_index < 0 || build_index >= static_cast<int>(defs_.size())) return nullptr;
    return &defs_[static_cast<size_t>(build_index)];
}

bool SceneManager::load_scene(std::string_view name) {
    if (!has_scene(name)) {
        report_bad_data("load_scene", "no scene named \"" + std::string(name) + "\" in the build");
        return false;
    }
    pending_ = std::string(name);
    return true;
}

bool SceneManager::load_scene(int build_index) {
    const SceneDef* d = scene_def(build_index);
    if (!d) {
        report_bad_data("load_scene", "no scene with build index " + std::to_string(build_index));
        return false;
    }
    pending_ = d->name;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::load_scene_async(std::string_view name) {
    if (!has_scene(name)) {
        report_bad_data("load_scene_async", "no scene named \"" + std::string(name) + "\" in the build");
        return nullptr;
    }
    // The earlier caller's handle stops advancing here and never reports done, since only the
    // operation in async_ is driven.
    if (async_ && !async_->done_)
        log_warn("load_scene_async {}: replaces the load of {}", name, async_->scene_);
    async_ = std::make_shared<AsyncOperation>();
    async_->scene_ = std::string(name);
    return async_;
}

void SceneManager::advance_async(float real_dt) {
    if (!async_ || async_->done_) return;
    const SceneDef* d = scene_def(async_->scene_);
    if (!d) return;
    // At the default 0.4 seconds the rate is 2.25 per second, so a 0.1 second frame adds 0.225.
    // With no load time the huge rate reaches the cap on the first frame of ordinary length.
    float rate = d->load_seconds > 0 ? 0.9f / d->load_seconds : 1e9f;
    // The cap is the same 0.9f that perform_switch() compares with, so the >= test holds exactly.
    // A negative step counts as zero, and progress never falls.
    async_->progress_ = std::min(0.9f, async_->progress_ + rate * std::max(0.f, real_dt));
}

void SceneManager::perform_switch() {
    const SceneDef* target = nullptr;
    std::shared_ptr<AsyncOperation> finishing;
    if (pending_) {
        target = scene_def(*pending_);
        // Cleared before the switch, so a load_scene() made by a builder or listener survives as
        // the next request.
        pending_.reset();
    } else if (async_ && !async_->done_ && async_->allow_scene_activation && async_->progress_ >= 0.9f) {
        target = scene_def(async_->scene_);
        // A second reference: callbacks in the switch may replace async_, yet this operation must
        // still be marked done, and the newer one must not be reset below.
        finishing = async_;
    }
    if (!target) return;
    // A direct load overrides a background one still in progress.
    if (!finishing && async_ && !async_->done_) async_.reset();
    switch_to(*target);
    if (finishing) {
        finishing->progress_ = 1;
        finishing->done_ = true;
        if (async_ == finishing) async_.reset();
    }
}

void SceneManager::switch_to(const SceneDef& def) {
    engine_.destroy_scene_objects(*active_);
    engine_.prefs().drain(); // a switch is a long frame anyway: save everything before the next scene
    // The old scene outlives its place as active_ because its leftover objects must be moved out
    // of it and the unload listeners receive it.
    std::unique_ptr<Scene> old = std::move(active_);
    old->loaded_ = false;
    active_ = std::make_unique<Scene>(def.name, def.build_index);
    // Objects made while the old scene went (in on_destroy, say) belong to the new one.
    engine_.move_scene_objects(*old, *active_);
    notify(unloaded_listeners_, *old);
    old.reset();
    engine_.time().mark_level_load();
    engine_.begin_build();
    try {
        // A std::exception from the builder does not stop the switch: end_build() still runs and
        // the loaded listeners are told, with the scene as the builder left it.
        def.build(*active_);
    } catch (const std::exception& e) {
        report_bad_data("scene " + def.name, std::string("build failed: ") + e.what());
    }
    engine_.end_build();
    log_info("scene {} loaded", def.name);
    notify(loaded_listeners_, *active_);
}

int SceneManager::on_scene_loaded(LoadedListener l) {
    // Both kinds of listener draw ids from one counter, so an id names a single listener and
    // remove_scene_listener() can search both lists.
    loaded_listeners_.push_back({next_listener_id_, std::move(l)});
    return next_listener_id_++;
}

int SceneManager::on_scene_unloaded(LoadedListener l) {
    unloaded_listeners_.push_back({next_listener_id_, std::move(l)});
    return next_listener_id_++;
}

void SceneManager::remove_scene_listener(int id) {
    for (auto* list : {&loaded_listeners_, &unloaded_listeners_})
        std::erase_if(*list, [id](const Listener& l) { return l.id == id; });
}

void SceneManager::notify(std::vector<Listener>& listeners, Scene& scene) {
    // A snapshot, so listeners may add or remove listeners; removed ones are skipped.
    const std::vector<Listener> snapshot = listeners;
    // The copy also keeps a function alive while it removes itself. A listener added to this list
    // meanwhile is first called at a later notify().
    for (const Listener& l : snapshot) {
        bool still_there =
            std::any_of(listeners.begin(), listeners.end(), [&](const Listener& x) { return x.id == l.id; });
        if (still_there) l.fn(scene);
    }
}

} // namespace tf
