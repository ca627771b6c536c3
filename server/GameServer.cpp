/*
 * Answers the game's HTTP requests by joining a connection listener to cpp-httplib's routing. The
 * listener calls Serve on a worker thread with a fully read request; Serve settles the client's
 * address, applies the rate limit and lets the library parse the buffered bytes through
 * RequestStream. The handlers set up in Routes then call the GameService, and the logger writes
 * the access log and the metrics. Serve, the handlers and the logger share the thread-local tNote,
 * which Serve fills first and clears last. Bind must succeed before Run; Start does both.
 */
#include "server/GameServer.h"

#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "server/WebFiles.h"

namespace server {
namespace {

using Clock = std::chrono::steady_clock;

// Each request is handled on one worker thread from start to end, so the request being handled
// can keep what the access log and the metrics need here.
struct RequestNote {
    bool started = false;
    Clock::time_point start;
    // Stays -1 in the log and metrics unless SetJson or the handler itself stores a code here.
    int code = -1;
    std::int64_t uid = 0;
    std::string address;
};
// Workers are reused, so Serve overwrites the whole note at the start and resets it on both ways
// out; a stale uid would otherwise show up in a later request's entry.
thread_local RequestNote tNote;

constexpr std::size_t kMaxConfigFile = 256 * 1024;
constexpr const char* kPlatformConfig = "zentrix-crumbix.json";

void SetJson(httplib::Response& res, const GameService::Reply& reply) {
    res.status = reply.status;
    res.set_content(reply.body.dump(), "application/json");
    tNote.code = reply.Code();
    tNote.uid = reply.uid;
}

// HTTP-layer failures get a reply code: 413 becomes 11, 405 becomes 12, 415 becomes 1. A status
// not listed, such as 403, becomes 10.
int CodeForStatus(int status) {
    switch (status) {
        case 413:
            return kTooLarge;
        case 404:
        case 405:
            return kNotFound;
        case 429:
            return kRateLimited;
        case 400:
        case 414:
        case 415:
            return kBadForm;
        default:
            return kServerError;
    }
}

// A request the listener has read whole, handed to cpp-httplib as a stream: reads come from the
// buffered bytes, writes go to the socket within the write deadline.
class RequestStream final : public httplib::Stream {
  public:
    // Refers to the request, which must outlive the stream. The deadline is fixed here, before the
    // request is handled, and is shared by the reply's writes instead of being renewed.
    explicit RequestStream(const FramedRequest& r)
        : r_(r),
          deadline_(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(r.writeSeconds))) {}
    bool is_readable() const override { return at_ < r_.bytes.size(); }
    bool is_writable() const override { return !failed_; }
    ssize_t read(char* ptr, size_t size) override {
        // at_ never passes bytes.size(), so the subtraction cannot wrap; once the buffer is used
        // up this returns 0, the end of the stream.
        const std::size_t n = std::min(size, r_.bytes.size() - at_);
        std::memcpy(ptr, r_.bytes.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    // Sends the whole block or answers -1. The failure sticks in failed_, so later writes give up
    // at once and Serve can drop the connection.
    ssize_t write(const char* ptr, size_t size) override {
        std::size_t sent = 0;
        while (sent < size && !failed_) {
            const ssize_t n = ::send(r_.fd, ptr + sent, size - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // Reached when the send buffer is full. With 5 s allowed and 1.2 s gone, poll
                // waits up to 3800 ms; at 0 or less the write fails without waiting.
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
                pollfd p{r_.fd, POLLOUT, 0};
                if (left > 0 && ::poll(&p, 1, static_cast<int>(left)) > 0) continue;
            }
            failed_ = true;  // a client that does not read its reply in time loses the connection
        }
        return failed_ ? -1 : static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = r_.peer;
        port = r_.peerPort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip.clear();
        port = 0;
    }
    // The library refuses sockets that select() could not watch; this stream never needs select.
    socket_t socket() const override { return r_.fd < FD_SETSIZE ? r_.fd : 0; }
    bool Failed() const { return failed_; }

  private:
    const FramedRequest& r_;
    const Clock::time_point deadline_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace

// cpp-httplib's server with its request processing reachable for requests read elsewhere.
class GameServer::Core : public httplib::Server {
  public:
    using httplib::Server::process_request;
};

// The listener's options are read from options_, not from the moved-from parameter, so options_
// must stay declared before limiter_ and listener_. Routes are set before Bind or Run can let a
// request in.
GameServer::GameServer(GameService& service, AccessLog& log, HttpOptions options)
    : service_(service),
      log_(log),
      options_(std::move(options)),
      limiter_(options_.ratePerSecond, options_.rateBurst),
      http_(std::make_unique<Core>()),
      listener_(
          [this] {
              ListenerOptions l;
              l.host = options_.host;
              l.port = options_.port;
              l.threads = std::max(1, options_.threads);
              l.maxBody = options_.maxBody;
              // Replaces a finer deadline that is 0: with timeoutSeconds 5, headerSeconds 0 and
              // bodySeconds 0.2, headers get 5 s and the body 0.2 s.
              const double t = std::max(1, options_.timeoutSeconds);
              l.headerSeconds = options_.headerSeconds > 0 ? options_.headerSeconds : t;
              l.bodySeconds = options_.bodySeconds > 0 ? options_.bodySeconds : t;
              l.idleSeconds = options_.idleSeconds > 0 ? options_.idleSeconds : t;
              l.writeSeconds = t;
              l.maxPerAddress = std::max(1, options_.maxPerAddress);
              l.maxConnections = std::max(1, options_.maxConnections);
              l.uncapped = options_.trustedProxies;
              return l;
          }(),
          [this](const FramedRequest& r) { return Serve(r); }) {
    Routes();
}

// The thread from Start uses the members, so it has to be joined before they are destroyed.
GameServer::~GameServer() {
    Stop();
}

std::string GameServer::ClientAddress(const FramedRequest& r) const {
    if (!options_.trustedProxies.count(r.peer)) return r.peer;
    const std::string_view real = r.Header("X-Real-IP");
    // Checks length and characters, not the address grammar: "::1" is taken, "unknown" or an empty
    // header falls back to the proxy's own address.
    if (real.empty() || real.size() > 45 ||
        real.find_first_not_of("0123456789abcdefABCDEF.:") != std::string_view::npos) {
        return r.peer;
    }
    return std::string(real);
}

bool GameServer::Serve(const FramedRequest& r) {
    tNote = RequestNote{true, Clock::now(), -1, 0, ClientAddress(r)};
    if (!limiter_.Allow(tNote.address)) {
        // Refused before anything of the request is handled; the connection closes after it.
        RequestStream out(r);
        const std::string reply = HttpListener::ErrorReply(429, kRateLimited);
        out.write(reply.data(), reply.size());
        // The library and its logger do not run on this path, so the log entry and the metric are
        // made by hand.
        AccessLog::Entry e;
        e.remote = tNote.address;
        e.method = r.method;
        e.path = r.target.substr(0, r.target.find('?'));
        e.status = 429;
        e.code = kRateLimited;
        log_.Write(e);
        metrics_.Request("refused", 429, kRateLimited, 0);
        tNote = RequestNote{};
        return false;
    }
    RequestStream stream(r);
    bool closed = false;
    // Routes, replies and logs before it returns, so tNote may be cleared right after. The
    // callback puts the client's address where the logger reads it, in place of the proxy's.
    const bool written = http_->process_request(
        stream, r.lastOnConnection, closed, [](httplib::Request& req) { req.remote_addr = tNote.address; });
    tNote = RequestNote{};
    return written && !closed && !stream.Failed();
}

void GameServer::Routes() {
    httplib::Server& http = *http_;
    http.set_payload_max_length(options_.maxBody);
    // Only for the Keep-Alive header of replies: the listener enforces both.
    http.set_keep_alive_max_count(1000);
    http.set_keep_alive_timeout(std::max(1, options_.timeoutSeconds));

    auto api = [this](const httplib::Request& req, httplib::Response& res) {
        // Only form bodies: a JSON or multipart body is a client of another protocol.
        const std::string type = req.get_header_value("Content-Type");
        if (!type.starts_with("application/x-www-form-urlencoded")) {
            SetJson(res, GameService::Error(kBadForm, 415));
            return;
        }
        SetJson(res, service_.Handle(req.matches[1].str(), req.body, tNote.address));
    };
    // The parentheses are needed even around one name: they make matches[1], which api passes to
    // Handle and by whose presence the logger knows an endpoint.
    http.Post(R"(/v1/api/(proinfo))", api);
    http.Post(R"(/v2/api/(userinfo|addmail|friend|checkcode|use))", api);

    http.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        const bool up = service_.DatabaseAnswers();
        SetJson(res,
                up ? GameService::Reply{200, {{"code", kOk}}, 0} : GameService::Error(kServerError, 503));
    });
    http.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
        const auto& s = listener_.Stats();
        Metrics::Gauges g;
        g.openConnections = s.open;
        g.refusedConnections = s.refusedBusy;
        g.framingRefusals = s.refusedFraming;
        g.timeouts = s.timedOut;
        g.databaseErrors = service_.DatabaseErrors();
        res.set_content(metrics_.Text(g), "text/plain; version=0.0.4");
        tNote.code = kOk;
    });
    http.Get("/zentrix-crumbix.json", [this](const httplib::Request&, httplib::Response& res) {
        // Read at every request, so that an operator's edit is live at once.
        if (options_.publicDir.empty()) {
            SetJson(res, GameService::Error(kNotFound, 404));
            return;
        }
        const std::filesystem::path file = std::filesystem::path(options_.publicDir) / kPlatformConfig;
        std::error_code ec;
        // With an error_code a missing file does not throw; size means nothing once ec is set, so
        // ec is tested first.
        const auto size = std::filesystem::file_size(file, ec);
        if (ec || size > kMaxConfigFile) {
            engine::Log::Error("GameServer: cannot serve " + file.string() +
                               (ec ? ": " + ec.message() : ": larger than 256 KiB"));
            SetJson(res, GameService::Error(kNotFound, 404));
            return;
        }
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        res.set_header("Cache-Control", "no-cache");
        res.set_content(std::move(text), "application/json");
        tNote.code = kOk;
    });

    if (!options_.webDir.empty()) ServeWebFiles(http, options_.webDir);

    // Errors of the HTTP layer (unknown path or method, body too large, bad request line) get the
    // same JSON shape as refusals.
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            // A body means a handler has already chosen the reply. Without this check a 403 with
            // code 3 from the service would leave with code 10.
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            SetJson(res, GameService::Error(CodeForStatus(res.status), res.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown";
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            engine::Log::Error("GameServer: " + req.path + ": " + what);
            SetJson(res, GameService::Error(kServerError, 500));
        });

    http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        AccessLog::Entry e;
        e.remote = req.remote_addr;
        e.method = req.method;
        e.path = req.path;
        e.status = res.status;
        e.code = tNote.code;
        e.uid = tNote.uid;
        e.bytesIn = req.body.size();
        e.bytesOut = res.body.size();
        if (tNote.started) {
            e.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - tNote.start).count();
        }
        const std::size_t slash = req.path.rfind('/');
        // "/v2/api/friend" is counted as "friend"; an unlisted path without a regex capture
        // becomes "other", so that arbitrary paths do not each make a label.
        const bool known = req.matches.size() > 1 || req.path == "/healthz" || req.path == "/metrics" ||
                           req.path == "/zentrix-crumbix.json";
        metrics_.Request(known ? std::string_view(req.path).substr(slash + 1) : "other", res.status,
                         tNote.code, e.milliseconds / 1000);
        log_.Write(e);
    });
}

bool GameServer::Bind(std::string* error) {
    return listener_.Bind(error);
}

void GameServer::Run() {
    listener_.Run();
}

bool GameServer::Start(std::string* error) {
    if (!Bind(error)) return false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

// May be repeated, since a joined thread is no longer joinable. After Start it must not be called
// from a request handler: the join waits for Run, and Run waits for that handler.
void GameServer::Stop() {
    listener_.Stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace server
