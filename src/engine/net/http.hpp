#pragma once
// HTTP GET as request objects that finish on a worker thread.
//
//   HttpRequest      one GET; done() flips once the result is written, then ok/status/error/text/bytes
//   HttpClient       starts requests through the transfer backend it owns; offline switch, options
//
// Every transfer obeys the same rules: only http:// and https:// addresses (redirects too, at most
// TransferOptions::max_redirects of them); TLS peer certificate and host name verified; user agent
// "Tuskfallow/1.0"; a non-2xx answer is a failure ("HTTP 404"). A refused address never reaches the
// network and fails at once.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/transfer_channel.hpp"

namespace tf {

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

/// Starts GET requests. Owns its transfer backend; destroying the client cancels what is still
/// running (those requests finish with "cancelled").
class HttpClient {
public:
    /// `transfer` must not be null (the engine's transfer factory makes one).
    explicit HttpClient(std::unique_ptr<Transfer> transfer);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a GET of `url`. Never blocks; a refused address or the offline switch gives a request
    /// that is already done with the reason in error().
    std::shared_ptr<HttpRequest> get(std::string url);

    /// When on, every new request fails at once with "offline" (running ones go on).
    void set_offline(bool offline) { channel_.set_offline(offline); }
    bool offline() const { return channel_.offline(); }

    /// Options for requests started from now on.
    void set_options(const TransferOptions& options) { channel_.set_options(options); }
    TransferOptions options() const { return channel_.options(); }

private:
    TransferChannel channel_;
};

} // namespace tf
