#pragma once
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "server/AccessLog.h"
#include "server/GameService.h"
#include "server/HttpListener.h"
#include "server/Metrics.h"
#include "server/RateLimiter.h"

namespace httplib {
class Server;
}

namespace server {

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 8088;            // 0: any free port
    int threads = 64;           // requests handled at once (idle connections hold no thread)
    double ratePerSecond = 20;  // per remote address; 0 turns the limit off
    double rateBurst = 40;
    std::string publicDir;       // serves <publicDir>/zentrix-crumbix.json; empty: not served
    std::string webDir;          // serves the web edition's files (server/WebFiles.h); empty: not
    std::size_t maxBody = 8192;  // bytes of a request body
    int timeoutSeconds = 5;      // headers, body, an idle keep-alive and writing a reply, each
    int maxPerAddress = 64;      // open connections per remote address
    int maxConnections = 10000;  // open connections in all
    // Peers (a load balancer) whose X-Real-IP header names the client; from anyone else it is ignored.
    // They are also exempt from maxPerAddress, since all clients arrive through them.
    std::set<std::string> trustedProxies;
    // Finer deadlines than timeoutSeconds, when above 0 (tests use short ones).
    double headerSeconds = 0, bodySeconds = 0, idleSeconds = 0;
};

// The HTTP face of the game service: POST /v1/api/proinfo and /v2/api/{userinfo, addmail, friend,
// checkcode, use} with form bodies, GET /zentrix-crumbix.json (the platform configuration),
// GET /healthz and GET /metrics. Every reply, refusals and HTTP errors included, is a JSON object
// with an integer "code" (/metrics excepted). Connections, deadlines and framing are the
// HttpListener's; routes and replies are cpp-httplib's.
class GameServer {
  public:
    GameServer(GameService& service, AccessLog& log, HttpOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the address; false with the reason in *error.
    bool Bind(std::string* error);
    int Port() const { return listener_.Port(); }
    // Serves until Stop (from another thread or a signal watcher); requests being handled finish.
    void Run();
    // Bind, then serve on a thread of its own until Stop or destruction (tests).
    bool Start(std::string* error);
    void Stop();

  private:
    void Routes();
    bool Serve(const FramedRequest& request);
    std::string ClientAddress(const FramedRequest& request) const;

    GameService& service_;
    AccessLog& log_;
    HttpOptions options_;
    RateLimiter limiter_;
    Metrics metrics_;
    class Core;
    std::unique_ptr<Core> http_;
    HttpListener listener_;
    std::thread thread_;
};

}  // namespace server
