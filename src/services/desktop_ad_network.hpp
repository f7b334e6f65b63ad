#pragma once
// DesktopAdNetwork: an ad network for desktop runs. Ads "load" after a short delay and show as a
// full-screen in-game panel over everything, holding the game beneath it (time scale 0, the
// application paused) until it closes:
//   interstitial   a close button after interstitial_close_after seconds
//   video          a countdown of video_length seconds, then completed and closed; a skip button
//                  leaves early without the reward
// Times are real time. The settings can make every load fail or keep the network uninitialised.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/object.hpp"
#include "services/ad_network.hpp"

namespace tf {
class GameObject;
class Text;
} // namespace tf

namespace services {

struct DesktopAdSettings {
    std::string name = "Ad network";     ///< shown on the panel
    std::string default_video;           ///< the unit an empty video show asks for
    double initialise_delay = 0.1;       ///< seconds until on_initialised
    double load_delay = 0.5;             ///< seconds until a load fills (or fails)
    double interstitial_close_after = 2; ///< seconds before the close button appears
    double video_length = 5;             ///< seconds of a video
    bool fail_loads = false;             ///< every load fails ("no fill")
    bool initialise = true;              ///< false: initialise() never completes
};

class DesktopAdNetwork : public AdNetwork {
public:
    explicit DesktopAdNetwork(DesktopAdSettings settings) : s_(std::move(settings)) {}
    ~DesktopAdNetwork() override;

    void initialise(const std::string& app_id) override;
    bool initialised() const override { return initialised_; }
    void load(AdFormat format, const std::string& unit) override;
    bool ready(AdFormat format, std::string_view unit) const override;
    bool show(AdFormat format, const std::string& unit) override;
    void set_listener(AdNetworkEvents* listener) override { listener_ = listener; }
    void pump(double real_dt) override;

    bool showing() const { return shown_.has_value(); }
    /// The panel's buttons (and tests): leave the ad on screen.
    void close_clicked();
    void skip_clicked();

private:
    struct Load {
        AdFormat format;
        std::string unit;
        double left;
    };
    struct Shown {
        AdFormat format;
        std::string unit;
        double age = 0;
        bool close_offered = false;
    };
    void open_panel();
    void finish(bool completed);

    DesktopAdSettings s_;
    AdNetworkEvents* listener_ = nullptr;
    std::optional<double> init_left_;
    bool initialised_ = false;
    std::vector<Load> loads_;
    std::vector<std::pair<AdFormat, std::string>> held_;
    std::optional<Shown> shown_;
    std::optional<bool> ending_; // set by a button: completed or not, acted on in pump
    float time_scale_before_ = 1;
    tf::Ref<tf::GameObject> panel_;
    tf::Ref<tf::Text> countdown_;
    tf::Ref<tf::GameObject> close_button_;
};

} // namespace services
