/*
 * Downloads files from a loopback server into a temporary folder and checks what ends up on disk,
 * what is reported and on which thread. A test passes a callback that records the result under a
 * lock, waits for it, then inspects the folder. In the failure cases the folder must hold no new
 * or partial file, and a file that was already there must keep its content. The server, the folder
 * and the downloader belong to the fixture, so each test starts with an empty folder and its own
 * hit counts.
 */
#include "engine/net/download.hpp"

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "engine/backends/curl/curl_transfer.hpp"
#include "engine/backends/curl/loopback_server.hpp"

namespace tf {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// What one completion reported, and on which thread.
class Completion {
public:
    // The returned function holds a plain pointer to this object, so the object must stay alive
    // until the download has completed.
    Downloader::Completion callback() {
        return [this](bool error, std::string message) {
            std::lock_guard lock(mutex_);
            error_ = error;
            message_ = std::move(message);
            thread_ = std::this_thread::get_id();
            // The count is raised last and under the same lock as the other fields, so a waiter
            // that sees it above zero also sees the error, message and thread of that call.
            ++calls_;
            cv_.notify_all();
        };
    }
    /// Waits for the completion (hang guard only) and returns whether it came.
    bool wait() {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping, so a completion that came before wait() was
        // called is not missed. On a timeout the result is false, and callers assert on it.
        return cv_.wait_for(lock, 10s, [this] { return calls_ > 0; });
    }
    // The getters lock too, because the fields are written on another thread.
    bool error() {
        std::lock_guard lock(mutex_);
        return error_;
    }
    std::string message() {
        std::lock_guard lock(mutex_);
        return message_;
    }
    std::thread::id thread() {
        std::lock_guard lock(mutex_);
        return thread_;
    }
    // Lets tests check that a download completes exactly once, and whether it has completed at all
    // without waiting.
    int calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool error_ = false;
    std::string message_;
    std::thread::id thread_;
    int calls_ = 0;
};

std::vector<std::uint8_t> read_file(const fs::path& path) {
    // Binary mode keeps the bytes as they are on every platform. A file that cannot be opened
    // gives an empty result and no error, so a comparison with expected content fails by itself.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& text) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before a download starts. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

class DownloaderTest : public ::testing::Test {
protected:
    DownloaderTest() {
        test::bypass_proxies_for_loopback();
        // The random number keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("tf_download_test_" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
    }
    ~DownloaderTest() override {
        // With an error code remove_all does not throw for a file system error, which would end
        // the process if it left a destructor.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    /// Everything in the folder apart from `keep`.
    std::vector<std::string> other_files(const fs::path& keep = {}) {
        // Looks at the top level only and lists folders as well. The default `keep` is an empty
        // path that equals no entry, so everything is listed.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path() != keep) names.push_back(entry.path().filename().string());
        return names;
    }

    // Members are destroyed in reverse order, so the downloader goes first and its transfers end
    // while the server still exists.
    test::LoopbackServer server;
    fs::path folder;
    Downloader downloader{make_curl_transfer()};
};

TEST_F(DownloaderTest, WritesTheBodyToDestOnAWorkerThread) {
    const fs::path dest = folder / "alpha.jpg";
    // An old file is put in place first, so the test covers replacing and not just creating.
    write_file(dest, "an older picture");
    Completion done;
    downloader.download(server.url("/binary"), dest, done.callback());
    ASSERT_TRUE(done.wait());
    EXPECT_FALSE(done.error()) << done.message();
    EXPECT_EQ(done.message(), "");
    EXPECT_NE(done.thread(), std::this_thread::get_id());
    EXPECT_EQ(read_file(dest), test::binary_body());
    // Nothing may remain beside the finished file, such as a partial copy under another name.
    EXPECT_TRUE(other_files(dest).empty());
    EXPECT_EQ(done.calls(), 1);
}

TEST_F(DownloaderTest, FailuresLeaveNoFileAndKeepAnExistingDest) {
    test::RefusingPort refusing;
    TransferOptions options = downloader.options();
    // Small enough that both oversized cases pass it with little data.
    options.max_body_bytes = 1000;
    downloader.set_options(options);

    struct Case {
        std::string name;
        std::string url;
        std::string message; // exact, when we own the text
    };
    // The first oversized case is one byte over and announces its length. The second is chunked
    // and carries no length, so the excess can only be noticed while the body arrives. An empty
    // message stands for text that is not compared word for word.
    const Case cases[] = {
        {"not found", server.url("/missing"), "HTTP 404"},
        {"oversized with length", server.url("/big?n=1001&chunked=0"), "body exceeds 1000 bytes"},
        {"oversized chunked", server.url("/big?n=5000&chunked=1"), "body exceeds 1000 bytes"},
        {"refused", refusing.url("/binary"), ""},
        {"other scheme", "file:///etc/hostname", ""},
        {"redirect loop", server.url("/loop"), ""},
    };
    // Every failure runs twice: once to see that no file appears, once to see that an existing one
    // survives.
    for (bool dest_exists : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (dest_exists ? " (dest exists)" : ""));
            const fs::path dest = folder / "beta.jpg";
            if (dest_exists) write_file(dest, "keep me");
            Completion done;
            downloader.download(c.url, dest, done.callback());
            ASSERT_TRUE(done.wait());
            EXPECT_TRUE(done.error());
            EXPECT_FALSE(done.message().empty());
            if (!c.message.empty()) {
                EXPECT_EQ(done.message(), c.message);
            }
            EXPECT_NE(done.thread(), std::this_thread::get_id());
            if (dest_exists) {
                const std::string expected = "keep me";
                EXPECT_EQ(read_file(dest), std::vector<std::uint8_t>(expected.begin(), expected.end()));
                // Removed so that the folder must be completely empty at the end of the case, and
                // so that the next case starts without a leftover.
                fs::remove(dest);
            } else {
                EXPECT_FALSE(fs::exists(dest));
            }
            // With the destination gone, whatever is still listed was left behind by the failed
            // download.
            EXPECT_TRUE(other_files().empty());
        }
    }
}

TEST_F(DownloaderTest, OfflineReportsOnTheWorkerThreadWithoutANetworkRequest) {
    downloader.set_offline(true);
    Completion done;
    // Even though nothing is sent, the result comes through the callback on another thread, so
    // callers meet the same threading whether online or not.
    downloader.download(server.url("/binary"), folder / "gamma.jpg", done.callback());
    ASSERT_TRUE(done.wait());
    EXPECT_TRUE(done.error());
    EXPECT_EQ(done.message(), "offline");
    EXPECT_NE(done.thread(), std::this_thread::get_id());
    // Counts requests to every path, so zero means the server was not asked for anything.
    EXPECT_EQ(server.total_hits(), 0);
    EXPECT_TRUE(other_files().empty());
}

TEST_F(DownloaderTest, MissingFolderFailsWithoutCreatingIt) {
    Completion done;
    downloader.download(server.url("/binary"), folder / "absent" / "delta.jpg", done.callback());
    ASSERT_TRUE(done.wait());
    EXPECT_TRUE(done.error());
    EXPECT_FALSE(done.message().empty());
    // Would list "absent" if the downloader had created the folder.
    EXPECT_TRUE(other_files().empty());
}

TEST_F(DownloaderTest, DestroyingTheDownloaderCancelsAndCleansUp) {
    // Declared outside the inner block so that it outlives the downloader, whose destructor still
    // calls into it.
    Completion done;
    {
        Downloader short_lived(make_curl_transfer());
        short_lived.download(server.url("/slow"), folder / "epsilon.jpg", done.callback());
        // Waits until the server has seen the request; otherwise the downloader could be destroyed
        // before the transfer had started, and a different case would be tested.
        while (server.hits("/slow") == 0)
            std::this_thread::sleep_for(1ms);
    }
    // No wait() here on purpose: the destructor must have delivered the completion before it
    // returned.
    ASSERT_EQ(done.calls(), 1);
    EXPECT_TRUE(done.error());
    EXPECT_EQ(done.message(), "cancelled");
    EXPECT_TRUE(other_files().empty());
}

} // namespace
} // namespace tf
