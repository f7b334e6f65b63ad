// The real game, played by the autoplay bot, killed with SIGKILL at random moments: after every kill
// the save opens, the player's wealth (coins, plus the price of each gun the coins bought) never
// drops below what was last seen committed, and unlocked levels never go back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_process.hpp"

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace tf::test;

extern char** environ;

namespace {

/// What the store holds, as the game itself reads it back.
struct Progress {
    int coins = 0;
    int wealth = 0; // coins plus the prices of the guns owned
    int forest = 0;
    int desert = 0;
};

/// Gun prices in shop order, from the game's own gun table.
std::vector<int> gun_prices() {
    json guns = json::parse(read_file(fs::path(TF_SOURCE_DIR) / "content" / "guns.json"));
    std::vector<int> prices;
    for (const json& g : guns.at("guns"))
        prices.push_back(g.value("price", 0));
    return prices;
}

int int_pref(const json& prefs, const char* key) {
    auto it = prefs.find(key);
    return it != prefs.end() && it->is_number_integer() ? it->get<int>() : 0;
}

/// Starts the game on the data folder, dumps the state before the first frame, and stops.
Progress read_back(const fs::path& data, const fs::path& scratch, const std::vector<int>& prices) {
    const fs::path dump = scratch / "dump.json";
    fs::remove(dump);
    GameRun r = run_game("--headless --offline --seed 1 --data-dir " + data.string(),
                         "dump " + dump.string() + "\n", "", scratch / "read.log");
    EXPECT_EQ(r.exit_code, 0) << r.output << read_file(scratch / "read.log");
    Progress p;
    if (!fs::is_regular_file(dump)) {
        ADD_FAILURE() << "no dump was written";
        return p;
    }
    json prefs = json::parse(read_file(dump)).at("prefs");
    p.coins = int_pref(prefs, "TotalScoreF");
    p.forest = int_pref(prefs, "Unlocked_LevelsF");
    p.desert = int_pref(prefs, "Unlocked_LevelsG");
    p.wealth = p.coins;
    for (size_t i = 0; i < prices.size(); ++i) {
        auto it = prefs.find("UnlckGuns_Sniper" + std::to_string(i + 1));
        if (it != prefs.end() && *it == "true") p.wealth += prices[i];
    }
    return p;
}

/// The bot playing the campaign on the data folder, killed after `delay` of real time.
void play_and_kill(const fs::path& data, std::chrono::milliseconds delay) {
    const std::string binary = game_binary().string();
    std::vector<std::string> args = {binary, "--headless", "--offline",  "--seed",
                                     "1",    "--autoplay", "--data-dir", data.string()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &io, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&io);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
}

std::vector<fs::path> corrupt_files(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt") != std::string::npos) found.push_back(e.path());
    return found;
}

} // namespace

TEST(CrashSaveTest, KillingTheGameAtRandomMomentsNeverLosesCommittedProgress) {
    ScratchDir scratch("crash-save");
    const fs::path data = scratch.path() / "data";
    const std::vector<int> prices = gun_prices();
    // The kills are spread over 1 to 10 times what a start-up of the game takes on this machine
    // (measured by the first read-back), so they fall anywhere from start-up to the fifth level or
    // so on a fast machine and a slow or sanitized one alike. The draws are seeded: the same
    // schedule every run, relative to the machine's speed.
    const auto started = std::chrono::steady_clock::now();
    Progress seen = read_back(data, scratch.path(), prices);
    const auto unit = std::max(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started),
        std::chrono::milliseconds(20));
    const Progress first = seen;
    std::mt19937 schedule(20261224);
    std::uniform_real_distribution<double> units(1.0, 10.0);
    for (int round = 1; round <= 10; ++round) {
        const auto delay = std::chrono::milliseconds(static_cast<long>(unit.count() * units(schedule)));
        play_and_kill(data, delay);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay.count()) +
                     " ms");
        Progress now = read_back(data, scratch.path(), prices);
        EXPECT_TRUE(corrupt_files(data).empty()) << "the save was found damaged";
        EXPECT_GE(now.wealth, seen.wealth) << "coins " << seen.coins << " -> " << now.coins;
        EXPECT_GE(now.forest, seen.forest);
        EXPECT_GE(now.desert, seen.desert);
        if (::testing::Test::HasFailure()) break;
        seen = now;
    }
    // Otherwise the kills all came before the bot saved anything and the test proved nothing.
    EXPECT_GT(seen.wealth + seen.forest, first.wealth + first.forest) << "no progress was saved in any round";
}
