/*
 * Streams a GET into a temporary file beside its destination and renames it into place once the
 * transfer has succeeded. download() settles refusals first, then creates the temporary, and only
 * then hands a FileSink to the channel. The backend feeds write() and ends with finish(), where
 * the file is closed, then moved or removed, before the completion runs. Refusals take the same
 * route through a FailedSink, so the caller learns of them through the completion too.
 */
#include "engine/net/download.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#include "engine/core/log.hpp"

namespace tf {
namespace {

constexpr std::size_t default_download_limit = std::size_t{16} << 20;

TransferOptions download_defaults() {
    TransferOptions o;
    o.max_body_bytes = default_download_limit;
    return o;
}

// Sixteen hex digits plus the terminating NUL fill text exactly. The engine is per thread, so
// concurrent calls need no lock.
std::string random_suffix() {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(engine()));
    return text;
}

std::string io_error(const char* what, const std::filesystem::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

// Writes the body into the temporary file, then renames it onto dest or removes it.
class FileSink final : public TransferSink {
public:
    FileSink(std::filesystem::path dest, std::filesystem::path temp, std::FILE* file,
             Downloader::Completion done)
        : dest_(std::move(dest)), temp_(std::move(temp)), file_(file), done_(std::move(done)) {}

    ~FileSink() override {
        if (file_) discard(); // dropped without an end: leave nothing behind
    }

    bool write(const std::uint8_t* data, std::size_t size, std::string& error) override {
        if (std::fwrite(data, 1, size, file_) == size) return true;
        error = io_error("could not write", temp_, errno);
        return false;
    }

    // Success takes an ok outcome, an fclose without error and a working rename; the first to fail
    // sets the message. file_ is emptied before fclose, so discard() cannot close it twice and the
    // destructor leaves a finished download alone. done_ runs last, when the files are settled.
    void finish(TransferOutcome outcome) override {
        std::string message = std::move(outcome.error);
        bool failed = !outcome.ok;
        if (!failed) {
            std::FILE* file = std::exchange(file_, nullptr);
            // Buffered bytes may reach the disk only here, so a full disk can show up now although
            // each write succeeded.
            if (std::fclose(file) != 0) {
                failed = true;
                message = io_error("could not write", temp_, errno);
            } else {
                std::error_code ec;
                std::filesystem::rename(temp_, dest_, ec);
                if (ec) {
                    failed = true;
                    message = "could not move the download onto " + dest_.string() + ": " + ec.message();
                }
            }
        }
        if (failed) discard();
        if (done_) done_(failed, std::move(message));
    }

private:
    void discard() {
        if (file_) std::fclose(std::exchange(file_, nullptr));
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
    }

    std::filesystem::path dest_;
    std::filesystem::path temp_;
    std::FILE* file_;
    Downloader::Completion done_;
};

// Only carries the completion of a download that never started.
class FailedSink final : public TransferSink {
public:
    explicit FailedSink(Downloader::Completion done) : done_(std::move(done)) {}
    bool write(const std::uint8_t*, std::size_t, std::string&) override { return false; }
    void finish(TransferOutcome outcome) override {
        if (done_) done_(true, std::move(outcome.error));
    }

private:
    Downloader::Completion done_;
};

} // namespace

Downloader::Downloader(std::unique_ptr<Transfer> transfer)
    : channel_(std::move(transfer), download_defaults()) {}

Downloader::~Downloader() = default;

void Downloader::download(std::string url, std::filesystem::path dest, Completion on_complete) {
    // Moves on_complete away, so it can be used once per call; that is why each use returns at
    // once.
    auto refuse = [&](std::string why) {
        channel_.fail(std::make_unique<FailedSink>(std::move(on_complete)), std::move(why));
    };
    if (auto problem = channel_.refusal(url)) return refuse(std::move(*problem));
    if (dest.empty() || !dest.has_filename()) return refuse("download destination has no file name");

    // Exclusive create ("x") so a clash with another download's temporary is never shared.
    std::filesystem::path temp;
    std::FILE* file = nullptr;
    int err = 0;
    for (int attempt = 0; attempt < 4 && !file; ++attempt) {
        // Staying in dest's directory keeps the rename within one file system: maps/a.bin becomes
        // maps/a.bin.part- plus the digits.
        temp = dest;
        temp += ".part-" + random_suffix();
        file = std::fopen(temp.c_str(), "wbx");
        // Saved at once, since later calls may overwrite errno. Only a name clash earns another
        // try, up to four in all.
        err = errno;
        if (!file && err != EEXIST) break;
    }
    if (!file) return refuse(io_error("could not create", temp, err));

    channel_.start(std::move(url), std::make_unique<FileSink>(std::move(dest), std::move(temp), file,
                                                              std::move(on_complete)));
}

} // namespace tf
