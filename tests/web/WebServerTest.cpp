#include "WebClient.h"
#include "WebTestFleet.h"

#include "web/WebServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

namespace vx30::web {
namespace {

using namespace std::chrono_literals;
using webtest::RawConnection;
using webtest::Request;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Generous: these wait for something to happen, they do not time it.
constexpr auto Patience = 10s;

class Server : public ::testing::Test {
protected:
    void Start(WebServerOptions options = {}) {
        options.Port = 0;
        server = std::make_unique<WebServer>(model, webtest::ProgramPageTexts(VX30_LANGUAGE_FILE),
                                             &history, options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        port = server->Port();
    }

    std::string StreamRequest(const std::string& target, const std::string& headers = "") {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
    }

    template <class Condition> bool Eventually(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    FleetModel model{webtest::ProgramFleetTables()};
    webtest::OneDayHistory history;
    std::unique_ptr<WebServer> server;
    uint16_t port = 0;
};

TEST_F(Server, PagesCarryTheSecurityHeaders) {
    Start();
    const auto answer = Request(port, "GET", "/");
    ASSERT_EQ(answer.Status, 200) << answer.Raw;
    const std::string csp = answer.Headers.at("content-security-policy");
    EXPECT_NE(csp.find("script-src 'self'"), std::string::npos);
    EXPECT_EQ(csp.find("unsafe-inline"), std::string::npos);
    EXPECT_EQ(answer.Headers.at("x-content-type-options"), "nosniff");
    EXPECT_NE(answer.Body.find("<!doctype html>"), std::string::npos);
    // No inline script in the page itself.
    EXPECT_EQ(answer.Body.find("<script>"), std::string::npos);
}

TEST_F(Server, HeadTellsTheLengthWithoutTheBody) {
    Start();
    const auto get = Request(port, "GET", "/fleet.js");
    const auto head = Request(port, "HEAD", "/fleet.js");
    ASSERT_EQ(head.Status, 200);
    EXPECT_EQ(head.Headers.at("content-length"), std::to_string(get.Body.size()));
    EXPECT_TRUE(head.Body.empty());
}

TEST_F(Server, OtherMethodsAre405WithAllow) {
    Start();
    const auto answer = Request(port, "POST", "/api/controllers", "Content-Length: 2\r\n\r\n{}");
    EXPECT_EQ(answer.Status, 405);
    EXPECT_EQ(answer.Headers.at("allow"), "GET, HEAD");
}

TEST_F(Server, AnOversizedHeaderIs431AndTheConnectionEnds) {
    WebServerOptions options;
    options.MaxHeaderBytes = 1024;
    Start(options);
    const auto answer = Request(port, "GET", "/", "X-Filler: " + std::string(4000, 'a') + "\r\n");
    EXPECT_EQ(answer.Status, 431);
    EXPECT_EQ(Request(port, "GET", "/healthz").Status, 200);
}

TEST_F(Server, PastTheConnectionLimitAClear503) {
    WebServerOptions options;
    options.MaxConnections = 3;
    Start(options);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(held.back()->Connected());
    }
    ASSERT_TRUE(Eventually([&] { return server->OpenConnections() == 3; }));
    const auto answer = Request(port, "GET", "/");
    EXPECT_EQ(answer.Status, 503) << answer.Raw;
    EXPECT_NE(answer.Body.find("too many connections"), std::string::npos);
    held.clear();
    ASSERT_TRUE(Eventually([&] { return server->OpenConnections() == 0; }));
    EXPECT_EQ(Request(port, "GET", "/").Status, 200);
}

TEST_F(Server, ARequestHeaderNeverFinishedIsDroppedAfterTheTimeout) {
    WebServerOptions options;
    options.RequestTimeout = 300ms;
    Start(options);
    RawConnection slow(port);
    ASSERT_TRUE(slow.Send("GET / HTTP/1.1\r\nHost: x\r\n"));
    EXPECT_TRUE(slow.ReadUntilClosed(Patience));
}

TEST_F(Server, AStreamStartsWithTheFleetAndFollowsEveryCycle) {
    WebServerOptions options;
    options.Heartbeat = 200ms;
    Start(options);
    model.SetController(webtest::TestController("gen"));
    RawConnection stream(port);
    ASSERT_TRUE(stream.Send(StreamRequest("/api/stream")));
    ASSERT_TRUE(stream.ReadUntil("event: fleet\n", Patience)) << stream.Received();
    EXPECT_NE(stream.Received().find("Content-Type: text/event-stream"), std::string::npos);
    EXPECT_NE(stream.Received().find("retry: 2000\n\n"), std::string::npos);
    auto c = webtest::TestController("gen", "", false);
    c.LinkReason = "no answer";
    model.SetController(c);
    ASSERT_TRUE(stream.ReadUntil("\"link_reason\":\"no answer\"", Patience));
    EXPECT_TRUE(stream.ReadUntil(": keep-alive\n\n", Patience));
    EXPECT_EQ(server->OpenStreams(), 1u);
}

TEST_F(Server, AReconnectingPageWithLastEventIdMissesNoEvent) {
    Start();
    model.SetController(webtest::TestController("gen"));
    std::string lastId;
    {
        RawConnection stream(port);
        ASSERT_TRUE(stream.Send(StreamRequest("/api/stream?controller=gen")));
        model.AddEvent("gen", {1, NowMs(), "link-up", "", std::nullopt, std::nullopt, "first"});
        ASSERT_TRUE(stream.ReadUntil("first", Patience));
        const std::string& text = stream.Received();
        const size_t at = text.rfind("id: ", text.find("first"));
        lastId = text.substr(at + 4, text.find('\n', at) - at - 4);
    }
    ASSERT_TRUE(Eventually([&] { return server->OpenStreams() == 0; }));
    // While the page is away.
    model.AddEvent("gen", {2, NowMs(), "link-down", "", std::nullopt, std::nullopt, "second"});
    model.AddEvent("gen", {3, NowMs(), "link-up", "", std::nullopt, std::nullopt, "third"});
    ASSERT_TRUE(Eventually([&] { return Request(port, "GET", "/healthz").Status == 200; }));
    RawConnection again(port);
    ASSERT_TRUE(again.Send(
        StreamRequest("/api/stream?controller=gen", "Last-Event-ID: " + lastId + "\r\n")));
    ASSERT_TRUE(again.ReadUntil("third", Patience)) << again.Received();
    EXPECT_NE(again.Received().find("second"), std::string::npos);
    EXPECT_EQ(again.Received().find("first"), std::string::npos);
    EXPECT_EQ(again.Received().find("resync"), std::string::npos);
}

TEST_F(Server, AStuckPageIsDroppedAndNeverHoldsUpTheFeeder) {
    WebServerOptions options;
    options.StreamQueueBytes = 64 * 1024;
    Start(options);
    RawConnection stuck(port);
    stuck.SetReceiveBuffer(4096);
    ASSERT_TRUE(stuck.Send(StreamRequest("/api/stream?controller=gen")));
    ASSERT_TRUE(Eventually([&] { return server->OpenStreams() == 1; }));
    RawConnection reading(port);
    ASSERT_TRUE(reading.Send(StreamRequest("/api/stream")));
    ASSERT_TRUE(Eventually([&] { return server->OpenStreams() == 2; }));
    // Big records, far more than a socket and the queue hold; the feeder
    // hands them over without waiting for anyone.
    auto c = webtest::TestController("gen");
    for (int row = 1; row <= ItemRowCount; ++row) {
        c.Items.push_back({row, 1, std::string(200, 'v'), "u"});
    }
    // Feed until the stuck page is dropped, however long the kernel's
    // buffers take to fill on a busy machine; the reading page drains as
    // it goes so only the stuck one falls behind.
    const auto deadline = std::chrono::steady_clock::now() + 6 * Patience;
    for (uint64_t cycle = 0;
         server->OpenStreams() == 2 && std::chrono::steady_clock::now() < deadline; ++cycle) {
        c.FramesSent = cycle;
        model.SetController(c);
        reading.ReadUntil(std::string(1, '\0') + "never sent", 2ms);
        reading.Forget();
    }
    ASSERT_TRUE(Eventually([&] { return server->OpenStreams() == 1; }));
    // The page that reads goes on getting cards.
    reading.Forget();
    c.FramesSent += 1000000;
    model.SetController(c);
    ASSERT_TRUE(reading.ReadUntil("event: card\n", Patience));
}

TEST_F(Server, StopWithOpenStreamsEndsThem) {
    Start();
    RawConnection stream(port);
    ASSERT_TRUE(stream.Send(StreamRequest("/api/stream")));
    ASSERT_TRUE(stream.ReadUntil("event: fleet", Patience));
    server->Stop();
    EXPECT_TRUE(stream.ReadUntilClosed(Patience));
    EXPECT_EQ(Request(port, "GET", "/").Status, 0);
}

TEST_F(Server, APortInUseIsRefusedWithTheReason) {
    Start();
    WebServerOptions options;
    options.Port = port;
    WebServer second(model, {}, nullptr, options);
    std::string error;
    EXPECT_FALSE(second.Start(error));
    EXPECT_NE(error.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << error;
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
}

// TLS and HTTP Basic, with a certificate made for the test.
class TlsServer : public Server {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vx30-web-tls-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
            "-subj /CN=localhost -keyout '" +
            folder + "/key.pem' -out '" + folder + "/cert.pem' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    WebServerOptions TlsOptions() {
        WebServerOptions options;
        options.CertificateFile = folder + "/cert.pem";
        options.KeyFile = folder + "/key.pem";
        return options;
    }

    std::string folder;
};

TEST_F(TlsServer, ServesOverTlsOnly) {
    Start(TlsOptions());
    EXPECT_EQ(webtest::TlsRequest(port, "GET", "/healthz").Status, 200);
    EXPECT_EQ(Request(port, "GET", "/healthz").Status, 0); // plain HTTP gets no answer
}

TEST_F(TlsServer, BasicAuthAsksForTheRightPasswordExceptOnHealthz) {
    WebServerOptions options = TlsOptions();
    options.Credentials = MakeCredentials("site", "s3cret:x");
    Start(options);
    const auto none = webtest::TlsRequest(port, "GET", "/api/controllers");
    EXPECT_EQ(none.Status, 401);
    EXPECT_NE(none.Headers.at("www-authenticate").find("Basic realm="), std::string::npos);
    // base64("site:wrong") and base64("site:s3cret:x")
    EXPECT_EQ(
        webtest::TlsRequest(port, "GET", "/metrics", "Authorization: Basic c2l0ZTp3cm9uZw==\r\n")
            .Status,
        401);
    EXPECT_EQ(webtest::TlsRequest(port, "GET", "/metrics",
                                  "Authorization: Basic c2l0ZTpzM2NyZXQ6eA==\r\n")
                  .Status,
              200);
    EXPECT_EQ(
        webtest::TlsRequest(port, "GET", "/api/stream", "Authorization: Basic c2l0ZTpzM2NyZXQ6\r\n")
            .Status,
        401);
    EXPECT_EQ(webtest::TlsRequest(port, "GET", "/healthz").Status, 200);
}

TEST_F(TlsServer, APasswordWithoutTlsOrHalfATlsPairIsRefused) {
    WebServerOptions plain;
    plain.Credentials = MakeCredentials("a", "b");
    WebServer refused(model, {}, nullptr, plain);
    std::string error;
    EXPECT_FALSE(refused.Start(error));
    EXPECT_NE(error.find("needs TLS"), std::string::npos) << error;

    WebServerOptions half;
    half.CertificateFile = folder + "/cert.pem";
    WebServer halfServer(model, {}, nullptr, half);
    EXPECT_FALSE(halfServer.Start(error));
    EXPECT_NE(error.find("both"), std::string::npos) << error;

    WebServerOptions swapped = TlsOptions();
    swapped.CertificateFile = folder + "/key.pem";
    WebServer swappedServer(model, {}, nullptr, swapped);
    EXPECT_FALSE(swappedServer.Start(error));
    EXPECT_NE(error.find("not a usable certificate"), std::string::npos) << error;
}

TEST_F(TlsServer, ACertificatePathThatIsAFifoIsRefusedWithoutWaiting) {
    const std::string fifo = folder + "/fifo.pem";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    WebServerOptions options = TlsOptions();
    options.CertificateFile = fifo;
    WebServer fifoServer(model, {}, nullptr, options);
    std::string error;
    EXPECT_FALSE(fifoServer.Start(error));
    EXPECT_NE(error.find("FIFO"), std::string::npos) << error;
}

struct PasswordFileCase {
    std::string Name;
    std::string Content; // "" with Mode 0: no file
    mode_t Mode;
    bool Ok;
    std::string Says; // in the error or the warning
};

class PasswordFile : public TlsServer, public ::testing::WithParamInterface<PasswordFileCase> {};

TEST_P(PasswordFile, IsReadOrRefusedWithTheReason) {
    const PasswordFileCase& c = GetParam();
    const std::string path = folder + "/password";
    if (c.Mode != 0) {
        std::ofstream(path) << c.Content;
        ::chmod(path.c_str(), c.Mode);
    }
    const PasswordFileResult result = ReadPasswordFile(path);
    EXPECT_EQ(result.Ok, c.Ok) << result.Error;
    const std::string said = result.Ok ? result.Warning : result.Error;
    EXPECT_NE(said.find(c.Says), std::string::npos) << said;
    if (c.Ok) {
        EXPECT_TRUE(
            Authorized(result.Credentials, MakeCredentials("user", "pass word").ExpectedHeader));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PasswordFile,
    ::testing::Values(PasswordFileCase{"Private", "user:pass word\n", 0600, true, ""},
                      PasswordFileCase{"CrLf", "user:pass word\r\nmore\n", 0600, true, ""},
                      PasswordFileCase{"OthersRead", "user:pass word", 0644, true, "other users"},
                      PasswordFileCase{"Missing", "", 0, false, "does not exist"},
                      PasswordFileCase{"NoColon", "userpass\n", 0600, false, "USER:PASSWORD"},
                      PasswordFileCase{"EmptyPassword", "user:\n", 0600, false, "USER:PASSWORD"}),
    [](const auto& test) { return test.param.Name; });

TEST(BasicAuth, OnlyTheExactHeaderPasses) {
    const BasicCredentials credentials = MakeCredentials("Aladdin", "open sesame");
    EXPECT_EQ(credentials.ExpectedHeader, "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    EXPECT_TRUE(Authorized(credentials, "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="));
    EXPECT_FALSE(Authorized(credentials, "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ"));
    EXPECT_FALSE(Authorized(credentials, ""));
    EXPECT_FALSE(Authorized(BasicCredentials{}, ""));
}

} // namespace
} // namespace vx30::web
