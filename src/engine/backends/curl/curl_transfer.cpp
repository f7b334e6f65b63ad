/*
 * Runs HTTP downloads on one worker thread that owns the curl multi handle and its running
 * transfers. Callers on other threads only append jobs and cancel ids under a mutex and wake the
 * worker, which swaps both lists out, starts the jobs, applies the cancels, lets curl make
 * progress and hands finished transfers to their sinks. Body data flows from curl through a write
 * callback into the sink. A sink gets its outcome on the worker thread, except when the worker has
 * already left its loop; then the calling thread delivers it.
 */
#include "engine/backends/curl/curl_transfer.hpp"

#include <algorithm>
#include <cctype>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "engine/core/log.hpp"

namespace tf {
namespace {

constexpr const char* user_agent = "Tuskfallow/1.0";
constexpr const char* allowed_protocols = "http,https";
// The longest the worker sleeps without a wake-up; curl asks for less while transfers run.
constexpr int idle_poll_ms = 1000;

// Called by both the URL check and the constructor, from whichever thread comes first; call_once
// makes the later callers wait until the initialisation is done. A failure is only logged, and
// there is no second attempt.
void ensure_global_init() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log_error("net: curl_global_init failed");
    });
}

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Runs a sink's end, keeping a throwing callback from taking the worker thread down.
void finish_sink(TransferSink& sink, TransferOutcome outcome) {
    try {
        sink.finish(std::move(outcome));
    } catch (const std::exception& e) {
        log_error("net: transfer completion threw: {}", e.what());
    } catch (...) {
        log_error("net: transfer completion threw an unknown exception");
    }
}

// A status of 0 means no HTTP response code is known, as for cancelled transfers and ones that
// never started.
TransferOutcome failure(std::string error, long status = 0) {
    return {false, status, std::move(error)};
}

// A transfer on the multi handle. Lives on the worker thread only.
struct ActiveTransfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    std::unique_ptr<TransferSink> sink;
    std::size_t limit = 0;
    // Never exceeds limit, because on_body refuses a chunk before counting it.
    std::size_t received = 0;
    bool too_large = false;
    std::string sink_error;
    char error_buffer[CURL_ERROR_SIZE] = {};
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<ActiveTransfer*>(user);
    const std::size_t n = size * count;
    // Comparing with the room left avoids an overflowing sum, and the subtraction cannot wrap
    // since received stays at or below limit. With a limit of 1000 and 900 received, a chunk of
    // 200 exceeds the 100 left and aborts; none of that chunk reaches the sink, though earlier
    // chunks already have.
    if (n > t.limit - t.received) {
        t.too_large = true;
        return 0; // anything but n aborts with CURLE_WRITE_ERROR
    }
    t.received += n;
    if (!t.sink->write(reinterpret_cast<const std::uint8_t*>(data), n, t.sink_error)) {
        // outcome_of recognises a sink failure by a non-empty sink_error, so a sink that gives no
        // reason still needs a text here.
        if (t.sink_error.empty()) t.sink_error = "could not store the body";
        return 0;
    }
    return n;
}

} // namespace

std::optional<std::string> check_curl_url(std::string_view url) {
    if (!starts_with_nocase(url, "http://") && !starts_with_nocase(url, "https://"))
        return "unsupported URL scheme (only http:// and https:// are allowed)";
    // Rejected before parsing so the caller gets a specific message. The cast to unsigned keeps
    // bytes from 0x80 up from looking negative and being taken for control characters.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7f || u == ' ';
        }))
        return "malformed URL (contains spaces or control characters)";

    ensure_global_init();
    CURLU* parsed = curl_url();
    if (!parsed) return "could not check the URL";
    std::optional<std::string> problem;
    // A string_view need not end in a null character, which curl_url_set requires.
    const std::string copy(url);
    char* host = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK) {
        problem = "malformed URL";
    } else if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
        problem = "malformed URL (no host)";
    }
    // host is still null when parsing failed; curl_free accepts that.
    curl_free(host);
    curl_url_cleanup(parsed);
    return problem;
}

std::string describe_size(std::size_t bytes) {
    constexpr std::size_t kib = 1024, mib = kib * 1024;
    // A unit is used only when it divides the size exactly, so no text is rounded: 4194304 gives
    // "4 MiB", 1572864 gives "1536 KiB" and 1500 gives "1500 bytes".
    if (bytes >= mib && bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
    if (bytes >= kib && bytes % kib == 0) return std::to_string(bytes / kib) + " KiB";
    return std::to_string(bytes) + " bytes";
}

namespace {

class CurlTransfer final : public Transfer {
public:
    CurlTransfer();
    ~CurlTransfer() override;
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    std::optional<std::string> check_url(std::string_view url) const override { return check_curl_url(url); }
    std::function<void()> start(std::string url, const TransferOptions& options,
                                std::unique_ptr<TransferSink> sink) override;
    void fail(std::unique_ptr<TransferSink> sink, std::string error) override;

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

// State shared by the owner and the worker. Cancel functions hold it only weakly, so they may
// outlive the CurlTransfer and then do nothing.
struct CurlTransfer::Core {
    struct Job {
        std::uint64_t id = 0;
        std::string url;
        TransferOptions options;
        std::unique_ptr<TransferSink> sink;
        std::optional<std::string> preset_error; // finish with this, no network
    };

    CURLM* multi = nullptr;
    std::thread thread;

    // Shared with the threads that start and cancel transfers.
    std::mutex mutex;
    std::vector<Job> pending;
    std::vector<std::uint64_t> cancels;
    // Starts at 1 because jobs queued by fail carry id 0 and must not share an id with a real
    // transfer.
    std::uint64_t next_id = 1;
    bool stopping = false;
    bool stopped = false; // the thread has left its loop; nothing queued runs any more

    // Worker thread only.
    std::vector<std::unique_ptr<ActiveTransfer>> active;

    Core() : multi(curl_multi_init()) {}
    ~Core() {
        if (multi) curl_multi_cleanup(multi);
    }

    // curl_multi_wakeup is the one multi call that may come from another thread. A wake-up sent
    // while the worker is not polling makes its next poll return at once, so work queued just
    // before the poll is not left waiting.
    void wake() {
        if (multi) curl_multi_wakeup(multi);
    }

    // Only queues the id; the worker does the removal. An id whose transfer has already finished
    // matches nothing there and is dropped, so cancelling late or twice is harmless.
    void cancel(std::uint64_t id) {
        {
            std::lock_guard lock(mutex);
            if (stopped) return;
            cancels.push_back(id);
        }
        wake();
    }

    void run();
    void begin(Job& job);
    void end(std::vector<std::unique_ptr<ActiveTransfer>>::iterator it, TransferOutcome outcome);
    TransferOutcome outcome_of(ActiveTransfer& t, CURLcode code);
};

void CurlTransfer::Core::begin(Job& job) {
    if (job.preset_error) {
        finish_sink(*job.sink, failure(std::move(*job.preset_error)));
        return;
    }
    auto t = std::make_unique<ActiveTransfer>();
    t->id = job.id;
    t->sink = std::move(job.sink);
    t->limit = job.options.max_body_bytes;
    t->easy = curl_easy_init();
    if (!t->easy || !multi) {
        if (t->easy) curl_easy_cleanup(t->easy);
        finish_sink(*t->sink, failure("could not start the transfer"));
        return;
    }

    CURL* e = t->easy;
    const auto& lim = job.options;
    bool set = true;
    // Once one option fails the rest are skipped, and the transfer is refused below instead of
    // running with, say, a protocol restriction missing.
    auto opt = [&](CURLoption option, auto value) {
        set = set && curl_easy_setopt(e, option, value) == CURLE_OK;
    };
    opt(CURLOPT_URL, job.url.c_str());
    opt(CURLOPT_HTTPGET, 1L);
    opt(CURLOPT_PROTOCOLS_STR, allowed_protocols);
    // A secure address only ever leads on to secure ones.
    const bool secure =
        job.url.size() >= 6 && std::equal(job.url.begin(), job.url.begin() + 6,
                                          "https:", [](char a, char b) { return std::tolower(a) == b; });
    opt(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : allowed_protocols);
    opt(CURLOPT_FOLLOWLOCATION, 1L);
    // Curl reads -1 as unlimited redirects, so negative values become 0, which allows none.
    opt(CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, lim.max_redirects)));
    // Zero would mean curl's default connect timeout here and no limit at all for the total
    // timeout below, so both are raised to at least 1 ms.
    opt(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<long long>(1, lim.connect_timeout.count())));
    opt(CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(1, lim.total_timeout.count())));
    opt(CURLOPT_SSL_VERIFYPEER, 1L);
    opt(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!lim.ca_file.empty()) opt(CURLOPT_CAINFO, lim.ca_file.c_str());
    opt(CURLOPT_USERAGENT, user_agent);
    opt(CURLOPT_FAILONERROR, 1L); // error bodies never reach the sink
    opt(CURLOPT_NOSIGNAL, 1L);    // no SIGALRM in a threaded program
    // Lets curl refuse early when the server announces its length; on_body enforces the same limit
    // on the bytes that really arrive.
    opt(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(lim.max_body_bytes));
    opt(CURLOPT_WRITEFUNCTION, &on_body);
    opt(CURLOPT_WRITEDATA, static_cast<void*>(t.get()));
    opt(CURLOPT_ERRORBUFFER, t->error_buffer);
    if (!set || curl_multi_add_handle(multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        finish_sink(*t->sink, failure("could not start the transfer"));
        return;
    }
    active.push_back(std::move(t));
}

// The checks run from the most specific cause to the least. A body over the limit and a failing
// sink both reach curl as a plain write error, so the flags set by on_body are looked at before
// the code. Must run while the easy handle still exists.
TransferOutcome CurlTransfer::Core::outcome_of(ActiveTransfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (t.too_large || code == CURLE_FILESIZE_EXCEEDED)
        return failure("body exceeds " + describe_size(t.limit), status);
    if (!t.sink_error.empty()) return failure(t.sink_error, status);
    if (code == CURLE_HTTP_RETURNED_ERROR) return failure("HTTP " + std::to_string(status), status);
    if (code != CURLE_OK) {
        if (t.error_buffer[0]) log_debug("net: transfer failed: {}", t.error_buffer);
        return failure(curl_easy_strerror(code), status);
    }
    // FAILONERROR only covers statuses from 400 up; a 304, for example, ends with CURLE_OK and is
    // turned into a failure here.
    if (status < 200 || status > 299) return failure("HTTP " + std::to_string(status), status);
    return {true, status, {}};
}

// Takes the transfer off the list and releases its curl handle before telling the sink, so the
// callback finds it fully gone. Invalidates iterators into active.
void CurlTransfer::Core::end(std::vector<std::unique_ptr<ActiveTransfer>>::iterator it,
                             TransferOutcome outcome) {
    std::unique_ptr<ActiveTransfer> t = std::move(*it);
    active.erase(it);
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);
    t->easy = nullptr;
    finish_sink(*t->sink, std::move(outcome));
}

void CurlTransfer::Core::run() {
    for (;;) {
        std::vector<Job> jobs;
        std::vector<std::uint64_t> cancel_ids;
        bool stop = false;
        {
            // Held only for the swaps: sinks run later without the lock, so a completion callback
            // may start or cancel transfers without deadlocking.
            std::lock_guard lock(mutex);
            jobs.swap(pending);
            cancel_ids.swap(cancels);
            stop = stopping;
        }
        // Jobs go before cancels: when a start and its cancel arrive in the same round, the
        // transfer must already be in active for the cancel to find it.
        for (auto& job : jobs)
            begin(job);
        for (auto id : cancel_ids) {
            auto it = std::find_if(active.begin(), active.end(), [id](const auto& t) { return t->id == id; });
            if (it != active.end()) end(it, failure("cancelled"));
        }
        if (stop) {
            while (!active.empty())
                end(active.end() - 1, failure("cancelled"));
            // Anything queued while we were finishing the last transfers.
            std::vector<Job> late;
            {
                // Taking the last jobs and setting stopped under one lock leaves no gap: a
                // concurrent start either lands in late or sees stopped and finishes its sink
                // itself.
                std::lock_guard lock(mutex);
                late.swap(pending);
                stopped = true;
            }
            for (auto& job : late)
                finish_sink(*job.sink, failure("cancelled"));
            return;
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copied out because the message is no longer valid once end removes the handle from
            // the multi handle.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it =
                std::find_if(active.begin(), active.end(), [easy](const auto& t) { return t->easy == easy; });
            if (it == active.end()) continue;
            TransferOutcome outcome = outcome_of(**it, code);
            end(it, std::move(outcome));
        }
        curl_multi_poll(multi, nullptr, 0, idle_poll_ms, nullptr);
    }
}

CurlTransfer::CurlTransfer() : core_(std::make_shared<Core>()) {
    ensure_global_init();
    if (!core_->multi) log_error("net: curl_multi_init failed; every transfer will fail");
    core_->thread = std::thread([core = core_.get()] { core->run(); });
}

CurlTransfer::~CurlTransfer() {
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
    }
    core_->wake();
    if (core_->thread.joinable()) core_->thread.join();
}

std::function<void()> CurlTransfer::start(std::string url, const TransferOptions& options,
                                          std::unique_ptr<TransferSink> sink) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(core_->mutex);
        if (!core_->stopped) {
            id = core_->next_id++;
            core_->pending.push_back(Core::Job{id, std::move(url), options, std::move(sink), std::nullopt});
        }
    }
    // The sink was moved away if the job was queued, so a non-null one means stopped was set. It
    // is finished outside the lock, on the calling thread.
    if (sink) { // the worker has already shut down (only during teardown)
        finish_sink(*sink, failure("cancelled"));
        return [] {};
    }
    core_->wake();
    return [weak = std::weak_ptr<Core>(core_), id] {
        if (auto core = weak.lock()) core->cancel(id);
    };
}

// Goes through the queue so that the error normally arrives on the worker thread, like other
// outcomes. The text is copied into the job because the fallback below may still need it.
void CurlTransfer::fail(std::unique_ptr<TransferSink> sink, std::string error) {
    {
        std::lock_guard lock(core_->mutex);
        if (!core_->stopped) core_->pending.push_back(Core::Job{0, {}, {}, std::move(sink), error});
    }
    if (sink) {
        finish_sink(*sink, failure(std::move(error)));
        return;
    }
    core_->wake();
}

} // namespace

std::unique_ptr<Transfer> make_curl_transfer() {
    return std::make_unique<CurlTransfer>();
}

} // namespace tf
