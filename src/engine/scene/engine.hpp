#pragma once
// Engine: the object world and the main loop of one run.
//
//   current()        the running engine (one at a time; tests make a fresh one per case)
//   Engine(backends) makes every service up front, in this order (phases run them in it):
//                      input, screen, event system, immediate GUI, physics, animation, tweens,
//                      audio, render scene, kit systems (gun sway, minimap registry)
//   services         time, random, scenes, delayed calls, routines, preference store, systems,
//                    picture codec, network backends (make_transfer)
//   objects          create, destroy (end of frame or delayed), instantiate prefabs, build batches
//   step(real_dt)    one frame, in this order:
//                      input -> pending starts -> fixed steps (fixed_update, physics) -> update ->
//                      delayed calls -> coroutines -> tweens -> animators -> late_update ->
//                      render (on_gui) -> destroys -> scene switch -> end of frame (save commit)
//   systems          subsystems plug into the frame through EngineSystem::run_phase and hear of
//                    destroyed objects; more may be added before the first frame, never during one
//
// Lifecycle: awake when a component's object is active (at creation, or its first activation;
// deferred to the end of a build batch), on_enable on each enable, start once before the first
// update, on_disable / on_destroy on the way out. Objects created or destroyed while the engine
// iterates take effect at a safe point. Exceptions thrown by a callback stop that callback only:
// they are logged (and fail tests through the bad-data hook).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/engine_backends.hpp"
#include "engine/scene/game_object.hpp"

namespace tf {

class Application;
class DateService;
class ImageCodec;
class Invoker;
class PrefStore;
class Resources;
class RoutineScheduler;
class SceneManager;
class Scene;

enum class Phase {
    Input,      ///< start of the frame, before anything else
    Physics,    ///< inside each fixed step, after fixed_update
    Tweens,     ///< after coroutines
    Animators,  ///< after tweens
    Render,     ///< after late_update (on_gui runs right after it)
    EndOfFrame, ///< after destroys and the scene switch; the save commit is last
};

namespace detail {
/// A small number per system type, handed out on first use (the same in every engine).
size_t next_system_slot();
template <class S> size_t system_slot() {
    static const size_t slot = next_system_slot();
    return slot;
}
} // namespace detail

/// A subsystem that takes part in the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void run_phase(Phase, Engine&) {}
    /// An object is about to be freed (its components have had on_destroy).
    virtual void on_object_destroyed(GameObject&) {}
};

/// A factory that builds a fresh object tree and returns its root.
struct Prefab {
    std::string name;
    std::function<GameObject&(Transform* parent)> build;
};

class Engine {
public:
    /// Makes every service from `backends` (its required members must be set).
    explicit Engine(EngineBackends backends);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* current_or_null();

    TimeState& time() { return time_; }
    /// The engine's randomness (global_random() while it runs); the app seeds it from --seed.
    Random& random() { return random_; }
    SceneManager& scenes() { return *scenes_; }
    Invoker& invoker() { return *invoker_; }
    RoutineScheduler& routines() { return *routines_; }
    PrefStore& prefs() { return *prefs_; }
    /// Replaces the preference store (the default is in memory).
    void set_prefs(std::unique_ptr<PrefStore> store);
    /// Platform, data folder, links, language, pause and focus (default settings until replaced).
    Application& app() { return *app_; }
    void set_app(std::unique_ptr<Application> app);
    /// Local date and time (overridable; moved on by the frame's real time).
    DateService& dates() { return *dates_; }
    /// Text assets of the content folder.
    Resources& resources() { return *resources_; }
    void set_resources(std::unique_ptr<Resources> r);
    /// Decodes and writes pictures.
    const ImageCodec& image_codec() const { return *image_codec_; }
    /// A fresh network backend for one HttpClient or Downloader.
    std::unique_ptr<Transfer> make_transfer() const;

    /// Adds a subsystem after the engine's own; phases run systems in the order they were added.
    /// Asserts when called during a frame.
    template <class S> S& add_system(std::unique_ptr<S> s) {
        TF_ASSERT(!in_frame_, "a system was added during a frame");
        S& ref = *s;
        const size_t slot = detail::system_slot<S>();
        if (system_slots_.size() <= slot) system_slots_.resize(slot + 1, nullptr);
        system_slots_[slot] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }
    /// The system of type S, or null. A look-up is an index into a small table (services are asked
    /// for many times a frame: cameras for the screen, components for the input).
    template <class S> S* system() const {
        const size_t slot = detail::system_slot<S>();
        return slot < system_slots_.size() ? static_cast<S*>(system_slots_[slot]) : nullptr;
    }
    /// The service of type S; asserts that the engine has one.
    template <class S> S& service() const {
        S* s = system<S>();
        TF_ASSERT(s != nullptr, "the engine has no such service");
        return *s;
    }

    /// Runs one frame of `real_dt` seconds.
    void step(double real_dt);
    long long frame() const { return time_.frame_count(); }
    /// True while the engine is inside step().
    bool in_frame() const { return in_frame_; }

    // Objects
    GameObject& create_object(std::string name, Transform* parent = nullptr);
    void destroy(GameObject& go, float delay = 0);
    void destroy(Component& c, float delay = 0);
    void dont_destroy_on_load(GameObject& go);
    GameObject& instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject& instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    /// Every object alive now, in creation order (including inactive ones).
    std::vector<GameObject*> objects() const;
    size_t object_count() const { return objects_.size(); }

    /// While a build batch is open, new components wait to wake until it closes.
    void begin_build();
    void end_build();

    /// Runs `f` as a callback of `what`: exceptions are caught and reported, never propagate.
    template <class F> void guarded(const char* what, const Component* c, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            report_callback_error(what, c, e.what());
        }
    }

    // Internal: used by GameObject, Component and the scene manager.
    void attach_component(GameObject& go, std::unique_ptr<Component> c);
    void refresh_component(Component& c);
    void stop_routines_of(GameObject& go);
    void destroy_scene_objects(Scene& scene);
    void move_scene_objects(Scene& from, Scene& to);
    void run_wake_queue();
    void report_callback_error(const char* what, const Component* c, const char* message);
    void notify_application_pause(bool paused);
    void notify_application_focus(bool focused);
    /// The live objects carrying `tag` (not "Untagged"), in creation order.
    const std::vector<GameObject*>& tagged(std::string_view tag) const;
    /// Moves `go` from the index of `old_tag` to that of its tag now.
    void retag(GameObject& go, std::string_view old_tag);

private:
    enum List { LUpdate, LLate, LFixed, LGui, ListCount };
    static_assert(ListCount == callback_list_count, "Component::slots_ mirrors these lists");
    void list_add(Component& c);
    void list_remove(Component& c);
    template <class F> void dispatch(List list, const char* what, F&& f);
    void compact(List list);
    void run_starts();
    void run_phase(Phase p);
    void flush_destroys();
    void free_object(GameObject& go);
    void unindex_tag(GameObject& go, std::string_view tag);

    TimeState time_;
    Random random_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Invoker> invoker_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<DateService> dates_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<ImageCodec> image_codec_;
    TransferFactory transfer_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> system_slots_; ///< by detail::system_slot<S>(); null where none

    std::vector<std::unique_ptr<GameObject>> objects_;
    uint64_t next_order_ = 0;
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    /// Tag -> its objects in creation order: a look-up by tag costs the objects that carry it.
    std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged_;
    std::vector<Component*> lists_[ListCount];
    bool list_dirty_[ListCount] = {};
    std::vector<Component*> start_queue_;
    std::vector<Component*> wake_queue_;
    int build_depth_ = 0;
    bool in_frame_ = false;

    struct PendingDestroy {
        double due;
        Ref<GameObject> object;
        Ref<Component> component;
    };
    std::vector<PendingDestroy> delayed_destroys_;
    std::vector<GameObject*> destroy_queue_;
    std::vector<Component*> component_destroy_queue_;
};

/// Shorthands for the running engine's services.
inline TimeState& game_time() {
    return Engine::current().time();
}
PrefStore& prefs();

} // namespace tf
