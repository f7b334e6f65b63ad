/*
 * Turns a GET into a shared HttpRequest that a worker fills and other threads poll. get() makes
 * the request, has the channel vet the address and starts the transfer with a Sink, which gathers
 * the body privately until finish() hands it over through complete(). done_ orders the threads:
 * the result fields are written before it is set and read only after it is seen.
 */
#include "engine/net/http.hpp"

#include <utility>

namespace tf {
namespace {

// Returned by reference while a request is unfinished, so callers do not touch strings the worker
// may be writing. Such a reference stays empty; ask again after done().
const std::string empty_text;
const std::vector<std::uint8_t> empty_bytes;

} // namespace

// Collects the body on the worker thread and publishes it into the request at the end.
struct HttpRequest::Sink final : TransferSink {
    explicit Sink(std::shared_ptr<HttpRequest> r) : request(std::move(r)) {}
    ~Sink() override {
        // A sink dropped without an end would leave its request waiting forever.
        if (!finished) request->complete(false, 0, "cancelled", {});
    }

    bool write(const std::uint8_t* data, std::size_t size, std::string&) override {
        body.insert(body.end(), data, data + size);
        return true;
    }
    void finish(TransferOutcome outcome) override {
        finished = true;
        if (!outcome.ok) body.clear();
        request->complete(outcome.ok, outcome.status, std::move(outcome.error), std::move(body));
    }

    std::shared_ptr<HttpRequest> request;
    std::vector<std::uint8_t> body;
    bool finished = false;
};

const std::string& HttpRequest::error() const {
    return done() ? error_ : empty_text;
}
const std::string& HttpRequest::text() const {
    return done() ? text_ : empty_text;
}
const std::vector<std::uint8_t>& HttpRequest::bytes() const {
    return done() ? bytes_ : empty_bytes;
}

void HttpRequest::cancel() {
    if (!done() && cancel_) cancel_();
}

void HttpRequest::complete(bool ok, long status, std::string error, std::vector<std::uint8_t> body) {
    ok_ = ok;
    status_ = status;
    error_ = std::move(error);
    // Has to come before body is moved away on the next line.
    text_.assign(body.begin(), body.end());
    bytes_ = std::move(body);
    done_.store(true, std::memory_order_release); // last: readers see every field above
}

HttpClient::HttpClient(std::unique_ptr<Transfer> transfer)
    : channel_(std::move(transfer), TransferOptions{}) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpRequest> HttpClient::get(std::string url) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(url));
    if (auto problem = channel_.refusal(url)) {
        request->complete(false, 0, std::move(*problem), {});
        return request;
    }
    // complete() leaves cancel_ alone, so the transfer may already be ending on the worker while
    // this assignment runs.
    request->cancel_ = channel_.start(std::move(url), std::make_unique<HttpRequest::Sink>(request));
    return request;
}

} // namespace tf
