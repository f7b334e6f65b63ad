#pragma once
// ServicesPlatform: the device side the ad adapters and the native bridge talk to — the first and
// second ad network and the native plug-in — owned by the engine as a system, so each run (and each
// test's engine) has its own.
//
//   PlatformKind        desktop (in-game ad panels, dialogs and toasts), desktop variants whose ads
//                       fail or never initialise, scripted (driven by tests and automation scripts)
//   install_platform    makes the three for a kind and adds them to the engine (before its first
//                       frame)
//   platform()          the running engine's, or null (the adapters then behave as on a device
//                       without the SDKs: nothing loads, every show answers false)
//   run_phase(Input)    pumps the networks and the plug-in with the frame's real time; the plug-in's
//                       answers go by object name and operation name to the live object of that
//                       name (send_message, no receiver required)

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/scene/engine.hpp"
#include "services/ad_network.hpp"
#include "services/native_plugin.hpp"

namespace services {

enum class PlatformKind { Desktop, DesktopFailing, DesktopUninitialised, Scripted };

/// "desktop", "desktop-fail", "desktop-off", "scripted"; nullopt for anything else.
std::optional<PlatformKind> parse_platform_kind(std::string_view text);

class ServicesPlatform : public tf::EngineSystem {
public:
    ServicesPlatform(std::unique_ptr<AdNetwork> first, std::unique_ptr<AdNetwork> second,
                     std::unique_ptr<NativePlugin> native);

    AdNetwork& first_network() { return *first_; }
    AdNetwork& second_network() { return *second_; }
    NativePlugin& native() { return *native_; }

    void run_phase(tf::Phase phase, tf::Engine& engine) override;
    /// Hears every plug-in answer after it was delivered (the bridge, to release the next alert).
    void set_answer_listener(std::function<void(const NativeAnswer&)> listener) {
        answer_listener_ = std::move(listener);
    }

private:
    std::unique_ptr<AdNetwork> first_;
    std::unique_ptr<AdNetwork> second_;
    std::unique_ptr<NativePlugin> native_;
    std::function<void(const NativeAnswer&)> answer_listener_;
    double last_real_time_ = 0;
};

ServicesPlatform& install_platform(tf::Engine& engine, PlatformKind kind);
ServicesPlatform* platform();

/// Hands one plug-in answer to the live object of its name; false when there is none.
bool deliver_native_answer(const NativeAnswer& answer);

} // namespace services
