/*
 * Sends requests through an HTTP client to a server on the loopback interface and checks status,
 * body and error text. A request is handed out as a shared object that starts empty, is filled
 * when it finishes and stays readable after its client is gone. Most tests fetch one address and
 * wait for it, while rejected addresses and offline requests must be finished as soon as get()
 * returns. The server counts hits per path, which shows how far a redirect chain went or that
 * nothing was sent. Tests that need TLS or control over the client's lifetime build their own
 * server and client instead of using the fixture.
 */
#include "engine/net/http.hpp"

#include <gtest/gtest.h>

#include "engine/backends/curl/curl_transfer.hpp"
#include "engine/backends/curl/loopback_server.hpp"
#include "support/net_wait.hpp"

namespace tf {
namespace {

using namespace std::chrono_literals;

// A hang guard only: every request here ends far sooner.
constexpr auto hang_guard = 10s;

// One plain server and one client per test, so option changes and hit counts do not carry over to
// the next.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() { test::bypass_proxies_for_loopback(); }

    // Starts a request and blocks until it is done. A timeout is recorded as a failure but the
    // request is still returned, so the caller's checks run and add their own output.
    std::shared_ptr<HttpRequest> fetch(const std::string& url) {
        auto request = client.get(url);
        EXPECT_TRUE(test::wait_for_test(*request, hang_guard)) << "request did not finish: " << url;
        return request;
    }
    // Copies the current options, lets the caller alter the copy and sets it back, so untouched
    // fields keep their values. The plain function pointer takes only lambdas without captures.
    void change_options(void (*change)(TransferOptions&)) {
        TransferOptions options = client.options();
        change(options);
        client.set_options(options);
    }

    test::LoopbackServer server; // outlives the client so its connections close first
    HttpClient client{make_curl_transfer()};
};

TEST_F(HttpClientTest, ReturnsTextAndBytesOfTheBody) {
    auto text = fetch(server.url("/hello"));
    EXPECT_TRUE(text->ok()) << text->error();
    EXPECT_EQ(text->status(), 200);
    EXPECT_EQ(text->text(), "hello, world");
    EXPECT_EQ(text->bytes().size(), 12u);
    EXPECT_EQ(text->error(), "");

    auto binary = fetch(server.url("/binary"));
    ASSERT_TRUE(binary->ok()) << binary->error();
    EXPECT_EQ(binary->bytes(), test::binary_body());
    // The body holds zero bytes, so the text must keep its full length of 512 and not end at the
    // first zero, as a C string would.
    EXPECT_EQ(binary->text().size(), 512u);
    EXPECT_EQ(binary->text()[256], '\0');
}

TEST_F(HttpClientTest, SendsTheGameUserAgentAndAcceptsUpperCaseScheme) {
    std::string url = server.url("/agent");
    // Swaps the first four characters, "http", for capitals. Schemes are case-insensitive, so the
    // request must work as usual.
    url.replace(0, 4, "HTTP");
    auto request = fetch(url);
    ASSERT_TRUE(request->ok()) << request->error();
    EXPECT_EQ(request->text(), "Tuskfallow/1.0");
}

TEST_F(HttpClientTest, NotFoundFailsWithTheStatusAndNoBody) {
    auto request = fetch(server.url("/missing"));
    EXPECT_FALSE(request->ok());
    EXPECT_EQ(request->status(), 404);
    EXPECT_EQ(request->error(), "HTTP 404");
    // An error answer must not hand over a body, so callers cannot mistake an error page for data.
    EXPECT_TRUE(request->text().empty());
    EXPECT_TRUE(request->bytes().empty());
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithoutStatus) {
    test::RefusingPort refusing;
    auto request = fetch(refusing.url("/hello"));
    EXPECT_FALSE(request->ok());
    // Status 0 means that no HTTP answer arrived, which sets this failure apart from a 404.
    EXPECT_EQ(request->status(), 0);
    EXPECT_FALSE(request->error().empty());
}

TEST_F(HttpClientTest, SlowAnswerFailsAtTheTotalTimeout) {
    // Set far below the hang guard of 10 seconds, so the client's own limit is what ends the
    // request.
    change_options([](TransferOptions& l) { l.total_timeout = 300ms; });
    auto request = fetch(server.url("/slow"));
    EXPECT_FALSE(request->ok());
    // Only one word is looked for, so the test does not depend on the rest of the message.
    EXPECT_NE(request->error().find("Timeout"), std::string::npos) << request->error();
    EXPECT_TRUE(request->text().empty());
}

TEST_F(HttpClientTest, BodyLimitIsInclusiveAndHoldsWithOrWithoutLength) {
    change_options([](TransferOptions& l) { l.max_body_bytes = 1000; });
    struct Case {
        const char* query;
        bool ok;
    };
    // 1000 bytes is exactly the limit and passes, 1001 fails. Each size runs with a declared
    // length and chunked, because a chunked body gives no length to reject up front and has to be
    // counted as it comes in.
    const Case cases[] = {
        {"?n=1000&chunked=0", true},  {"?n=1000&chunked=1", true},   {"?n=1001&chunked=0", false},
        {"?n=1001&chunked=1", false}, {"?n=50000&chunked=1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        auto request = fetch(server.url(std::string("/big") + c.query));
        EXPECT_EQ(request->ok(), c.ok) << request->error();
        if (c.ok) {
            EXPECT_EQ(request->bytes().size(), 1000u);
        } else {
            EXPECT_EQ(request->error(), "body exceeds 1000 bytes");
            // The bytes received before the limit was hit must be thrown away, not returned as a
            // cut-off body.
            EXPECT_TRUE(request->bytes().empty());
        }
    }
}

TEST_F(HttpClientTest, DefaultBodyLimitIsFourMebibytes) {
    // Options are left alone here. 4 << 20 is 4194304, and one byte more is the smallest body that
    // must fail. The message gives this limit in MiB, unlike the 1000 bytes above.
    auto request = fetch(server.url("/big?n=" + std::to_string((4 << 20) + 1) + "&chunked=1"));
    EXPECT_FALSE(request->ok());
    EXPECT_EQ(request->error(), "body exceeds 4 MiB");
}

TEST_F(HttpClientTest, FollowsFiveRedirectsButNotSix) {
    // The number in the path is the count of redirects still to go; /chain/0 answers with "end".
    auto five = fetch(server.url("/chain/5"));
    EXPECT_TRUE(five->ok()) << five->error();
    EXPECT_EQ(five->text(), "end");

    auto six = fetch(server.url("/chain/6"));
    EXPECT_FALSE(six->ok());
    EXPECT_FALSE(six->error().empty());
    EXPECT_EQ(server.hits("/chain/0"), 1); // only the five-step chain reached the end
}

TEST_F(HttpClientTest, RedirectLoopFailsAfterTheCap) {
    auto request = fetch(server.url("/loop"));
    EXPECT_FALSE(request->ok());
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(server.hits("/loop"), 6); // the first request and five redirects
}

TEST_F(HttpClientTest, RedirectToAnotherSchemeIsRefused) {
    // The redirect target must be judged like an address given directly: leaving HTTP is refused
    // even when a server asks for it.
    for (const char* path : {"/to-ftp", "/to-file"}) {
        SCOPED_TRACE(path);
        auto request = fetch(server.url(path));
        EXPECT_FALSE(request->ok());
        EXPECT_EQ(request->error(), "Unsupported protocol");
        EXPECT_TRUE(request->text().empty());
    }
    EXPECT_EQ(server.hits("/hello"), 0);
}

TEST_F(HttpClientTest, RefusedAddressesFailAtOnceWithoutTouchingTheNetwork) {
    const std::string port = std::to_string(server.port());
    // Covers other schemes, a missing scheme, an empty address, missing hosts, a space inside or
    // in front, and a line break. CR LF ends a header line in HTTP, so an address that contains it
    // could add a header if it were sent as it is.
    const std::string urls[] = {
        "ftp://127.0.0.1:" + port + "/hello",
        "file:///etc/hostname",
        "gopher://127.0.0.1:" + port + "/",
        "127.0.0.1:" + port + "/hello",
        "",
        "http://",
        "http://:" + port + "/hello",
        "https://",
        "http://127.0.0.1:" + port + "/hel lo",
        "http://127.0.0.1:" + port + "/hello\r\nX-Injected: 1",
        " http://127.0.0.1:" + port + "/hello",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        auto request = client.get(url);
        // There is no wait in between: the address is checked inside get(), and the request comes
        // back already finished.
        ASSERT_TRUE(request->done());
        EXPECT_FALSE(request->ok());
        EXPECT_FALSE(request->error().empty());
    }
    // Most of the addresses point at the real server's port, so a request that slipped through
    // would be counted here.
    EXPECT_EQ(server.total_hits(), 0);
}

TEST_F(HttpClientTest, OfflineSwitchFailsEveryRequestAtOnce) {
    client.set_offline(true);
    auto request = client.get(server.url("/hello"));
    // Unlike a download, which reports later on its worker thread, an offline request is finished
    // when get() returns.
    ASSERT_TRUE(request->done());
    EXPECT_FALSE(request->ok());
    EXPECT_EQ(request->error(), "offline");
    EXPECT_EQ(server.total_hits(), 0);

    client.set_offline(false);
    // The switch works both ways on the same client, with no need to build a new one.
    EXPECT_TRUE(fetch(server.url("/hello"))->ok());
}

TEST_F(HttpClientTest, ResultsStayEmptyUntilDoneAndCancelEndsTheRequest) {
    auto request = client.get(server.url("/slow"));
    // Waits for the server to see the request, so the checks below look at a transfer that is
    // really under way.
    while (server.hits("/slow") == 0)
        std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(request->done());
    // An unfinished request is not ok, yet it has no error text either. Callers have to ask done()
    // first to tell "still running" from "failed".
    EXPECT_FALSE(request->ok());
    EXPECT_EQ(request->status(), 0);
    EXPECT_TRUE(request->error().empty());

    request->cancel();
    // cancel() may return before the request has ended, so the end is waited for like any other.
    ASSERT_TRUE(test::wait_for_test(*request, hang_guard));
    EXPECT_FALSE(request->ok());
    EXPECT_EQ(request->error(), "cancelled");
    request->cancel(); // no effect once done
    EXPECT_EQ(request->error(), "cancelled");
}

// The test server's certificate is issued by a test authority for "localhost" only.
TEST(HttpClientTls, VerifiesThePeerCertificateAndTheHostName) {
    test::bypass_proxies_for_loopback();
    test::LoopbackServer server(/*tls=*/true);
    HttpClient client(make_curl_transfer());

    // No authority is configured yet, so the certificate's issuer is unknown. The host name
    // matches, which leaves the issuer as the reason for the failure.
    auto unknown_issuer = client.get(server.url("/hello", "localhost"));
    ASSERT_TRUE(test::wait_for_test(*unknown_issuer, hang_guard));
    EXPECT_FALSE(unknown_issuer->ok());
    EXPECT_FALSE(unknown_issuer->error().empty());

    TransferOptions options = client.options();
    options.ca_file = test::TestCertificates::authority();
    // Options set on an existing client must apply to requests made afterwards.
    client.set_options(options);

    auto trusted = client.get(server.url("/hello", "localhost"));
    ASSERT_TRUE(test::wait_for_test(*trusted, hang_guard));
    EXPECT_TRUE(trusted->ok()) << trusted->error();
    EXPECT_EQ(trusted->text(), "hello, world");

    // Same server and same authority, but the address names the host by number, which the
    // certificate does not cover. A known issuer alone must not be enough.
    auto wrong_host = client.get(server.url("/hello", "127.0.0.1"));
    ASSERT_TRUE(test::wait_for_test(*wrong_host, hang_guard));
    EXPECT_FALSE(wrong_host->ok());
    EXPECT_FALSE(wrong_host->error().empty());
    EXPECT_EQ(server.hits("/hello"), 1); // only the trusted request got through
}

// A secure address never leads on to a plain one; a plain one may go either way.
TEST(HttpClientTls, RedirectsFromHttpsStayOnHttps) {
    test::bypass_proxies_for_loopback();
    test::LoopbackServer secure(/*tls=*/true);
    test::LoopbackServer plain;
    HttpClient client(make_curl_transfer());
    TransferOptions options = client.options();
    // The secure server's certificate has to be accepted, otherwise the first test below would
    // fail at the handshake and say nothing about redirects.
    options.ca_file = test::TestCertificates::authority();
    client.set_options(options);

    auto down = client.get(secure.url("/redirect?to=" + plain.url("/hello"), "localhost"));
    ASSERT_TRUE(test::wait_for_test(*down, hang_guard));
    EXPECT_FALSE(down->ok());
    // The plain server must not even be contacted, as the request itself would already travel
    // unencrypted.
    EXPECT_EQ(plain.hits("/hello"), 0);

    auto across = client.get(secure.url("/redirect?to=" + secure.url("/hello", "localhost"), "localhost"));
    ASSERT_TRUE(test::wait_for_test(*across, hang_guard));
    EXPECT_TRUE(across->ok()) << across->error();
    EXPECT_EQ(across->text(), "hello, world");

    auto up = client.get(plain.url("/redirect?to=" + secure.url("/hello", "localhost")));
    ASSERT_TRUE(test::wait_for_test(*up, hang_guard));
    EXPECT_TRUE(up->ok()) << up->error();
}

TEST(HttpClientLifetime, DestroyingTheClientCancelsRunningRequests) {
    test::bypass_proxies_for_loopback();
    test::LoopbackServer server;
    // Declared outside the block, since the request is read after the client has been destroyed.
    std::shared_ptr<HttpRequest> request;
    {
        HttpClient client(make_curl_transfer());
        request = client.get(server.url("/slow"));
        // Makes sure the transfer is running when the client goes away.
        while (server.hits("/slow") == 0)
            std::this_thread::sleep_for(1ms);
    }
    // Checked without waiting: the client's destructor must leave every request finished, or
    // someone holding one could wait forever.
    ASSERT_TRUE(request->done());
    EXPECT_FALSE(request->ok());
    EXPECT_EQ(request->error(), "cancelled");
    request->cancel(); // the client is gone; still harmless
}

TEST(HttpClientLifetime, ManyClientsAndRequestsFinishCleanly) {
    test::bypass_proxies_for_loopback();
    test::LoopbackServer server;
    std::vector<std::shared_ptr<HttpRequest>> requests;
    // Three rounds, each with a fresh client that is destroyed at the end of the round.
    for (int c = 0; c < 3; ++c) {
        HttpClient client(make_curl_transfer());
        for (int i = 0; i < 10; ++i)
            requests.push_back(client.get(server.url("/hello")));
        // Goes over the whole list, so later rounds also wait on requests whose client no longer
        // exists: 10, then 20, then 30. Those are already done and must return at once.
        for (auto& r : requests)
            ASSERT_TRUE(test::wait_for_test(*r, hang_guard));
    }
    // All clients are gone by now, so this shows that the results belong to the requests
    // themselves.
    for (auto& r : requests)
        EXPECT_EQ(r->text(), "hello, world");
}

} // namespace
} // namespace tf
