/*
 * Runs the object world and the main loop. An attached component passes through refresh_component,
 * which compares whether it should be live with its live_ flag, runs the callbacks for the change
 * and keeps the per-callback lists and the start queue in step. step() walks those lists through
 * dispatch() between the phases of the systems. Destruction goes through queues: destroy() marks
 * and queues, and flush_destroys() runs the last callbacks, unlinks and frees. List entries are
 * nulled during a pass and squeezed out afterwards, so callbacks can enable and disable components
 * while a list is being walked.
 */
#include "engine/scene/engine.hpp"

#include <algorithm>
#include <atomic>

#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/kit/gun_sway.hpp"
#include "engine/kit/mini_map_marker.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/date_time.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/platform/resources.hpp"
#include "engine/render/image_codec.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/schedule/invoker.hpp"
#include "engine/schedule/routine_scheduler.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/immediate_gui.hpp"

namespace tf {

// Reached through the local static in system_slot<S>(), so each system type draws one number per
// process and keeps it in later engines. The first type to ask gets 0, the next 1.
size_t detail::next_system_slot() {
    static std::atomic<size_t> next{0};
    return next++;
}
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineBackends backends) {
    TF_ASSERT(g_current == nullptr, "only one engine runs at a time");
    TF_ASSERT(backends.physics_world && backends.audio_device && backends.image_codec && backends.transfer,
              "an engine needs every required backend");
    // Set before the services are built, so that a constructor calling Engine::current() finds
    // this engine.
    g_current = this;
    bind_global_random(&random_);
    scenes_ = std::make_unique<SceneManager>(*this);
    invoker_ = std::make_unique<Invoker>();
    routines_ = std::make_unique<RoutineScheduler>();
    prefs_ = backends.prefs ? std::move(backends.prefs) : std::make_unique<MemoryPrefStore>();
    app_ = std::make_unique<Application>();
    dates_ = std::make_unique<DateService>();
    resources_ = std::make_unique<Resources>(default_content_root());
    image_codec_ = std::move(backends.image_codec);
    transfer_ = std::move(backends.transfer);
    app_->add_pause_listener([this](bool paused) { notify_application_pause(paused); });
    app_->add_focus_listener([this](bool focused) { notify_application_focus(focused); });

    // The services, in frame order within each phase: the event system and the immediate GUI read
    // the input of the frame, so they follow Input; Screen keeps its size in Input.
    add_system(std::make_unique<Input>());
    add_system(std::make_unique<Screen>(*this));
    add_system(std::make_unique<EventSystem>());
    add_system(std::make_unique<GuiSystem>());
    add_system(std::make_unique<PhysicsSystem>(std::move(backends.physics_world)));
    add_system(std::make_unique<AnimationSystem>());
    add_system(std::make_unique<TweenSystem>());
    add_system(
        std::make_unique<AudioEngine>(std::move(backends.audio_device), std::move(backends.clip_loader)));
    add_system(std::make_unique<RenderScene>());
    add_system(std::make_unique<GunSwaySystem>());
    add_system(std::make_unique<MiniMapRegistry>());
}

// Queues the roots, since flush_destroys() gathers their subtrees, and then takes the services
// down. The other members are destroyed after this body, when current() no longer finds an engine.
Engine::~Engine() {
    // Everything goes, survivors included, with the usual callbacks.
    for (auto& go : objects_)
        if (!go->transform().parent()) destroy(*go);
    flush_destroys();
    routines_->clear();
    // Comes after the on_destroy callbacks, so values they put in the store are committed as well.
    prefs_->commit();
    // Last made, first gone: a service may still reach those made before it.
    while (!systems_.empty()) {
        EngineSystem* s = systems_.back().get();
        // Cleared before the system is freed, so system<S>() gives null for it while the remaining
        // ones shut down, not a dangling pointer.
        std::replace(system_slots_.begin(), system_slots_.end(), s, static_cast<EngineSystem*>(nullptr));
        systems_.pop_back();
    }
    bind_global_random(nullptr);
    g_current = nullptr;
}

Engine& Engine::current() {
    TF_ASSERT(g_current != nullptr, "no engine is running");
    return *g_current;
}

Engine* Engine::current_or_null() {
    return g_current;
}

// The outgoing store is committed first, because step() and the destructor commit just the store
// that is installed at that moment.
void Engine::set_prefs(std::unique_ptr<PrefStore> store) {
    if (prefs_) prefs_->commit();
    prefs_ = std::move(store);
}

std::unique_ptr<Transfer> Engine::make_transfer() const {
    return transfer_();
}

PrefStore& prefs() {
    return Engine::current().prefs();
}

// The listeners registered in the constructor belong to the application being replaced, so the new
// one needs its own pair or pause and focus changes would not reach the components.
void Engine::set_app(std::unique_ptr<Application> app) {
    app_ = std::move(app);
    app_->add_pause_listener([this](bool paused) { notify_application_pause(paused); });
    app_->add_focus_listener([this](bool focused) { notify_application_focus(focused); });
}

void Engine::set_resources(std::unique_ptr<Resources> r) {
    resources_ = std::move(r);
}

// Builds a label such as "<class> on <path> (awake)" for the log. With a null component the label
// starts with "engine" instead.
void Engine::report_callback_error(const char* what, const Component* c, const char* message) {
    std::string where =
        c ? c->class_info().name + " on " + c->game_object().transform().path() : std::string("engine");
    report_bad_data(where + " (" + what + ")", message);
}

// ---- objects ------------------------------------------------------------------------------------

GameObject& Engine::create_object(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& ref = *go;
    ref.order_ = ++next_order_;
    ref.scene_ = &scenes_->active_scene();
    objects_.push_back(std::move(go));
    if (parent) ref.transform().set_parent(parent, false);
    return ref;
}

// Outside a build batch the component may run awake() and on_enable() before this returns. Inside
// one it is queued, and run_wake_queue() handles it when the outermost batch closes.
void Engine::attach_component(GameObject& go, std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = &go;
    go.components_.push_back(std::move(c));
    if (build_depth_ > 0)
        wake_queue_.push_back(&ref);
    else
        refresh_component(ref);
}

void Engine::begin_build() {
    ++build_depth_;
}

// Batches nest: with two begin_build() calls open, the first end_build() lowers the depth from 2
// to 1 and wakes nothing, and the second reaches 0 and runs the queue.
void Engine::end_build() {
    TF_ASSERT(build_depth_ > 0, "end_build without begin_build");
    if (--build_depth_ == 0) run_wake_queue();
}

void Engine::run_wake_queue() {
    // Awake for the whole batch first, then on_enable, as a freshly loaded scene does.
    std::vector<Component*> queue = std::move(wake_queue_);
    // A moved-from vector has an unspecified state, so it is emptied explicitly before awake()
    // callbacks can queue more.
    wake_queue_.clear();
    // Handles instead of raw pointers, because a callback of one component can bring about the end
    // of another in the batch; get() then gives null and the entry is skipped.
    std::vector<Ref<Component>> refs(queue.begin(), queue.end());
    for (auto& r : refs) {
        Component* c = r.get();
        if (!c || c->destroying_ || c->awoken_ || !c->owner_->active_in_hierarchy()) continue;
        // Set before the call, so a refresh triggered from inside awake() does not run it a second
        // time. An awake() that throws still counts as done.
        c->awoken_ = true;
        guarded("awake", c, [&] { c->awake(); });
    }
    for (auto& r : refs)
        if (Component* c = r.get()) refresh_component(*c);
}

// Brings one component in line with its object and its enabled_ flag. It acts on a difference
// between the wanted state and live_, so calling it again with nothing changed does nothing.
void Engine::refresh_component(Component& c) {
    if (build_depth_ > 0 && !c.awoken_) return; // wakes when the batch ends
    bool active = c.owner_->active_in_hierarchy() && !c.destroying_;
    if (active && !c.awoken_) {
        c.awoken_ = true;
        guarded("awake", &c, [&] { c.awake(); });
        // awake() may have destroyed this component or switched its object off, so both are looked
        // at again before it goes live.
        if (!c.alive() || c.destroying_) return;
        active = c.owner_->active_in_hierarchy();
    }
    bool live = active && c.enabled_ && c.awoken_;
    if (live && !c.live_) {
        // Changed before on_enable() runs: if that callback disables the component, the nested
        // refresh sees it as live and takes it off the lists properly.
        c.live_ = true;
        list_add(c);
        // A component disabled before its start() keeps its place in the queue, and start_queued_
        // stops a second enable from adding it twice.
        if (!c.started_ && !c.start_queued_) {
            c.start_queued_ = true;
            start_queue_.push_back(&c);
        }
        guarded("on_enable", &c, [&] { c.on_enable(); });
    } else if (!live && c.live_) {
        c.live_ = false;
        list_remove(c);
        guarded("on_disable", &c, [&] { c.on_disable(); });
    }
}

void Engine::list_add(Component& c) {
    uint32_t mask = c.class_info().callbacks;
    // Must stay in the order of the List enum, since the same index picks the bit, the list and
    // the slot.
    const uint32_t bits[ListCount] = {CbUpdate, CbLateUpdate, CbFixedUpdate, CbOnGui};
    for (int l = 0; l < ListCount; ++l) {
        if (!(mask & bits[l])) continue;
        c.slots_[l] = static_cast<int32_t>(lists_[l].size());
        lists_[l].push_back(&c);
    }
}

// Leaves a null in the list instead of erasing, so the indices of the other components and of a
// dispatch() in progress stay right. A slot of -1 means the component is not in that list.
void Engine::list_remove(Component& c) {
    for (int l = 0; l < ListCount; ++l) {
        if (c.slots_[l] < 0) continue;
        lists_[l][static_cast<size_t>(c.slots_[l])] = nullptr;
        c.slots_[l] = -1;
        list_dirty_[l] = true;
    }
}

// Closes the gaps while keeping the order, and tells each moved component its new index. From [A,
// null, C], A keeps slot 0, C moves to slot 1 and the size becomes 2. Must not run on a list while
// dispatch() is walking it.
void Engine::compact(List l) {
    if (!list_dirty_[l]) return;
    auto& v = lists_[l];
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
        if (!v[r]) continue;
        v[r]->slots_[l] = static_cast<int32_t>(w);
        v[w++] = v[r];
    }
    v.resize(w);
    list_dirty_[l] = false;
}

template <class F> void Engine::dispatch(List l, const char* what, F&& f) {
    auto& v = lists_[l];
    const size_t n = v.size(); // components enabled during the pass wait for the next one
    for (size_t i = 0; i < n; ++i) {
        // Read by index on each turn, as a callback that enables a component can grow the vector
        // and move its storage.
        Component* c = v[i];
        if (!c || !c->started_) continue; // nothing runs before its start()
        try {
            f(*c);
        } catch (const std::exception& e) {
            report_callback_error(what, c, e.what());
        }
    }
    compact(l);
}

void Engine::stop_routines_of(GameObject& go) {
    for (auto& c : go.components_)
        routines_->stop_all(c.get());
}

// Frees nothing itself: a delay of zero or less queues the object for the next flush, and a
// repeated call is ignored through destroy_pending_. A positive delay stores a due time; with 2
// seconds asked at time 10, the object goes in the first frame whose time is 12 or more.
void Engine::destroy(GameObject& go, float delay) {
    if (delay > 0) {
        delayed_destroys_.push_back({time_.time_as_double() + delay, &go, nullptr});
        return;
    }
    if (go.destroy_pending_) return;
    go.destroy_pending_ = true;
    destroy_queue_.push_back(&go);
}

void Engine::destroy(Component& c, float delay) {
    if (delay > 0) {
        delayed_destroys_.push_back({time_.time_as_double() + delay, nullptr, &c});
        return;
    }
    if (c.destroying_) return;
    c.destroying_ = true;
    component_destroy_queue_.push_back(&c);
}

void Engine::dont_destroy_on_load(GameObject& go) {
    Transform* root = go.transform().root();
    if (root != &go.transform())
        log_warn("dont_destroy_on_load on {}: only whole trees survive, keeping its root", go.name());
    // Serves as list and work queue at once: children are appended behind while the index moves
    // on, so the whole tree is reached without recursion.
    std::vector<GameObject*> subtree{&root->game_object()};
    for (size_t i = 0; i < subtree.size(); ++i) {
        subtree[i]->scene_ = &scenes_->dont_destroy_scene();
        for (Transform* c : subtree[i]->transform().children())
            subtree.push_back(&c->game_object());
    }
}

GameObject& Engine::instantiate(const Prefab& prefab, Transform* parent) {
    begin_build();
    GameObject* root = nullptr;
    try {
        root = &prefab.build(parent);
    } catch (...) {
        // The batch must be closed on failure too, otherwise build_depth_ would stay above zero
        // and later components would not wake. Components attached before the exception are woken
        // here.
        end_build();
        throw;
    }
    end_build();
    return *root;
}

GameObject& Engine::instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    begin_build();
    GameObject* root = nullptr;
    try {
        root = &prefab.build(parent);
        // Placed while the batch is still open, so awake() and on_enable() of the new components
        // already see the final position and rotation.
        root->transform().set_position_and_rotation(position, rotation);
    } catch (...) {
        end_build();
        throw;
    }
    end_build();
    return *root;
}

std::vector<GameObject*> Engine::objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& go : objects_)
        out.push_back(go.get());
    return out;
}

// Roots are enough, as the flush takes each one with its subtree, whatever scene its children are
// noted under. destroy() merely queues, so objects_ does not change during the loop.
void Engine::destroy_scene_objects(Scene& scene) {
    for (auto& go : objects_)
        if (go->scene_ == &scene && !go->transform().parent()) destroy(*go);
    flush_destroys();
}

void Engine::move_scene_objects(Scene& from, Scene& to) {
    for (auto& go : objects_)
        if (go->scene_ == &from) go->scene_ = &to;
}

// The reference points into the index. Retagging or freeing objects changes the list, and the
// entry itself goes when its last object leaves, so callers should not hold on to it across such
// changes.
const std::vector<GameObject*>& Engine::tagged(std::string_view tag) const {
    static const std::vector<GameObject*> none;
    auto it = tagged_.find(tag);
    return it == tagged_.end() ? none : it->second;
}

// Expects the object to carry its new tag already, with the former one passed in. "Untagged" gets
// no list.
void Engine::retag(GameObject& go, std::string_view old_tag) {
    if (old_tag == go.tag()) return;
    unindex_tag(go, old_tag);
    if (go.tag() == "Untagged") return;
    std::vector<GameObject*>& list = tagged_[go.tag()];
    // Finds the first object created later than this one. With orders 3 and 9 in the list, an
    // object of order 5 goes between them, so creation order holds however late the tag was given.
    const auto at = std::upper_bound(list.begin(), list.end(), go.order_,
                                     [](uint64_t order, const GameObject* g) { return order < g->order_; });
    list.insert(at, &go);
}

void Engine::unindex_tag(GameObject& go, std::string_view tag) {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return; // "Untagged", or a tag no live object carries
    std::erase(it->second, &go);
    if (it->second.empty()) tagged_.erase(it);
}

// Cuts the ties that other parts have to an object: tag index, delayed calls, routines and
// systems. flush_destroys() calls it after on_destroy and before the memory goes, so systems can
// still read the object.
void Engine::free_object(GameObject& go) {
    unindex_tag(go, go.tag());
    for (auto& c : go.components_) {
        invoker_->cancel_all(*c);
        routines_->stop_all(c.get());
    }
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->on_object_destroyed(go);
}

// Works in rounds, each taking over what was queued so far. The limit of 16 stops callbacks that
// keep queueing destroys from holding the frame forever; what is left then stays queued for the
// next flush.
void Engine::flush_destroys() {
    // Components first, then whole objects; callbacks may queue more, so loop until quiet.
    for (int round = 0; round < 16 && (!component_destroy_queue_.empty() || !destroy_queue_.empty());
         ++round) {
        std::vector<Component*> comps = std::move(component_destroy_queue_);
        component_destroy_queue_.clear();
        for (Component* c : comps) {
            GameObject& go = *c->owner_;
            if (c->live_) {
                c->live_ = false;
                list_remove(*c);
                guarded("on_disable", c, [&] { c->on_disable(); });
            }
            if (c->awoken_) guarded("on_destroy", c, [&] { c->on_destroy(); });
            invoker_->cancel_all(*c);
            routines_->stop_all(c);
            auto& v = go.components_;
            auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
            if (it != v.end()) v.erase(it);
        }

        // Each queued root with its whole subtree, once: the mark keeps a tree queued twice, or a
        // child queued besides its parent, from being gathered again.
        std::vector<GameObject*> roots = std::move(destroy_queue_);
        destroy_queue_.clear();
        std::vector<GameObject*> doomed;
        for (GameObject* r : roots) {
            if (r->doomed_) continue;
            r->doomed_ = true;
            doomed.push_back(r);
            // Starts at the root just added, since earlier trees are already expanded. If it sits
            // at index 4, its children land at 5 and 6 and are visited next; the size is read
            // again each turn because the list grows.
            for (size_t i = doomed.size() - 1; i < doomed.size(); ++i)
                for (Transform* c : doomed[i]->transform().children())
                    if (!c->game_object().doomed_) {
                        c->game_object().doomed_ = true;
                        doomed.push_back(&c->game_object());
                    }
        }
        // Each stage covers all doomed objects before the next begins: on_disable, then
        // on_destroy, then unlinking. An on_destroy callback can therefore still follow the parent
        // and child links of its tree.
        for (GameObject* g : doomed) {
            g->destroy_pending_ = true;
            g->active_in_hierarchy_ = false;
            for (auto& c : g->components_) {
                // Once set, refresh_component() no longer treats the component as active, so a
                // callback cannot bring it back to life.
                c->destroying_ = true;
                if (c->live_) {
                    c->live_ = false;
                    list_remove(*c);
                    guarded("on_disable", c.get(), [&] { c->on_disable(); });
                }
            }
        }
        for (GameObject* g : doomed)
            for (auto& c : g->components_)
                if (c->awoken_) guarded("on_destroy", c.get(), [&] { c->on_destroy(); });
        for (GameObject* g : doomed) {
            free_object(*g);
            Transform& t = g->transform();
            // The top of a doomed tree leaves its live parent: one pass over that parent's children
            // takes out every doomed sibling at once.
            if (Transform* p = t.parent_; p && !p->game_object().doomed_)
                std::erase_if(p->children_, [p](Transform* c) {
                    if (!c->game_object().doomed_) return false;
                    p->forget_watched_child(*c);
                    c->parent_ = nullptr;
                    return true;
                });
            // Links inside a doomed tree are cut from both ends, so it does not matter whether a
            // parent or its child is handled first.
            t.parent_ = nullptr;
            for (Transform* c : t.children_)
                c->parent_ = nullptr;
            t.children_.clear();
        }
        std::erase_if(start_queue_, [&](Component* c) { return c->destroying_; });
        // The objects and their components are freed here, in one pass over objects_ for the whole
        // round.
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->doomed_; });
    }
    for (int l = 0; l < ListCount; ++l)
        compact(static_cast<List>(l));
}

// ---- the frame ----------------------------------------------------------------------------------

void Engine::run_phase(Phase p) {
    for (auto& s : systems_) {
        try {
            s->run_phase(p, *this);
        } catch (const std::exception& e) {
            report_bad_data("engine system", e.what());
        }
    }
}

void Engine::run_starts() {
    // Start runs once, before the first update, for components live at this point. The queue is
    // compacted in place, so components waiting to be enabled cost no allocation: those queued by
    // these starts are appended behind and wait for the next frame, as a component that is not live
    // yet waits for its enable. Components are freed only in flush_destroys, which also takes them
    // off the queue, so the pointers stay valid here.
    const size_t queued = start_queue_.size();
    // Example: the queue holds A (live), B (disabled) and C (live), and A's start() appends D. B
    // is moved to index 0, kept becomes 1, and erasing indices 1 and 2 leaves B and D.
    size_t kept = 0;
    for (size_t i = 0; i < queued; ++i) {
        Component* c = start_queue_[i];
        if (c->destroying_) continue;
        if (!c->live_) {
            start_queue_[kept++] = c; // starts when it is enabled again
            continue;
        }
        c->start_queued_ = false;
        // Set before the call, so disabling and enabling inside start() does not queue it again.
        // If start() throws, the component still counts as started and receives its updates.
        c->started_ = true;
        guarded("start", c, [&] { c->start(); });
    }
    start_queue_.erase(start_queue_.begin() + static_cast<std::ptrdiff_t>(kept),
                       start_queue_.begin() + static_cast<std::ptrdiff_t>(queued));
}

// Must not be re-entered: the passes and queues below assume one frame at a time, and in_frame_
// also bars add_system() from changing systems_ while phases walk it.
void Engine::step(double real_dt) {
    TF_ASSERT(!in_frame_, "step() called from inside a frame");
    in_frame_ = true;
    time_.begin_frame(static_cast<float>(real_dt));
    dates_->advance(real_dt);

    run_phase(Phase::Input);
    run_starts();

    // The number of steps is read once, so a frame can have no fixed step or several. Physics runs
    // inside each one, after that step's fixed_update calls.
    for (int i = 0, n = time_.fixed_steps_due(); i < n; ++i) {
        time_.begin_fixed_step();
        dispatch(LFixed, "fixed_update", [](Component& c) { c.fixed_update(); });
        run_phase(Phase::Physics);
        time_.end_fixed_step();
    }

    dispatch(LUpdate, "update", [](Component& c) { c.update(); });
    invoker_->run(time_.time_as_double());
    routines_->run(time_);
    run_phase(Phase::Tweens);
    run_phase(Phase::Animators);
    dispatch(LLate, "late_update", [](Component& c) { c.late_update(); });
    run_phase(Phase::Render);
    dispatch(LGui, "on_gui", [](Component& c) { c.on_gui(); });

    // Delayed destroys that fell due, then the frame's destroys.
    double now = time_.time_as_double();
    std::vector<PendingDestroy> due;
    std::erase_if(delayed_destroys_, [&](PendingDestroy& d) {
        if (d.due > now) return false;
        due.push_back(d);
        return true;
    });
    // Items whose object or component is already gone give null and are dropped. The others join
    // the ordinary queues and are freed by the flush just below, in this same frame.
    for (auto& d : due) {
        if (GameObject* go = d.object.get()) destroy(*go);
        if (Component* c = d.component.get()) destroy(*c);
    }
    flush_destroys();

    scenes_->advance_async(static_cast<float>(real_dt));
    // Switching here means no component list is being walked. Components that go live during the
    // switch get their start() in the next frame.
    scenes_->perform_switch();

    run_phase(Phase::EndOfFrame);
    prefs_->commit();
    in_frame_ = false;
}

// Walks a copy of the object list, so a callback may create objects without disturbing the loop;
// those new ones do not get this call. Components that are not live are passed over.
void Engine::notify_application_pause(bool paused) {
    for (GameObject* go : objects())
        for (auto& c : go->components_)
            if (c->live_) guarded("on_application_pause", c.get(), [&] { c->on_application_pause(paused); });
}

void Engine::notify_application_focus(bool focused) {
    for (GameObject* go : objects())
        for (auto& c : go->components_)
            if (c->live_) guarded("on_application_focus", c.get(), [&] { c->on_application_focus(focused); });
}

} // namespace tf
