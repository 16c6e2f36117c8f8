#include "web/WebServer.h"

#include "platform/FileRead.h"
#include "web/WebSite.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <deque>
#include <list>
#include <thread>

namespace vx30::web {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;

namespace {

constexpr std::chrono::seconds HandshakeTimeout{10};
// Browsers wait this long before they reconnect a broken stream.
constexpr const char* StreamRetry = "retry: 2000\n\n";

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Headers every answer carries: no script but the page's own files, no
// framing, no guessing of types.
constexpr std::pair<const char*, const char*> SecurityHeaders[] = {
    {"Content-Security-Policy",
     "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
     "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    {"X-Frame-Options", "DENY"},
    {"Referrer-Policy", "no-referrer"},
};

std::optional<uint64_t> ParseEventId(std::string_view text) {
    uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return id;
}

// A stream in the hub's list: what the server thread sends to it.
class StreamClient {
public:
    virtual ~StreamClient() = default;
    virtual void Send(const StreamText& text) = 0;
    virtual void Drop() = 0;
    StreamFilter Filter;
};

} // namespace

struct WebServer::Impl {
    Impl(FleetModel& model, PageTexts texts, HistorySource* history, WebServerOptions o)
        : options(std::move(o)), site(model, std::move(texts), history, options.Version),
          hub(site, options.Replay), acceptor(io), heartbeat(io) {}

    WebServerOptions options;
    WebSite site;
    StreamHub hub;
    net::io_context io{1};
    std::optional<ssl::context> tls;
    tcp::acceptor acceptor;
    net::steady_timer heartbeat;
    std::thread thread;
    std::atomic<bool> wakePending{false};
    std::atomic<size_t> streamCount{0};
    std::atomic<size_t> connectionCount{0};
    std::list<std::shared_ptr<StreamClient>> streams;
    // Every connection, so Stop can close them all; pruned as they end.
    std::list<std::weak_ptr<StreamClient>> connections;
    uint16_t port = 0;
    bool running = false;

    bool LoadTls(std::string& error);
    void Accept();
    void Wake();
    void Pull();
    void Beat();
    void Attach(const std::shared_ptr<StreamClient>& client, std::optional<uint64_t> lastId);
    void Detach(StreamClient* client);
};

namespace {

// One connection, plain or TLS: reads requests one after another and
// answers them, or turns into an event stream.
template <class Stream>
class Connection : public StreamClient, public std::enable_shared_from_this<Connection<Stream>> {
public:
    template <class... Args>
    Connection(WebServer::Impl& server, bool overLimit, Args&&... args)
        : server_(server), stream_(std::forward<Args>(args)...), overLimit_(overLimit) {
        ++server_.connectionCount;
    }
    ~Connection() override { --server_.connectionCount; }

    void Run() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            Read();
        } else {
            beast::get_lowest_layer(stream_).expires_after(HandshakeTimeout);
            stream_.async_handshake(ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (ec) {
                                            self->Close();
                                            return;
                                        }
                                        self->Read();
                                    });
        }
    }

    void Send(const StreamText& text) override {
        if (closed_) {
            return;
        }
        queuedBytes_ += text->size();
        queue_.push_back(text);
        if (queuedBytes_ > server_.options.StreamQueueBytes) {
            // A browser this far behind is stuck or too slow: drop it, and
            // let it come back with Last-Event-ID when it can.
            Drop();
            return;
        }
        if (!writing_) {
            WriteNext();
        }
    }

    void Drop() override { Close(); }

    void Close() {
        if (closed_) {
            return;
        }
        // Detach may drop the hub's reference, the last one of an idle stream.
        const auto keep = this->shared_from_this();
        closed_ = true;
        queue_.clear();
        if (streaming_) {
            server_.Detach(this);
        }
        beast::error_code ignored;
        beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(stream_).close();
    }

private:
    void Read() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.options.MaxHeaderBytes));
        parser_->body_limit(server_.options.MaxBodyBytes);
        beast::get_lowest_layer(stream_).expires_after(server_.options.RequestTimeout);
        http::async_read(
            stream_, buffer_, *parser_,
            [self = this->shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (closed_) {
            return;
        }
        if (ec == http::error::header_limit) {
            Error(431, "request header too large");
            return;
        }
        if (ec == http::error::body_limit) {
            Error(413, "request body too large");
            return;
        }
        if (ec) {
            Close();
            return;
        }
        const auto& request = parser_->get();
        if (overLimit_) {
            auto response = Plain(503, "too many connections (at most " +
                                           std::to_string(server_.options.MaxConnections) +
                                           "); try again later");
            response->set(http::field::retry_after, "5");
            Write(response, false);
            return;
        }
        const std::string target(request.target());
        const std::string path = target.substr(0, target.find('?'));
        if (server_.options.Credentials && path != "/healthz" &&
            !Authorized(*server_.options.Credentials,
                        std::string(request[http::field::authorization]))) {
            auto response = Plain(401, "a user name and password are needed");
            response->set(http::field::www_authenticate,
                          "Basic realm=\"VX-30\", charset=\"UTF-8\"");
            Write(response, request.keep_alive());
            return;
        }
        WebRequest asked;
        asked.Method = std::string(request.method_string());
        asked.Target = target;
        asked.AcceptLanguage = std::string(request[http::field::accept_language]);
        WebResponse answer = server_.site.Answer(asked, NowMs());
        const bool head = request.method() == http::verb::head;
        if (answer.Stream && !head) {
            const std::string header(request["Last-Event-ID"]);
            StartStream(std::move(answer.Filter), header.empty() ? answer.LastEventId : header);
            return;
        }
        auto response = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(answer.Status), request.version());
        Common(*response);
        response->set(http::field::content_type, answer.ContentType);
        for (const auto& [name, value] : answer.Headers) {
            response->set(name, value);
        }
        if (answer.Headers.end() ==
            std::find_if(answer.Headers.begin(), answer.Headers.end(),
                         [](const auto& h) { return h.first == "Cache-Control"; })) {
            response->set(http::field::cache_control, "no-store");
        }
        if (head) {
            response->content_length(answer.Body.size());
        } else {
            response->body() = std::move(answer.Body);
            response->prepare_payload();
        }
        Write(response, request.keep_alive());
    }

    static void Common(http::response<http::string_body>& response) {
        response.set(http::field::server, "vx30");
        for (const auto& [name, value] : SecurityHeaders) {
            response.set(name, value);
        }
    }

    std::shared_ptr<http::response<http::string_body>> Plain(int status, const std::string& text) {
        auto response = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(status), 11);
        Common(*response);
        response->set(http::field::content_type, "text/plain; charset=utf-8");
        response->set(http::field::cache_control, "no-store");
        response->body() = text + "\n";
        response->prepare_payload();
        return response;
    }

    void Error(int status, const std::string& text) { Write(Plain(status, text), false); }

    void Write(const std::shared_ptr<http::response<http::string_body>>& response, bool keepAlive) {
        response->keep_alive(keepAlive);
        beast::get_lowest_layer(stream_).expires_after(server_.options.WriteTimeout);
        http::async_write(
            stream_, *response,
            [self = this->shared_from_this(), response, keepAlive](beast::error_code ec, size_t) {
                if (ec || !keepAlive) {
                    self->Close();
                    return;
                }
                self->Read();
            });
    }

    void StartStream(StreamFilter filter, const std::string& lastEventId) {
        Filter = std::move(filter);
        streaming_ = true;
        std::string header = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream; "
                             "charset=utf-8\r\nCache-Control: no-store\r\nX-Accel-Buffering: "
                             "no\r\nConnection: close\r\nServer: vx30\r\n";
        for (const auto& [name, value] : SecurityHeaders) {
            header += std::string(name) + ": " + value + "\r\n";
        }
        header += "\r\n";
        header += StreamRetry;
        beast::get_lowest_layer(stream_).expires_never();
        Send(std::make_shared<const std::string>(std::move(header)));
        server_.Attach(std::static_pointer_cast<StreamClient>(this->shared_from_this()),
                       ParseEventId(lastEventId));
        WatchForClose();
    }

    // A browser sends nothing on a stream; reading shows at once when it
    // goes away, instead of at the next message.
    void WatchForClose() {
        stream_.async_read_some(net::buffer(discard_),
                                [self = this->shared_from_this()](beast::error_code ec, size_t) {
                                    if (ec || self->closed_) {
                                        self->Close();
                                        return;
                                    }
                                    self->WatchForClose();
                                });
    }

    void WriteNext() {
        if (closed_ || queue_.empty()) {
            writing_ = false;
            if (!closed_) {
                beast::get_lowest_layer(stream_).expires_never();
            }
            return;
        }
        writing_ = true;
        // Everything queued in one write: one system call for all the
        // messages of a poll cycle instead of one each.
        auto batch = std::make_shared<std::vector<StreamText>>(
            queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(
                                                 std::min<size_t>(queue_.size(), MaxBatch)));
        std::vector<net::const_buffer> buffers;
        for (const StreamText& text : *batch) {
            buffers.push_back(net::buffer(*text));
        }
        beast::get_lowest_layer(stream_).expires_after(server_.options.WriteTimeout);
        net::async_write(stream_, buffers,
                         [self = this->shared_from_this(), batch](beast::error_code ec, size_t) {
                             if (ec || self->closed_) {
                                 self->Close();
                                 return;
                             }
                             for (const StreamText& text : *batch) {
                                 self->queuedBytes_ -= text->size();
                                 self->queue_.pop_front();
                             }
                             self->WriteNext();
                         });
    }

    static constexpr size_t MaxBatch = 64;

    WebServer::Impl& server_;
    Stream stream_;
    bool overLimit_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::deque<StreamText> queue_;
    size_t queuedBytes_ = 0;
    char discard_[512];
    bool writing_ = false;
    bool streaming_ = false;
    bool closed_ = false;
};

} // namespace

bool WebServer::Impl::LoadTls(std::string& error) {
    const bool cert = !options.CertificateFile.empty(), key = !options.KeyFile.empty();
    if (cert != key) {
        error = "TLS needs both a certificate (--http-cert) and its key (--http-key)";
        return false;
    }
    if (!cert) {
        if (options.Credentials) {
            error = "a password (--http-password-file) needs TLS (--http-cert and --http-key): "
                    "it would cross the network in the clear";
            return false;
        }
        return true;
    }
    std::string certificate, privateKey;
    for (auto [path, content] : {std::pair{&options.CertificateFile, &certificate},
                                 std::pair{&options.KeyFile, &privateKey}}) {
        const FileReadResult read = ReadWholeFile(*path, TextFileSizeCap, *content);
        if (read.Status != FileReadStatus::Ok) {
            error = *path + ": " +
                    (read.Status == FileReadStatus::Missing ? "No such file" : read.Error);
            return false;
        }
    }
    tls.emplace(ssl::context::tls_server);
    tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                     ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 |
                     ssl::context::single_dh_use);
    beast::error_code ec;
    tls->use_certificate_chain(net::buffer(certificate), ec);
    if (ec) {
        error = options.CertificateFile + ": not a usable certificate (" + ec.message() + ")";
        return false;
    }
    tls->use_private_key(net::buffer(privateKey), ssl::context::pem, ec);
    if (ec) {
        error = options.KeyFile + ": not a usable private key (" + ec.message() + ")";
        return false;
    }
    return true;
}

void WebServer::Impl::Accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            if (ec != net::error::operation_aborted && acceptor.is_open()) {
                Accept(); // e.g. out of descriptors for a moment
            }
            return;
        }
        // Stream messages are small and must go out at once, not wait for
        // the peer's delayed acknowledgement (Nagle).
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        const size_t open = connectionCount.load();
        if (open >= 2 * options.MaxConnections) {
            // Far past the limit: not even a 503, so a flood costs nothing.
            socket.close(ignored);
        } else {
            const bool overLimit = open >= options.MaxConnections;
            if (connections.size() > 2 * options.MaxConnections) {
                connections.remove_if([](const auto& weak) { return weak.expired(); });
            }
            if (tls) {
                auto c = std::make_shared<Connection<beast::ssl_stream<beast::tcp_stream>>>(
                    *this, overLimit, std::move(socket), *tls);
                connections.push_back(c);
                c->Run();
            } else {
                auto c = std::make_shared<Connection<beast::tcp_stream>>(*this, overLimit,
                                                                         std::move(socket));
                connections.push_back(c);
                c->Run();
            }
        }
        Accept();
    });
}

void WebServer::Impl::Wake() {
    if (!wakePending.exchange(true)) {
        net::post(io, [this] {
            wakePending = false;
            Pull();
        });
    }
}

void WebServer::Impl::Pull() {
    StreamHub::Pulled pulled = hub.Pull(NowMs());
    if (pulled.Overflowed) {
        // Events were lost between the model and the hub: every stream
        // starts over from the history.
        auto all = streams;
        for (const auto& client : all) {
            client->Drop();
        }
        return;
    }
    if (pulled.Messages.empty()) {
        return;
    }
    auto all = streams; // a Send may drop a client and change the list
    for (const auto& client : all) {
        for (const StreamMessage& message : pulled.Messages) {
            if (Matches(message, client->Filter)) {
                client->Send(message.Text);
            }
        }
    }
}

void WebServer::Impl::Beat() {
    heartbeat.expires_after(options.Heartbeat);
    heartbeat.async_wait([this](beast::error_code ec) {
        if (ec) {
            return;
        }
        static const StreamText comment = std::make_shared<const std::string>(": keep-alive\n\n");
        auto all = streams;
        for (const auto& client : all) {
            client->Send(comment);
        }
        Beat();
    });
}

void WebServer::Impl::Attach(const std::shared_ptr<StreamClient>& client,
                             std::optional<uint64_t> lastId) {
    // Numbered changes first, so the start is exact: nothing between the
    // state it sends and the messages that follow.
    Pull();
    streams.push_back(client);
    ++streamCount;
    for (const StreamText& text : hub.Start(client->Filter, lastId, NowMs())) {
        client->Send(text);
    }
}

void WebServer::Impl::Detach(StreamClient* client) {
    const size_t before = streams.size();
    streams.remove_if([client](const auto& entry) { return entry.get() == client; });
    streamCount -= before - streams.size();
}

WebServer::WebServer(FleetModel& model, PageTexts texts, HistorySource* history,
                     WebServerOptions options)
    : impl_(std::make_unique<Impl>(model, std::move(texts), history, std::move(options))) {}

WebServer::~WebServer() {
    Stop();
}

bool WebServer::Start(std::string& error) {
    Impl& s = *impl_;
    if (s.running) {
        return true;
    }
    if (!s.LoadTls(error)) {
        return false;
    }
    const std::string where = s.options.Address + ":" + std::to_string(s.options.Port);
    beast::error_code ec;
    const auto address = net::ip::make_address(s.options.Address, ec);
    if (ec) {
        error = where + ": not an IP address";
        return false;
    }
    const tcp::endpoint endpoint(address, s.options.Port);
    s.acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        s.acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        s.acceptor.listen(net::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        error = where + ": " + ec.message();
        beast::error_code ignored;
        s.acceptor.close(ignored);
        return false;
    }
    s.port = s.acceptor.local_endpoint().port();
    s.site.Model().SetListener([impl = impl_.get()] { impl->Wake(); });
    s.Accept();
    s.Beat();
    s.running = true;
    s.thread = std::thread([impl = impl_.get()] { impl->io.run(); });
    return true;
}

void WebServer::Stop() {
    Impl& s = *impl_;
    if (!s.running) {
        return;
    }
    s.site.Model().SetListener(nullptr);
    net::post(s.io, [impl = impl_.get()] {
        beast::error_code ignored;
        impl->acceptor.close(ignored);
        impl->heartbeat.cancel();
        for (auto& weak : impl->connections) {
            if (auto connection = weak.lock()) {
                connection->Drop();
            }
        }
        impl->connections.clear();
    });
    // The closed connections' handlers finish; then run() has nothing left.
    s.thread.join();
    s.running = false;
}

void WebServer::DropStreams() {
    net::post(impl_->io, [impl = impl_.get()] {
        auto all = impl->streams;
        for (const auto& client : all) {
            client->Drop();
        }
    });
}

uint16_t WebServer::Port() const {
    return impl_->port;
}

size_t WebServer::OpenStreams() const {
    return impl_->streamCount.load();
}

size_t WebServer::OpenConnections() const {
    return impl_->connectionCount.load();
}

} // namespace vx30::web
