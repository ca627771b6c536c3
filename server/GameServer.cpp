#include "server/GameServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "server/WebFiles.h"

namespace server {
namespace {

using Clock = std::chrono::steady_clock;

// Each connection is served on one pool thread, one request after another, so the request being
// served can keep what the access log needs here.
struct RequestNote {
    bool started = false;
    Clock::time_point start;
    int code = -1;
    std::int64_t uid = 0;
};
thread_local RequestNote tNote;

constexpr int kListenBacklog = 1024;
constexpr std::size_t kMaxConfigFile = 256 * 1024;
constexpr const char* kPlatformConfig = "zentrix-crumbix.json";

void SetJson(httplib::Response& res, const GameService::Reply& reply) {
    res.status = reply.status;
    res.set_content(reply.body.dump(), "application/json");
    tNote.code = reply.Code();
    tNote.uid = reply.uid;
}

int CodeForStatus(int status) {
    switch (status) {
        case 413: return kTooLarge;
        case 404:
        case 405: return kNotFound;
        case 429: return kRateLimited;
        case 400:
        case 414:
        case 415: return kBadForm;
        default: return kServerError;
    }
}

}  // namespace

GameServer::GameServer(GameService& service, AccessLog& log, HttpOptions options)
    : service_(service),
      log_(log),
      options_(std::move(options)),
      limiter_(options_.ratePerSecond, options_.rateBurst),
      http_(std::make_unique<httplib::Server>()) {
    Routes();
}

GameServer::~GameServer() {
    Stop();
}

void GameServer::Routes() {
    httplib::Server& http = *http_;
    const auto threads = static_cast<std::size_t>(std::max(1, options_.threads));
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_payload_max_length(options_.maxBody);
    http.set_read_timeout(options_.timeoutSeconds, 0);
    http.set_write_timeout(options_.timeoutSeconds, 0);
    http.set_keep_alive_timeout(options_.timeoutSeconds);
    http.set_keep_alive_max_count(1000);
    http.set_tcp_nodelay(true);
    // The library listens with a backlog of 5, which drops connections when many clients arrive at
    // once; the listening socket is kept so that Bind can widen it.
    http.set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        listenSocket_ = sock;
    });

    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        tNote = RequestNote{true, Clock::now(), -1, 0};
        if (!limiter_.Allow(req.remote_addr)) {
            res.set_header("Retry-After", "1");
            SetJson(res, GameService::Error(kRateLimited, 429));
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    auto api = [this](const httplib::Request& req, httplib::Response& res) {
        // Only form bodies: a JSON or multipart body is a client of another protocol.
        const std::string type = req.get_header_value("Content-Type");
        if (!type.starts_with("application/x-www-form-urlencoded")) {
            SetJson(res, GameService::Error(kBadForm, 415));
            return;
        }
        SetJson(res, service_.Handle(req.matches[1].str(), req.body));
    };
    http.Post(R"(/v1/api/(proinfo))", api);
    http.Post(R"(/v2/api/(userinfo|addmail|friend|checkcode|use))", api);

    http.Get("/healthz", [](const httplib::Request&, httplib::Response& res) {
        SetJson(res, {200, {{"code", kOk}}, 0});
    });
    http.Get("/zentrix-crumbix.json", [this](const httplib::Request&, httplib::Response& res) {
        // Read at every request, so that an operator's edit is live at once.
        if (options_.publicDir.empty()) {
            SetJson(res, GameService::Error(kNotFound, 404));
            return;
        }
        const std::filesystem::path file = std::filesystem::path(options_.publicDir) / kPlatformConfig;
        std::error_code ec;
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
    http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        SetJson(res, GameService::Error(CodeForStatus(res.status), res.status));
        return httplib::Server::HandlerResponse::Handled;
    }));
    http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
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
        tNote = RequestNote{};
        log_.Write(e);
    });
}

bool GameServer::Bind(std::string* error) {
    if (options_.port == 0) {
        port_ = http_->bind_to_any_port(options_.host);
    } else {
        port_ = http_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        if (error) *error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        return false;
    }
    // Listening again on a listening socket only changes its backlog (capped by net.core.somaxconn).
    if (listenSocket_ >= 0 && ::listen(listenSocket_, kListenBacklog) != 0) {
        engine::Log::Warning("GameServer: cannot widen the listen backlog; bursts of connections may fail");
    }
    return true;
}

void GameServer::Run() {
    http_->listen_after_bind();
}

bool GameServer::Start(std::string* error) {
    if (!Bind(error)) return false;
    thread_ = std::thread([this] { Run(); });
    // The listener thread may fail at once (the socket was closed under it): wait a bounded time.
    for (int i = 0; i < 5000 && !http_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!http_->is_running()) {
        if (error) *error = "the listener did not start";
        Stop();
        return false;
    }
    return true;
}

void GameServer::Stop() {
    http_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace server
