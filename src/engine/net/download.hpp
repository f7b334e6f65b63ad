#pragma once
// Asynchronous download of one address into a file.
//
//   Downloader::download   GET into "<dest>.part-<random>" next to dest, renamed onto dest on success
//   Downloader::Completion (error, message), called once per download ON THE WORKER THREAD
//
// The same address rules, timeouts and redirect cap as HttpClient; the body limit defaults to 16 MiB.
// On any failure the temporary file is removed and dest is left as it was. The destination path is
// used as given: callers that build it from outside data must validate it first.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/http.hpp"

namespace tf {

/// Downloads files through the transfer backend it owns. Destroying it cancels what is still
/// running (those downloads complete with "cancelled", temporaries removed).
class Downloader {
public:
    /// `error` is false on success (then `message` is empty); otherwise `message` says why.
    /// Runs on the backend's worker thread (the null backend: inside download()): keep it short and
    /// thread-safe (set a flag, hand the result over).
    using Completion = std::function<void(bool error, std::string message)>;

    /// `transfer` must not be null (the engine's transfer factory makes one).
    explicit Downloader(std::unique_ptr<Transfer> transfer);
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    /// Starts downloading `url` into `dest`. Never blocks on the network; even a refused address or
    /// the offline switch reports through `on_complete` on the worker thread.
    void download(std::string url, std::filesystem::path dest, Completion on_complete);

    /// When on, every new download fails with "offline" (running ones go on).
    void set_offline(bool offline) { channel_.set_offline(offline); }
    bool offline() const { return channel_.offline(); }

    /// Options for downloads started from now on (body limit 16 MiB unless changed).
    void set_options(const TransferOptions& options) { channel_.set_options(options); }
    TransferOptions options() const { return channel_.options(); }

private:
    TransferChannel channel_;
};

} // namespace tf
