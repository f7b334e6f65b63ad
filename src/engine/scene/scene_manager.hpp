#pragma once
// Scenes: named object trees built by code, loaded one at a time.
//
//   register_scene(name, build)   build order = registration order (build_index from 0)
//   load_scene(name | index)      switches after the frame that asked (the last request wins)
//   load_scene_async(name)        progress rises to 0.9 and holds there until
//                                 allow_scene_activation; then the switch follows the frame
//   active_scene()                the loaded scene; objects marked dont_destroy_on_load live in
//                                 a separate scene that is never unloaded
//   scene_loaded listeners        hear each switch after the new scene's objects are awake
//   scene_unloaded listeners      hear each switch after the old scene's objects are gone
//   remove_scene_listener(id)     stops a loaded or unloaded listener (safe inside a listener)

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class Engine;
class GameObject;

class Scene {
public:
    Scene(std::string name, int build_index) : name_(std::move(name)), build_index_(build_index) {}
    const std::string& name() const { return name_; }
    int build_index() const { return build_index_; }
    bool is_loaded() const { return loaded_; }
    /// Root objects of this scene now (alive ones, in creation order).
    std::vector<GameObject*> root_objects() const;

private:
    friend class SceneManager;
    std::string name_;
    int build_index_;
    bool loaded_ = true;
};

/// A background scene load.
class AsyncOperation {
public:
    /// 0 .. 0.9 while loading with activation held; 1 once the scene is active.
    float progress() const { return progress_; }
    bool is_done() const { return done_; }
    bool allow_scene_activation = true;
    const std::string& scene_name() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
};

struct SceneDef {
    std::string name;
    int build_index = 0;
    std::function<void(Scene&)> build;
    /// Real seconds a background load takes to reach 0.9.
    float load_seconds = 0.4f;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    /// Registers a scene; registering a name again replaces its builder.
    void register_scene(std::string name, std::function<void(Scene&)> build, float load_seconds = 0.4f);
    bool has_scene(std::string_view name) const;
    const SceneDef* scene_def(std::string_view name) const;
    const SceneDef* scene_def(int build_index) const;
    int scene_count_in_build() const { return static_cast<int>(defs_.size()); }

    /// Requests a switch to the scene after this frame. Unknown names are reported and ignored.
    bool load_scene(std::string_view name);
    bool load_scene(int build_index);
    /// Starts a background load; nullptr (reported) for an unknown name.
    std::shared_ptr<AsyncOperation> load_scene_async(std::string_view name);

    Scene& active_scene() { return *active_; }
    Scene& dont_destroy_scene() { return *persistent_; }
    /// A scene switch has been requested and not yet done.
    bool switch_pending() const {
        return pending_.has_value() ||
               (async_ && async_->allow_scene_activation && async_->progress_ >= 0.9f);
    }

    using LoadedListener = std::function<void(Scene&)>;
    /// Returns an id for remove_scene_listener.
    int on_scene_loaded(LoadedListener l);
    /// Runs with the scene that went, after its objects were destroyed and before the next one is
    /// built; returns an id for remove_scene_listener.
    int on_scene_unloaded(LoadedListener l);
    /// Removes a listener of either kind; unknown ids are ignored. A listener removed while the
    /// listeners run is not called afterwards.
    void remove_scene_listener(int id);

    // Engine hooks.
    void advance_async(float real_dt);
    /// Does the requested switch, if any (called by the engine after the frame's destroys).
    void perform_switch();

private:
    void switch_to(const SceneDef& def);

    Engine& engine_;
    std::vector<SceneDef> defs_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<std::string> pending_;
    std::shared_ptr<AsyncOperation> async_;
    struct Listener {
        int id;
        LoadedListener fn;
    };
    void notify(std::vector<Listener>& listeners, Scene& scene);
    std::vector<Listener> loaded_listeners_;
    std::vector<Listener> unloaded_listeners_;
    int next_listener_id_ = 1;
};

/// Shorthands for the running engine's scene manager.
SceneManager& scene_manager();

} // namespace tf
