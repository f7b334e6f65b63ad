/*
 * Builds the two ad networks and the native plug-in for a chosen kind, keeps them running and
 * routes the plug-in's answers back into the scene. install_platform() hands the three to the
 * engine as one system, and run_phase() then pumps them in the Input phase. Answers come out of
 * the plug-in's pump through a callback, which sends them to the named object and then to the
 * listener.
 */
#include "services/services_platform.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/game_object.hpp"
#include "services/desktop_ad_network.hpp"
#include "services/desktop_native_plugin.hpp"
#include "services/scripted_ad_network.hpp"
#include "services/scripted_native_plugin.hpp"

namespace services {

std::optional<PlatformKind> parse_platform_kind(std::string_view text) {
    if (text == "desktop") return PlatformKind::Desktop;
    if (text == "desktop-fail") return PlatformKind::DesktopFailing;
    if (text == "desktop-off") return PlatformKind::DesktopUninitialised;
    if (text == "scripted") return PlatformKind::Scripted;
    return std::nullopt;
}

ServicesPlatform::ServicesPlatform(std::unique_ptr<AdNetwork> first, std::unique_ptr<AdNetwork> second,
                                   std::unique_ptr<NativePlugin> native)
    : first_(std::move(first)), second_(std::move(second)), native_(std::move(native)) {}

void ServicesPlatform::run_phase(tf::Phase phase, tf::Engine& engine) {
    if (phase != tf::Phase::Input) return;
    // Real time, as a device counts an ad's countdown: a paused game does not hold it.
    double now = engine.time().real_time_since_startup();
    // last_real_time_ starts at 0, so the first step covers all real time since startup: clock
    // readings of 0.50 and 0.52 give steps of 0.50 and 0.02.
    double real_dt = now - last_real_time_;
    last_real_time_ = now;
    first_->pump(real_dt);
    second_->pump(real_dt);
    native_->pump(real_dt, [this](const NativeAnswer& a) {
        // The object is sent the answer before the bridge opens its next waiting alert. The
        // listener is called even when no object was found, so a missing receiver does not hold up
        // the alert queue.
        deliver_native_answer(a);
        if (answer_listener_) answer_listener_(a);
    });
}

ServicesPlatform& install_platform(tf::Engine& engine, PlatformKind kind) {
    std::unique_ptr<AdNetwork> first, second;
    std::unique_ptr<NativePlugin> native;
    if (kind == PlatformKind::Scripted) {
        tf::Engine* e = &engine;
        auto pause = [e](bool paused) { e->app().set_paused(paused); };
        auto a = std::make_unique<ScriptedAdNetwork>("first");
        auto b = std::make_unique<ScriptedAdNetwork>("second", "video");
        a->on_pause = pause;
        b->on_pause = pause;
        first = std::move(a);
        second = std::move(b);
        native = std::make_unique<ScriptedNativePlugin>();
        // Driven runs never start a browser or store: links are logged, for `expect log`.
        engine.app().set_opener([](const std::string& url) {
            tf::log_info("scripted services: opened {}", url);
            return true;
        });
    } else {
        DesktopAdSettings s;
        s.fail_loads = kind == PlatformKind::DesktopFailing;
        s.initialise = kind != PlatformKind::DesktopUninitialised;
        s.name = "Kestrel";
        first = std::make_unique<DesktopAdNetwork>(s);
        // The same settings serve both networks: fail_loads and initialise carry over, and only
        // the name and the default video differ.
        s.name = "Plover";
        s.default_video = "video";
        second = std::make_unique<DesktopAdNetwork>(s);
        native = std::make_unique<DesktopNativePlugin>();
    }
    return engine.add_system(
        std::make_unique<ServicesPlatform>(std::move(first), std::move(second), std::move(native)));
}

ServicesPlatform* platform() {
    tf::Engine* e = tf::Engine::current_or_null();
    // Callers have to test for null, since there may be no current engine.
    return e ? e->system<ServicesPlatform>() : nullptr;
}

bool deliver_native_answer(const NativeAnswer& answer) {
    for (tf::GameObject* go : tf::Engine::current().objects()) {
        // With duplicate names, the first active object in the engine's order that has a component
        // gets the answer, and the search ends there.
        if (go->destroy_pending() || !go->active_in_hierarchy() || go->name() != answer.object) continue;
        if (go->components().empty()) continue;
        go->components().front()->send_message(answer.operation, tf::Arg{answer.argument},
                                               tf::SendMessageOptions::DontRequireReceiver);
        // True means that an object was found, not that one of its components handled the
        // operation.
        return true;
    }
    tf::log_warn("native answer {}({}) for {}: no such object", answer.operation, answer.argument,
                 answer.object);
    return false;
}

} // namespace services
