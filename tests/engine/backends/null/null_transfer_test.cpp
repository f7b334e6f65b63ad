// The offline network: every request and download fails at once with "offline", nothing waits.
#include "engine/backends/null/null_transfer.hpp"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/net/download.hpp"
#include "engine/net/http.hpp"
#include "support/engine_fixture.hpp"

namespace tf {
namespace {

TEST(NullTransfer, EveryRequestIsDoneAtOnceWithOffline) {
    HttpClient client{std::make_unique<NullTransfer>()};
    EXPECT_FALSE(client.offline()); // the backend is offline, the switch is not
    for (const char* url : {"https://example.org/config.xml", "http://127.0.0.1:1/x"}) {
        auto request = client.get(url);
        ASSERT_TRUE(request->done()) << url;
        EXPECT_FALSE(request->ok());
        EXPECT_EQ(request->status(), 0);
        EXPECT_EQ(request->error(), "offline");
        EXPECT_TRUE(request->text().empty());
    }
}

TEST(NullTransfer, ARefusedAddressStillSaysOffline) {
    // The null backend accepts every address, so an offline run reports one reason throughout.
    HttpClient client{std::make_unique<NullTransfer>()};
    EXPECT_EQ(client.get("ftp://example.org/x")->error(), "offline");
}

TEST(NullTransfer, ADownloadCompletesInsideTheCallAndLeavesNoFile) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("tf-null-transfer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    Downloader downloader{std::make_unique<NullTransfer>()};
    int calls = 0;
    bool failed = false;
    std::string message;
    downloader.download("https://example.org/pic.jpg", dir / "pic.jpg", [&](bool error, std::string m) {
        ++calls;
        failed = error;
        message = std::move(m);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(failed);
    EXPECT_EQ(message, "offline");
    EXPECT_TRUE(std::filesystem::is_empty(dir)); // no temporary left behind
    std::filesystem::remove_all(dir);
}

TEST(TransferChannel, TheOfflineSwitchAndOptionsAreSharedByBothClients) {
    // The same rules for HttpClient and Downloader: the switch refuses before the backend runs,
    // and each keeps its own default body limit.
    HttpClient client{std::make_unique<NullTransfer>()};
    Downloader downloader{std::make_unique<NullTransfer>()};
    EXPECT_EQ(client.options().max_body_bytes, std::size_t{4} << 20);
    EXPECT_EQ(downloader.options().max_body_bytes, std::size_t{16} << 20);

    TransferOptions small;
    small.max_body_bytes = 10;
    client.set_options(small);
    EXPECT_EQ(client.options().max_body_bytes, 10u);
    EXPECT_EQ(downloader.options().max_body_bytes, std::size_t{16} << 20);

    client.set_offline(true);
    EXPECT_TRUE(client.offline());
    EXPECT_FALSE(downloader.offline());
}

using EngineTransferTest = test::EngineTest;

TEST_F(EngineTransferTest, TheHeadlessTestEngineHandsOutOfflineBackends) {
    HttpClient client{engine->make_transfer()};
    EXPECT_EQ(client.get("https://example.org/")->error(), "offline");
}

} // namespace
} // namespace tf
