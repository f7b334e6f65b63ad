// The services through the real executable with the scripted networks and plug-in: a start-up
// against a loopback configuration server shows the menu ad, the promoted game's install pays its
// bonus at the next resume, and the menu is reached; offline the menu is reached with the local
// values.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <httplib.h>

#include "support/game_process.hpp"

using namespace tf::test;

namespace {

// An 8 x 5 picture; the cache names it .jpg, the decoder goes by its content.
const unsigned char kPicture[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x05, 0x08, 0x06, 0x00, 0x00, 0x00, 0x78,
    0x91, 0xad, 0x55, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x38,
    0x51, 0xa1, 0xf1, 0x1f, 0x1f, 0x66, 0x18, 0x04, 0x0a, 0x00, 0xf3, 0x7f, 0x60, 0x19, 0x9d,
    0x9e, 0x0b, 0x7b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The delay of 45 differs from the 30 that the offline test expects, so the field tells whether
// this document was applied.
const std::string kGame = R"(<gameconfigs><gdetails st="4_134" lcaddelay="1" lfaddelay="1" adtoaddelay="45" />
<adpref topVideo="0" /></gameconfigs>)";

// The root ends in a slash, so the picture addresses come out as /ad.jpg and a folder /more/,
// matching the paths the server answers. The ampersand in the market link is escaped because the
// link sits in an XML attribute.
std::string base_document(int port) {
    const std::string root = "http://127.0.0.1:" + std::to_string(port) + "/";
    return "<gameconfigs><MainMoreGames linkto=\"com.maker.all\" />"
           "<moregamepngs FolderLocation=\"" +
           root +
           "more/\" /><moregame packageID=\"com.maker.beta\" downloadcoins=\"750\" />"
           "<mg exitport=\"\" exitland=\"\" />"
           "<mpad img2=\"" +
           root +
           "ad.jpg\" version=\"3\" linkto=\"market://details?id=com.maker.alpha&amp;referrer=menu\" />"
           "<menuad noneed=\"com.maker.gamma\" /></gameconfigs>";
}

class DevelopmentServer {
public:
    DevelopmentServer() {
        // Built with an explicit length because the bytes contain zeros, which would end a C
        // string early. The handlers below capture it by value, since this local is gone once the
        // constructor returns.
        const std::string picture(reinterpret_cast<const char*>(kPicture), sizeof kPicture);
        server_.Get("/game.xml", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kGame, "text/xml");
        });
        // Captures this and reads the port on each request, because the port is not known until
        // the bind below.
        server_.Get("/base.xml", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(base_document(port_), "text/xml");
        });
        for (const char* path : {"/ad.jpg", "/more/beta.jpg"})
            server_.Get(path, [picture](const httplib::Request&, httplib::Response& res) {
                res.set_content(picture, "image/png");
            });
        // Binding comes before the thread starts, so the port is already set when url() is called
        // or a handler runs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~DevelopmentServer() {
        // stop() makes the listening call return; without it the join would wait for ever.
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

GameRun run(const std::string& args, const std::string& script) {
    ScratchDir data("services-scenario");
    return run_game("--headless --dt 0.01 --services scripted --data-dir " + data.path().string() + " " +
                        args,
                    script, "no_proxy=127.0.0.1 NO_PROXY=127.0.0.1");
}

TEST(ServicesScenario, MenuAdThenAPromotedInstallPaysAfterAResume) {
    DevelopmentServer server;
    // The order of steps shows when the bonus is paid. The score is set to 100, the promoted
    // package is installed and the game paused, and the score is still 100; only after the resume
    // does it become 100 + 750 = 850. The 750 comes from downloadcoins in the base document, so a
    // change there also alters the button text, the score and the toast.
    const std::string script = R"(until field AdsManager.isMenuAdShown == true within 600
expect active MenuAd/MenuAdPanel true
click MenuAdHandler.Close
until scene Menu within 600
expect field AdsManager.adtoAdDelay 45
until field AdsManager.hasMoreGamesPopupTexture == true within 600
expect active MoreGames/MoreGameButton true
expect text MoreGames/MoreGameButton/Text Download & get 750 Coins
set pref TotalScoreF int 100
call MoreGamesPopupHandler.OpenGame
expect log opened https://play.google.com/store/apps/details?id=com.maker.beta
call ScriptedServices.Install com.maker.beta
pause
frames 2
expect pref TotalScoreF 100
resume
frames 2
expect pref TotalScoreF 850
call ScriptedServices.ExpectToast You have earned 750 coins
expect active MoreGames/MoreGameButton false
)";
    GameRun r = run(
        "--config-url " + server.url("/game.xml") + " --base-config-url " + server.url("/base.xml"), script);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    // The step count is looked for anywhere in the output, so other lines may follow it.
    EXPECT_NE(r.output.find("script: 20 steps passed"), std::string::npos) << r.output;
}

TEST(ServicesScenario, OfflineStartUpReachesTheMenuWithTheLocalValues) {
    // The server is up and its addresses are passed even though the run is offline, so a delay of
    // 30 rather than 45 shows that the served values were not used.
    DevelopmentServer server;
    const std::string script = R"(until scene Menu within 600
expect field AdsManager.adtoAdDelay 30
expect field AdsManager.isMenuAdShown false
expect active MoreGames/MoreGameButton false
)";
    GameRun r = run("--offline --config-url " + server.url("/game.xml") + " --base-config-url " +
                        server.url("/base.xml"),
                    script);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("script: 4 steps passed"), std::string::npos) << r.output;
}

} // namespace
