#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/FailureLog.h"

namespace server {

struct ListenerOptions {
    std::string host = "127.0.0.1";
    int port = 8088;               // 0: any free port
    int threads = 64;              // requests handled at once
    std::size_t maxHeader = 8192;  // request line and headers
    std::size_t maxBody = 8192;
    double headerSeconds = 5;        // from a request's first byte to the end of its headers
    double bodySeconds = 5;          // from the end of the headers to the end of the body
    double idleSeconds = 5;          // a kept-alive connection waiting for its next request
    double writeSeconds = 5;         // writing one reply
    int maxPerAddress = 64;          // open connections per remote address
    std::set<std::string> uncapped;  // addresses without that cap (a load balancer)
    int maxConnections = 10000;      // open connections in all
    int keepAliveRequests = 1000;    // requests per connection
    double drainSeconds = 10;        // Stop waits this long for requests being handled
};

// A request whose headers and body have been read in full and passed the framing checks.
struct FramedRequest {
    int fd = -1;
    std::string peer;  // the connection's remote address
    int peerPort = 0;
    std::string_view bytes;  // request line, headers and body, exactly
    std::string_view method;
    std::string_view target;
    bool lastOnConnection = false;  // the reply must close the connection
    double writeSeconds = 5;
    // The value of header `name` (case-insensitive), empty when absent.
    std::string_view Header(std::string_view name) const;
    std::vector<std::pair<std::string_view, std::string_view>> headers;
};

// Accepts connections and reads requests in one event loop, so that a slow or idle client holds a
// few bytes of buffer and no thread: each request must arrive whole within its deadlines, framed
// without ambiguity (one Content-Length, no Transfer-Encoding, well-formed header lines). Complete
// requests go to a pool of `threads` workers, which call the handler; the handler writes the reply
// and answers whether the connection may serve another request. Refusals of the framing layer are
// answered here as JSON {"code": N} and the connection closed after them.
class HttpListener {
  public:
    // Writes the reply to request.fd; false closes the connection afterwards.
    using Handler = std::function<bool(const FramedRequest& request)>;

    struct Counters {
        std::atomic<std::int64_t> open{0};
        std::atomic<std::int64_t> accepted{0};
        std::atomic<std::int64_t> refusedBusy{0};
        std::atomic<std::int64_t> refusedFraming{0};
        std::atomic<std::int64_t> timedOut{0};
    };

    HttpListener(ListenerOptions options, Handler handler);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    bool Bind(std::string* error);
    int Port() const { return port_; }
    // Serves until Stop; Stop closes the listening socket and idle connections, lets the requests
    // being handled finish (closing their connections) for at most drainSeconds, then returns.
    void Run();
    void Stop();
    bool Running() const { return running_; }
    const Counters& Stats() const { return counters_; }

    // "HTTP/1.1 <status> ...\r\n" with a JSON {"code": code} body and Connection: close.
    static std::string ErrorReply(int status, int code);

  private:
    struct Connection;
    void Accept();
    void OnReadable(Connection& c);
    void Advance(Connection& c);  // frames what is buffered; dispatches a complete request
    void Refuse(Connection& c, int status, int code);
    void Close(int fd);
    void Worker();
    void Returned();
    void CheckDeadlines();

    const ListenerOptions options_;
    Handler handler_;
    int maxConnections_;
    FailureLog fdWarnings_;
    bool acceptPaused_ = false;
    std::chrono::steady_clock::time_point acceptAgain_;
    int listenFd_ = -1;
    int epollFd_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> running_{false};
    Counters counters_;

    // Owned by the event loop.
    std::unordered_map<int, std::unique_ptr<Connection>> connections_;
    std::unordered_map<std::string, int> perAddress_;
    int busy_ = 0;

    // Event loop -> workers, and back.
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Connection*> queue_;
    std::vector<std::pair<Connection*, bool>> done_;  // connection, keep open
    bool workersQuit_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace server
