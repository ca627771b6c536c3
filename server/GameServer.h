#pragma once
#include <memory>
#include <string>
#include <thread>

#include "server/AccessLog.h"
#include "server/GameService.h"
#include "server/RateLimiter.h"

namespace httplib {
class Server;
}

namespace server {

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 8088;                // 0: any free port
    int threads = 64;               // connections served at once (a keep-alive connection holds one)
    double ratePerSecond = 20;      // per remote address; 0 turns the limit off
    double rateBurst = 40;
    std::string publicDir;          // serves <publicDir>/zentrix-crumbix.json; empty: not served
    std::string webDir;             // serves the web edition's files (server/WebFiles.h); empty: not
    std::size_t maxBody = 8192;     // bytes of a request body
    int timeoutSeconds = 5;         // reading a request, writing a reply, an idle keep-alive
};

// The HTTP face of the game service: POST /v1/api/proinfo and /v2/api/{userinfo, addmail, friend,
// checkcode, use} with form bodies, GET /zentrix-crumbix.json (the platform configuration) and GET
// /healthz. Every reply, refusals and HTTP errors included, is a JSON object with an integer "code".
class GameServer {
  public:
    GameServer(GameService& service, AccessLog& log, HttpOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the address; false with the reason in *error.
    bool Bind(std::string* error);
    int Port() const { return port_; }
    // Serves until Stop (from another thread or a signal watcher).
    void Run();
    // Bind, then serve on a thread of its own until Stop or destruction (tests).
    bool Start(std::string* error);
    void Stop();

  private:
    void Routes();

    GameService& service_;
    AccessLog& log_;
    HttpOptions options_;
    RateLimiter limiter_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int port_ = 0;
    int listenSocket_ = -1;
};

}  // namespace server
