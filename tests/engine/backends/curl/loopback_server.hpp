#pragma once
// A small HTTP server on 127.0.0.1 (ephemeral port) for the net tests, plus a port that refuses.
//
//   /hello          "hello, world"
//   /binary         bytes 0..255 twice (zeros included)
//   /agent          echoes the User-Agent header
//   /missing        404 with a body
//   /slow           answers only once release_slow() is called (or the server stops)
//   /big?n=N&chunked=0|1   N bytes of 'x', with a Content-Length or chunked
//   /chain/N        redirects to /chain/N-1; /chain/0 answers "end"
//   /loop           redirects to itself
//   /to-ftp, /to-file   redirect to another scheme
//   /redirect?to=URL    redirects to URL
//
// HTTPS variant: the same routes behind the test certificate in tls/ (issued for "localhost" only).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

// Debian builds cpp-httplib as a library with TLS; its pkg-config flags must match that build.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#error "build the net tests with pkg-config cpp-httplib (PkgConfig::HTTPLIB: its flags and -lcpp-httplib)"
#endif

namespace tf::test {

inline std::vector<std::uint8_t> binary_body() {
    std::vector<std::uint8_t> out;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 256; ++i)
            out.push_back(static_cast<std::uint8_t>(i));
    return out;
}

/// The certificate files under tests/engine/backends/curl/tls: a test authority and a "localhost" server.
struct TestCertificates {
    static std::string dir() { return std::string(TF_SOURCE_DIR) + "/tests/engine/backends/curl/tls/"; }
    static std::string authority() { return dir() + "ca.pem"; }
    static std::string server_cert() { return dir() + "localhost.pem"; }
    static std::string server_key() { return dir() + "localhost.key"; }
};

class LoopbackServer {
public:
    /// Plain HTTP, or HTTPS with the test "localhost" certificate when `tls` is set.
    explicit LoopbackServer(bool tls = false) : tls_(tls), server_(make_server(tls)) {
        httplib::Server& srv = *server_;
        srv.set_keep_alive_timeout(1);
        srv.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            res.set_content("hello, world", "text/plain");
        });
        srv.Get("/binary", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            auto body = binary_body();
            res.set_content(std::string(body.begin(), body.end()), "application/octet-stream");
        });
        srv.Get("/agent", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            res.set_content(req.get_header_value("User-Agent"), "text/plain");
        });
        srv.Get("/missing", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        srv.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            std::unique_lock lock(mutex_);
            released_cv_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        srv.Get("/big", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            const std::size_t n = std::stoul(req.get_param_value("n"));
            if (req.get_param_value("chunked") == "1") {
                res.set_chunked_content_provider(
                    "text/plain", [n, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                        if (sent >= n) {
                            sink.done();
                            return true;
                        }
                        const std::size_t piece = std::min<std::size_t>(n - sent, 300);
                        const std::string chunk(piece, 'x');
                        sent += piece;
                        return sink.write(chunk.data(), chunk.size());
                    });
            } else {
                res.set_content(std::string(n, 'x'), "text/plain");
            }
        });
        srv.Get(R"(/chain/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            const int n = std::stoi(req.matches[1]);
            if (n == 0)
                res.set_content("end", "text/plain");
            else
                res.set_redirect("/chain/" + std::to_string(n - 1));
        });
        srv.Get("/loop", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            res.set_redirect("/loop");
        });
        srv.Get("/to-ftp", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            res.set_redirect("ftp://127.0.0.1:" + std::to_string(port_) + "/hello");
        });
        srv.Get("/to-file", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            res.set_redirect("file:///etc/hostname");
        });
        srv.Get("/redirect", [this](const httplib::Request& req, httplib::Response& res) {
            count(req);
            res.set_redirect(req.get_param_value("to"));
        });

        port_ = srv.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!srv.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackServer() {
        release_slow();
        server_->stop();
        thread_.join();
    }

    int port() const { return port_; }
    /// The address of `path` on `host` (127.0.0.1 or localhost).
    std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
        return std::string(tls_ ? "https://" : "http://") + host + ":" + std::to_string(port_) + path;
    }

    /// How many requests reached `path` (without the query).
    int hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }
    int total_hits() {
        std::lock_guard lock(mutex_);
        int total = 0;
        for (auto& [path, n] : hits_)
            total += n;
        return total;
    }

    void release_slow() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        released_cv_.notify_all();
    }

private:
    static std::unique_ptr<httplib::Server> make_server(bool tls) {
        if (!tls) return std::make_unique<httplib::Server>();
        return std::make_unique<httplib::SSLServer>(TestCertificates::server_cert().c_str(),
                                                    TestCertificates::server_key().c_str());
    }

    void count(const httplib::Request& req) {
        std::lock_guard lock(mutex_);
        ++hits_[req.path];
    }

    bool tls_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_cv_;
    bool released_ = false;
    std::map<std::string, int> hits_;
};

/// A loopback port with a socket bound but not listening: connecting to it is refused.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

/// Keeps proxy settings of the environment away from loopback requests.
inline void bypass_proxies_for_loopback() {
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
}

} // namespace tf::test
