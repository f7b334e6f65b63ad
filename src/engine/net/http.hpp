#pragma once
// HTTP GET as request objects that finish on a worker thread.
//
//   TransferOptions  timeouts, body limit, redirect cap, trusted certificates (shared with Downloader)
//   HttpRequest      one GET; done() flips once the result is written, then ok/status/error/text/bytes
//   HttpClient       starts requests on its own worker thread; offline switch
//
// Every transfer obeys the same rules: only http:// and https:// addresses (redirects too, at most
// TransferOptions::max_redirects of them); TLS peer certificate and host name verified; user agent
// "Tuskfallow/1.0"; a non-2xx answer is a failure ("HTTP 404"). A refused address never reaches the
// network and fails at once.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tf {

namespace curl_backend {
class TransferWorker;
}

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

/// The shared state of one GET. Read the results only once done() is true; before that they are
/// empty (ok() false, status() 0).
class HttpRequest {
public:
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    /// True once the request has finished, successfully or not. Safe from any thread.
    bool done() const { return done_.load(std::memory_order_acquire); }
    /// True when the answer arrived complete with a 2xx status.
    bool ok() const { return done() && ok_; }
    /// The last HTTP status seen (after redirects); 0 when no answer arrived.
    long status() const { return done() ? status_ : 0; }
    /// Why the request failed ("HTTP 404", "Timeout was reached", "offline", "cancelled", ...);
    /// empty on success.
    const std::string& error() const;
    /// The body as text (bytes as received, normally UTF-8); empty on failure.
    const std::string& text() const;
    /// The same body as bytes; empty on failure.
    const std::vector<std::uint8_t>& bytes() const;
    /// The address asked for.
    const std::string& url() const { return url_; }

    /// Stops the transfer; the request then finishes with the error "cancelled". No effect once done.
    void cancel();

    /// Blocks until done() or the timeout; returns done(). For tests and tools, never the game loop.
    bool wait_for_test(std::chrono::milliseconds timeout) const;

private:
    friend class HttpClient;
    struct Sink;

    explicit HttpRequest(std::string url) : url_(std::move(url)) {}
    void complete(bool ok, long status, std::string error, std::vector<std::uint8_t> body);

    std::string url_;
    std::atomic<bool> done_{false};
    bool ok_ = false;
    long status_ = 0;
    std::string error_;
    std::string text_;
    std::vector<std::uint8_t> bytes_;
    std::function<void()> cancel_; // set before get() returns; safe to call after the client is gone
};

/// Starts GET requests. Owns one worker thread that runs every transfer; destroying the client
/// cancels what is still running (those requests finish with "cancelled") and joins the thread.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a GET of `url`. Never blocks; a refused address or the offline switch gives a request
    /// that is already done with the reason in error().
    std::shared_ptr<HttpRequest> get(std::string url);

    /// When on, every new request fails at once with "offline" (running ones go on).
    void set_offline(bool offline) { offline_.store(offline); }
    bool offline() const { return offline_.load(); }

    /// Options for requests started from now on.
    void set_options(const TransferOptions& options);
    TransferOptions options() const;

private:
    std::unique_ptr<curl_backend::TransferWorker> worker_;
    std::atomic<bool> offline_{false};
    mutable std::mutex options_mutex_;
    TransferOptions options_;
};

} // namespace tf
