#pragma once
// Transfer: the network backend behind HttpClient and Downloader.
//
//   TransferOptions   timeouts, body limit, redirect cap, trusted certificates
//   TransferOutcome   how one transfer ended (ok, last status, error text)
//   TransferSink      where a transfer's body goes and how its end is reported
//   Transfer          the backend: checks addresses, starts and fails transfers
//
// Backends: the curl one (backends/curl) runs transfers on a worker thread; the null one
// (backends/null, offline runs) fails every transfer at once with "offline".

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tf {

/// Limits of one transfer. The defaults suit the game's small configuration documents.
struct TransferOptions {
    std::chrono::milliseconds connect_timeout{5000};   ///< to open the connection, TLS included
    std::chrono::milliseconds total_timeout{15000};    ///< for the whole transfer, redirects included
    std::size_t max_body_bytes = std::size_t{4} << 20; ///< a longer body aborts and fails the transfer
    int max_redirects = 5;                             ///< one more fails the transfer
    /// PEM bundle of certificate authorities used in place of the default bundle (a private server,
    /// tests). Empty: the system's. Verification itself is never switched off.
    std::string ca_file;
};

/// How a transfer ended.
struct TransferOutcome {
    bool ok = false;   ///< complete body with a 2xx status
    long status = 0;   ///< last HTTP status seen; 0 when no answer arrived
    std::string error; ///< empty on success
};

/// Receives one transfer's body and its single end, on the backend's thread (the worker thread of
/// a threaded backend, the calling thread of the null one).
class TransferSink {
public:
    virtual ~TransferSink() = default;
    /// Takes the next piece of the body; returning false aborts the transfer with `error` as its
    /// failure text.
    virtual bool write(const std::uint8_t* data, std::size_t size, std::string& error) = 0;
    /// Called exactly once, when the transfer ends for any reason.
    virtual void finish(TransferOutcome outcome) = 0;
};

/// A network backend. Destroying it finishes every transfer still queued or running with the error
/// "cancelled".
class Transfer {
public:
    virtual ~Transfer() = default;
    /// Why `url` may not be fetched, or nullopt when it may.
    virtual std::optional<std::string> check_url(std::string_view url) const = 0;
    /// Starts a GET of `url` (which passed check_url). Returns a canceller that is safe to call from
    /// any thread, any number of times, also after the backend is gone.
    virtual std::function<void()> start(std::string url, const TransferOptions& options,
                                        std::unique_ptr<TransferSink> sink) = 0;
    /// Finishes `sink` with `error` without touching the network.
    virtual void fail(std::unique_ptr<TransferSink> sink, std::string error) = 0;
};

/// Makes a fresh backend; each client owns the one it was given.
using TransferFactory = std::function<std::unique_ptr<Transfer>()>;

} // namespace tf
