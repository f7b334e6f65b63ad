/*
 * Turns the text steps of a script into calls on the scripted ad networks and plug-in of the
 * running engine. Every operation reaches its target through scripted_platform(), which refuses
 * any other kind of platform. Ad steps then pick a network by name or by which one is showing, and
 * the rest go to the plug-in. A step that cannot be carried out throws out of the operation
 * instead of returning a result.
 */
#include "services/scripted_services.hpp"

#include <stdexcept>

#include "engine/scene/component.hpp"
#include "services/scripted_ad_network.hpp"
#include "services/scripted_native_plugin.hpp"
#include "services/services_platform.hpp"

namespace {

using services::AdFormat;
using services::ScriptedAdNetwork;

// The script runner reports a throwing call as the failed step, with this text.
[[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error(why);
}

services::ServicesPlatform& scripted_platform() {
    services::ServicesPlatform* p = services::platform();
    // Only the first network is tested. install_platform() makes all three parts scripted
    // together, and the unchecked casts in network() and plugin() rely on that.
    if (!p || !dynamic_cast<ScriptedAdNetwork*>(&p->first_network()))
        fail("the services are not scripted (--services scripted)");
    return *p;
}

ScriptedAdNetwork& network(const std::string& name) {
    services::ServicesPlatform& p = scripted_platform();
    if (name == "first") return static_cast<ScriptedAdNetwork&>(p.first_network());
    if (name == "second") return static_cast<ScriptedAdNetwork&>(p.second_network());
    fail("no network \"" + name + "\" (first or second)");
}

services::ScriptedNativePlugin& plugin() {
    return static_cast<services::ScriptedNativePlugin&>(scripted_platform().native());
}

// "first video" -> the first network and the rewarded-video format.
std::pair<ScriptedAdNetwork*, AdFormat> load_target(const std::string& what) {
    // For "first video" the space is at index 5, which gives "first" and "video". Without a space
    // the whole text is taken as the network name and the format stays empty, so "first" alone
    // fails at the end of this function.
    const std::size_t space = what.find(' ');
    const std::string net = what.substr(0, space);
    const std::string format = space == std::string::npos ? std::string() : what.substr(space + 1);
    ScriptedAdNetwork& n = network(net);
    if (format == "interstitial") return {&n, AdFormat::Interstitial};
    if (format == "video") return {&n, AdFormat::RewardedVideo};
    fail("no ad format \"" + format + "\" (interstitial or video)");
}

ScriptedAdNetwork& showing() {
    // The first network is asked before the second, so it gets the step if both are showing.
    for (const char* name : {"first", "second"})
        if (ScriptedAdNetwork& n = network(name); n.showing()) return n;
    fail("no ad on screen");
}

} // namespace

void ScriptedServices::Fill(std::string what) {
    auto [n, format] = load_target(what);
    if (!n->fill(format)) fail("no " + what + " load waiting");
}

void ScriptedServices::Fail(std::string what) {
    auto [n, format] = load_target(what);
    if (!n->fail(format)) fail("no " + what + " load waiting");
}

void ScriptedServices::AutoFill(bool on) {
    for (const char* name : {"first", "second"}) {
        ScriptedAdNetwork& n = network(name);
        n.set_auto_fill(on);
        // Loads already waiting are answered now, as later ones will be.
        if (on) {
            // The results are dropped: unlike in Fill, having no load waiting is no failure here.
            n.fill(AdFormat::Interstitial);
            n.fill(AdFormat::RewardedVideo);
        }
    }
}

void ScriptedServices::Complete() {
    ScriptedAdNetwork& n = showing();
    if (!n.complete()) fail("the ad on screen is not a video");
}

void ScriptedServices::Skip() {
    ScriptedAdNetwork& n = showing();
    if (!n.skip()) fail("the ad on screen is not a video");
}

void ScriptedServices::Close() {
    ScriptedAdNetwork& n = showing();
    if (!n.close()) fail("the ad on screen is not an interstitial");
}

void ScriptedServices::Install(std::string package) {
    // is_app_installed() answers false for an empty id whatever the list holds, so installing one
    // could have no effect.
    if (package.empty()) fail("no package id");
    plugin().install(package);
}

void ScriptedServices::Uninstall(std::string package) {
    // Removing an id that is not in the list changes nothing and does not fail the step.
    plugin().uninstall(package);
}

void ScriptedServices::AnswerAlert(std::string answer) {
    if (answer != "yes" && answer != "no") fail("an alert is answered yes or no");
    // No text is passed on, so "yes" to a text-entry alert reports an empty text; EnterText is the
    // step that supplies one.
    if (!plugin().answer_alert(answer == "yes")) fail("no alert open");
}

void ScriptedServices::EnterText(std::string text) {
    services::ScriptedNativePlugin& p = plugin();
    if (!p.open_alert) fail("no alert open");
    // Tested before answering because answer_alert() accepts a plain alert too: it would report
    // "yes" and lose the text.
    if (!p.open_alert->text_field) fail("the open alert has no text entry");
    p.answer_alert(true, text);
}

void ScriptedServices::ExitChoice(std::string choice) {
    // The choice is only queued here; the page's object hears it when the platform next pumps the
    // plug-in.
    if (!plugin().web_view_choice(choice)) fail("no exit page loaded");
}

void ScriptedServices::ExpectToast(std::string text) {
    // The whole list is searched for a case-sensitive part of the text, so a toast from much
    // earlier in the run also satisfies the step. An empty text matches any toast but still fails
    // if there was none.
    for (const std::string& t : plugin().toasts)
        if (t.find(text) != std::string::npos) return;
    fail("no toast contains \"" + text + "\"");
}

TF_REGISTER_STATICS(ScriptedServices) {
    r.op("Fill", &ScriptedServices::Fill);
    r.op("Fail", &ScriptedServices::Fail);
    r.op("AutoFill", &ScriptedServices::AutoFill);
    r.op("Complete", &ScriptedServices::Complete);
    r.op("Skip", &ScriptedServices::Skip);
    r.op("Close", &ScriptedServices::Close);
    r.op("Install", &ScriptedServices::Install);
    r.op("Uninstall", &ScriptedServices::Uninstall);
    r.op("AnswerAlert", &ScriptedServices::AnswerAlert);
    r.op("EnterText", &ScriptedServices::EnterText);
    r.op("ExitChoice", &ScriptedServices::ExitChoice);
    r.op("ExpectToast", &ScriptedServices::ExpectToast);
}
