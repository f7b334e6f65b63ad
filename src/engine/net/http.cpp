#include "engine/net/http.hpp"

#include <thread>
#include <utility>

#include "engine/backends/curl/curl_transfer.hpp"

namespace tf {
namespace {

const std::string empty_text;
const std::vector<std::uint8_t> empty_bytes;

} // namespace

// Collects the body on the worker thread and publishes it into the request at the end.
struct HttpRequest::Sink final : curl_backend::TransferSink {
    explicit Sink(std::shared_ptr<HttpRequest> r) : request(std::move(r)) {}
    ~Sink() override {
        // A sink dropped without an end would leave its request waiting forever.
        if (!finished) request->complete(false, 0, "cancelled", {});
    }

    bool write(const std::uint8_t* data, std::size_t size, std::string&) override {
        body.insert(body.end(), data, data + size);
        return true;
    }
    void finish(curl_backend::TransferOutcome outcome) override {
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

bool HttpRequest::wait_for_test(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

void HttpRequest::complete(bool ok, long status, std::string error, std::vector<std::uint8_t> body) {
    ok_ = ok;
    status_ = status;
    error_ = std::move(error);
    text_.assign(body.begin(), body.end());
    bytes_ = std::move(body);
    done_.store(true, std::memory_order_release); // last: readers see every field above
}

HttpClient::HttpClient() : worker_(std::make_unique<curl_backend::TransferWorker>()) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpRequest> HttpClient::get(std::string url) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(url));
    if (offline()) {
        request->complete(false, 0, "offline", {});
        return request;
    }
    if (auto problem = curl_backend::check_url(url)) {
        request->complete(false, 0, std::move(*problem), {});
        return request;
    }
    request->cancel_ =
        worker_->start(std::move(url), options(), std::make_unique<HttpRequest::Sink>(request));
    return request;
}

void HttpClient::set_options(const TransferOptions& options) {
    std::lock_guard lock(options_mutex_);
    options_ = options;
}

TransferOptions HttpClient::options() const {
    std::lock_guard lock(options_mutex_);
    return options_;
}

} // namespace tf
