#pragma once
// ZorvexLibHandler: the game's only door to the native plug-in (services::NativePlugin of the
// running platform), one operation per plug-in method. Lives on the persistent bridge object,
// with WebviewHandler beside it.
//
//   Instance           the cached instance, else the first live one (then cached)
//   ShowAlert          one alert at a time: a request made while one is open waits for its
//                      answer; `on_shown` runs when this alert is the one on screen
//   share links        read from the ads manager at the call (empty without it)
//   no platform        every call is dropped and IsGameInstalled answers false

#include <deque>
#include <functional>
#include <string>

#include "engine/scene/component.hpp"
#include "services/native_plugin.hpp"

class ZorvexLibHandler : public tf::Component {
    TF_COMPONENT(ZorvexLibHandler, tf::Component)
public:
    static ZorvexLibHandler* Instance();
    static tf::Ref<ZorvexLibHandler> _instance;

    /// The object name the plug-in answers alerts to.
    static inline const std::string alert_receiver = "AdsManager";

    void awake() override;
    void on_destroy() override;

    void ShowToast(std::string msg);
    void NativeShare(const std::string& gameName, const std::string& description);
    void FBShare(const std::string& message);
    void WhatsAppShare(const std::string& message);
    void TwitterShare(const std::string& message);
    void GPlusShare(const std::string& message);
    bool IsGameInstalled(std::string packageName);
    void ShowLoading(const std::string& title, const std::string& message);
    void DismissLoading();
    void LoadWebview();
    void ShowWebview();
    void HideWebView();
    void ShowGPlus();
    void HideGPlus();
    void ShowAlert(const std::string& title, const std::string& msg, const std::string& yes,
                   const std::string& no, bool needTextField, std::function<void()> on_shown = {});
    void SetLocalNotification(int id, long long timeInMilliSeconds, const std::string& message);
    void CancelNotification(int id);

    /// The plug-in class the calls go to (kept for the logs; the desktop has no class handle).
    std::string nativeFunctionalities = "com.zorvex.nativefunctionalities.MainActivity";
    bool alert_open() const { return alert_open_; }
    int alerts_waiting() const { return static_cast<int>(waiting_.size()); }

    /// An answer of the plug-in was delivered: an alert's answer lets the next one show.
    void answered(const services::NativeAnswer& a);

private:
    struct AlertRequest {
        std::string title, msg, yes, no;
        bool text_field = false;
        std::function<void()> on_shown;
    };
    void open_alert(AlertRequest r);
    bool alert_open_ = false;
    std::deque<AlertRequest> waiting_;
};
