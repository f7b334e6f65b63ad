#pragma once
// libcurl behind the net layer: one background thread drives a curl multi handle.
//
//   check_url        which addresses may be fetched at all
//   TransferSink     where a transfer's body goes and how its end is reported (worker thread)
//   TransferWorker   the thread; start / fail / cancel transfers
//   describe_size    "4 MiB" style text used in the body-limit error
//
// This header stays free of curl includes; only curl_transfer.cpp sees libcurl.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/http.hpp"

namespace tf::curl_backend {

/// How a transfer ended.
struct TransferOutcome {
    bool ok = false;   ///< complete body with a 2xx status
    long status = 0;   ///< last HTTP status seen; 0 when no answer arrived
    std::string error; ///< empty on success
};

/// Receives one transfer's body and its single end. Every call comes from the worker thread.
class TransferSink {
public:
    virtual ~TransferSink() = default;
    /// Takes the next piece of the body; returning false aborts the transfer with `error` as its
    /// failure text.
    virtual bool write(const std::uint8_t* data, std::size_t size, std::string& error) = 0;
    /// Called exactly once, when the transfer ends for any reason.
    virtual void finish(TransferOutcome outcome) = 0;
};

/// Why `url` may not be fetched, or nullopt when it may: a well-formed http:// or https:// address
/// with a host.
std::optional<std::string> check_url(std::string_view url);

/// "4 MiB", "512 KiB" or "1000 bytes".
std::string describe_size(std::size_t bytes);

/// One thread running transfers with a curl multi handle. Destruction finishes every transfer still
/// queued or running with the error "cancelled" (on the worker thread) and joins.
class TransferWorker {
public:
    TransferWorker();
    ~TransferWorker();
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    /// Queues a GET of `url` (which must have passed check_url). Returns a canceller that is safe
    /// to call from any thread, any number of times, also after the worker is gone.
    std::function<void()> start(std::string url, const TransferOptions& options,
                                std::unique_ptr<TransferSink> sink);
    /// Finishes `sink` with `error` on the worker thread, without touching the network.
    void fail(std::unique_ptr<TransferSink> sink, std::string error);

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

} // namespace tf::curl_backend
