// Start-up of the real game against a loopback configuration server that answers well, not at all,
// too slowly, with garbage, cut short or too much: the menu is reached every time, with the
// downloaded values only when they arrived whole.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <httplib.h>

#include "support/game_process.hpp"

using namespace tf::test;

namespace {

const std::string kGame = R"(<gameconfigs><gdetails st="4_134" lcaddelay="1" lfaddelay="1" adtoaddelay="45" />
<share urlFB="https://fb.example/g" urlICON="https://x.example/i.png" /><adpref topVideo="1" /></gameconfigs>)";
const std::string kBase = R"(<gameconfigs><MainMoreGames linkto="com.maker.all" />
<moregamepngs FolderLocation="http://127.0.0.1:9/" /><mg exitport="" exitland="" /></gameconfigs>)";

class ConfigServer {
public:
    explicit ConfigServer(std::string mode) : mode_(std::move(mode)) {
        auto answer = [this](const std::string& doc) {
            return [this, doc](const httplib::Request&, httplib::Response& res) {
                std::string body = doc;
                if (mode_ == "slow") std::this_thread::sleep_for(std::chrono::seconds(7));
                if (mode_ == "garbage") body = "<html><body>502 Bad Gateway";
                if (mode_ == "truncated") body = doc.substr(0, doc.size() / 2);
                if (mode_ == "oversized") body = "<gameconfigs>" + std::string(std::size_t{8} << 20, ' ');
                res.set_content(body, "text/xml");
            };
        };
        server_.Get("/game.xml", answer(kGame));
        server_.Get("/base.xml", answer(kBase));
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~ConfigServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::string mode_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// A small step, so that the frames of the script's limit outlast the 5 s of real time the game
// gives its configuration fetch.
GameRun start_up(const std::string& urls, const std::string& delay) {
    ScratchDir data("config-startup");
    const std::string script = "until scene Menu within 86400\nexpect field AdsManager.adtoAdDelay " + delay +
                               "\nexpect field AdsManager.nextSceneName Menu\n";
    return run_game("--headless --dt 0.001 --data-dir " + data.path().string() + " " + urls, script,
                    "no_proxy=127.0.0.1 NO_PROXY=127.0.0.1");
}

TEST(ConfigStartup, MenuIsReachedWhateverTheServerDoes) {
    // 45 comes only from the served document, 30 from the local copy.
    const std::pair<const char*, const char*> cases[] = {
        {"up", "45"}, {"slow", "30"}, {"garbage", "30"}, {"truncated", "30"}, {"oversized", "30"},
    };
    for (auto [mode, delay] : cases) {
        ConfigServer server(mode);
        GameRun run = start_up("--config-url " + server.url("/game.xml") + " --base-config-url " +
                                   server.url("/base.xml"),
                               delay);
        EXPECT_EQ(run.exit_code, 0) << mode << "\n" << run.output;
    }
}

TEST(ConfigStartup, ServerDownOrOfflineUsesTheLocalCopies) {
    const std::string down =
        "--config-url http://127.0.0.1:9/game.xml --base-config-url http://127.0.0.1:9/b.xml";
    GameRun refused = start_up(down, "30");
    EXPECT_EQ(refused.exit_code, 0) << refused.output;
    GameRun offline = start_up(down + " --offline", "30");
    EXPECT_EQ(offline.exit_code, 0) << offline.output;
}

} // namespace
