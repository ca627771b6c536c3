/*
 * Accepts connections, frames HTTP/1.x requests strictly and hands complete ones to a handler on
 * worker threads. One event-loop thread, in Run, owns the connections: it reads into a buffer,
 * Advance parses it, and a complete request goes through queue_ to a Worker. The worker puts the
 * connection into done_ and wakes the loop, where Returned reuses or closes it. While a connection
 * is Busy the loop leaves it alone, because the request's views point into its buffer. mutex_
 * guards the two queues and workersQuit_. Bind has to succeed before Run.
 */
#include "server/HttpListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/Log.h"

namespace server {
namespace {

using Clock = std::chrono::steady_clock;
using engine::Cat;
using engine::Log;

constexpr int kListenBacklog = 1024;
constexpr std::size_t kMaxHeaders = 64;
constexpr double kLingerSeconds = 1;
// These three repeat kBusy, kBadForm and kTooLarge of GameService.h and must change with them.
constexpr int kBusyCode = 18;
constexpr int kBadFormCode = 1;
constexpr int kTooLargeCode = 11;

Clock::time_point After(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

bool IsTokenChar(unsigned char c) {
    return std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Best effort: the socket is non-blocking and the text short.
void SendSome(int fd, std::string_view text) {
    while (!text.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE. A full
        // buffer also ends the loop, so the text may go out in part.
        const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The text is the key for the per-address count and is compared with uncapped, so entries there
// need inet_ntop's spelling. For another address family it is empty and *port stays as it was.
std::string PeerOf(const sockaddr_storage& addr, int* port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (addr.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&addr);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        *port = ntohs(in->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(&addr);
        ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
        *port = ntohs(in->sin6_port);
    }
    return text;
}

// Offsets into Connection::in, since that string may move its bytes when it grows and views would
// dangle.
struct Span {
    std::size_t at = 0, size = 0;
};

}  // namespace

// The first match wins, and an absent header looks the same as an empty one. The result points
// into the connection's buffer and is good while the request is being handled.
std::string_view FramedRequest::Header(std::string_view name) const {
    for (const auto& [n, v] : headers) {
        if (SameName(n, name)) return v;
    }
    return {};
}

struct HttpListener::Connection {
    // Reading: the loop collects bytes. Busy: a worker has the request. Lingering: the sending
    // side is shut down and input is thrown away until the peer closes or the deadline passes.
    enum class State { Reading, Busy, Lingering };
    int fd = -1;
    std::string peer;
    int peerPort = 0;
    std::string in;
    State state = State::Reading;
    // Its length depends on the phase: idle, headers, body or lingering. It does not count while
    // Busy.
    Clock::time_point deadline;
    std::size_t headerEnd = 0;  // 0 until the headers are complete
    std::size_t bodyLength = 0;
    Span method, target;
    std::vector<std::pair<Span, Span>> headers;
    int served = 0;
    FramedRequest request;
};

namespace {

// Checks the request line and header lines of `head` (without the blank line) strictly; fills the
// spans (offsets into the buffer) and the body length. False for anything ambiguous or malformed.
bool ParseHead(std::string_view head, Span& method, Span& target, std::vector<std::pair<Span, Span>>& headers,
               std::size_t& bodyLength, std::size_t maxBody, bool& tooLarge) {
    headers.clear();
    bodyLength = 0;
    tooLarge = false;
    std::size_t pos = 0;
    // Sets pos past the line's CRLF. After the last line, which has none, pos is beyond
    // head.size(), and that ends the header loop.
    auto nextLine = [&](std::string_view& line) {
        if (pos > head.size()) return false;
        const std::size_t end = head.find("\r\n", pos);
        const std::size_t stop = end == std::string_view::npos ? head.size() : end;
        line = head.substr(pos, stop - pos);
        pos = stop + 2;
        return true;
    };
    std::string_view line;
    if (!nextLine(line)) return false;
    // METHOD SP target SP HTTP/1.x
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp1 == std::string_view::npos || sp2 == std::string_view::npos || sp1 == 0 || sp1 > 16 ||
        sp2 == sp1 + 1)
        return false;
    for (std::size_t i = 0; i < sp1; ++i) {
        if (line[i] < 'A' || line[i] > 'Z') return false;
    }
    for (std::size_t i = sp1 + 1; i < sp2; ++i) {
        if (line[i] <= 0x20 || line[i] >= 0x7f) return false;
    }
    const std::string_view version = line.substr(sp2 + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
    // For "GET /healthz HTTP/1.1" the spaces are at 3 and 12, which gives method {0, 3} and target
    // {4, 8}.
    method = {0, sp1};
    target = {sp1 + 1, sp2 - sp1 - 1};

    int contentLengths = 0, hosts = 0;
    while (pos < head.size()) {
        const std::size_t lineAt = pos;
        nextLine(line);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0 || headers.size() >= kMaxHeaders) return false;
        for (std::size_t i = 0; i < colon; ++i) {
            if (!IsTokenChar(static_cast<unsigned char>(line[i])))
                return false;  // also obs-fold and "Name :"
        }
        std::size_t vb = colon + 1, ve = line.size();
        for (std::size_t i = vb; i < ve; ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            if ((c < 0x20 && c != '\t') || c == 0x7f) return false;  // bare CR or LF, NUL, controls
        }
        while (vb < ve && (line[vb] == ' ' || line[vb] == '\t')) ++vb;
        while (ve > vb && (line[ve - 1] == ' ' || line[ve - 1] == '\t')) --ve;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = line.substr(vb, ve - vb);
        if (SameName(name, "Content-Length")) {
            // Nine digits at most keep stoul from overflowing, and the digit check keeps it from
            // throwing or accepting a sign. A second Content-Length is refused even if it is
            // equal, since the body length must have one reading.
            if (++contentLengths > 1 || value.empty() || value.size() > 9) return false;
            for (const char c : value) {
                if (c < '0' || c > '9') return false;
            }
            bodyLength = static_cast<std::size_t>(std::stoul(std::string(value)));
            // Parsing goes on, so a head that is also malformed gets 400 rather than 413.
            if (bodyLength > maxBody) tooLarge = true;
        } else if (SameName(name, "Transfer-Encoding")) {
            return false;  // bodies come with one Content-Length only
        } else if (SameName(name, "Host")) {
            if (++hosts > 1) return false;
        }
        // In "GET / HTTP/1.1", CRLF, "Host: a" the header line starts at 16, so the name is {16,
        // 4} and the value, without its leading space, {22, 1}.
        headers.push_back({{lineAt, colon}, {lineAt + vb, ve - vb}});
    }
    return true;
}

}  // namespace

HttpListener::HttpListener(ListenerOptions options, Handler handler)
    : options_(std::move(options)),
      handler_(std::move(handler)),
      maxConnections_(options_.maxConnections),
      fdWarnings_("HttpListener") {}

// Run must have returned: it joins the workers, which use the connections and wakeFd_.
HttpListener::~HttpListener() {
    for (auto& [fd, c] : connections_) ::close(fd);
    if (listenFd_ >= 0) ::close(listenFd_);
    if (epollFd_ >= 0) ::close(epollFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

// Builds a whole response by hand; 429 with code 9 has the body {"code":9} and Content-Length 10.
// It announces a close, so the caller must not keep the connection.
std::string HttpListener::ErrorReply(int status, int code) {
    const char* reason = status == 400   ? "Bad Request"
                         : status == 408 ? "Request Timeout"
                         : status == 413 ? "Payload Too Large"
                         : status == 429 ? "Too Many Requests"
                         : status == 431 ? "Request Header Fields Too Large"
                         : status == 503 ? "Service Unavailable"
                                         : "Error";
    const std::string body = Cat("{\"code\":", code, "}");
    std::string extra = status == 429 || status == 503 ? "Retry-After: 1\r\n" : "";
    return Cat("HTTP/1.1 ", status, " ", reason,
               "\r\nContent-Type: application/json\r\nContent-Length: ", body.size(), "\r\n", extra,
               "Connection: close\r\n\r\n", body);
}

bool HttpListener::Bind(std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(options_.port);
    if (::getaddrinfo(options_.host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        if (error) *error = "cannot resolve " + options_.host;
        return false;
    }
    for (addrinfo* a = found; a && listenFd_ < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, kListenBacklog) == 0) {
            listenFd_ = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (listenFd_ < 0) {
        if (error)
            *error = Cat("cannot listen on ", options_.host, ":", options_.port, ": ", std::strerror(errno));
        return false;
    }
    // Connections beyond the descriptors this process may open would fail at accept anyway.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(maxConnections_) + 64 > files.rlim_cur) {
        // Leaves 64 descriptors for other use: with a limit of 1024 and 10000 connections asked
        // for, 960 are allowed. It does not go below 16.
        maxConnections_ = std::max(16, static_cast<int>(files.rlim_cur) - 64);
        Log::Warning(Cat("HttpListener: at most ", maxConnections_, " connections: the open-file limit is ",
                         files.rlim_cur, " (raise it with ulimit -n or LimitNOFILE)"));
    }
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&local), &length);
    PeerOf(local, &port_);
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epollFd_ < 0 || wakeFd_ < 0) {
        if (error) *error = Cat("cannot make the event loop: ", std::strerror(errno));
        return false;
    }
    for (const int fd : {listenFd_, wakeFd_}) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev);
    }
    return true;
}

// Returns without waiting for Run. The flag is set before the wake-up, so the loop finds it when
// it wakes.
void HttpListener::Stop() {
    stopping_ = true;
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
    }
}

void HttpListener::Run() {
    if (epollFd_ < 0) return;
    running_ = true;
    for (int i = 0; i < std::max(1, options_.threads); ++i) workers_.emplace_back([this] { Worker(); });
    epoll_event events[256];
    bool draining = false;
    Clock::time_point drainEnd;
    auto lastScan = Clock::now();
    for (;;) {
        if (stopping_ && !draining) {
            draining = true;
            drainEnd = After(options_.drainSeconds);
            ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
            ::close(listenFd_);
            listenFd_ = -1;
            // Close erases from connections_, so the descriptors are collected first.
            std::vector<int> idle;
            for (auto& [fd, c] : connections_) {
                if (c->state != Connection::State::Busy) idle.push_back(fd);
            }
            for (const int fd : idle) Close(fd);
        }
        if (draining && busy_ == 0) break;
        // Passing the drain time ends nothing; it logs and waits for another period, because a
        // worker still uses the connection.
        if (draining && Clock::now() > drainEnd) {
            Log::Warning(Cat("HttpListener: ", busy_,
                             " requests still running after the drain time; waiting for them"));
            drainEnd = After(options_.drainSeconds);
        }
        if (acceptPaused_ && !draining && Clock::now() >= acceptAgain_) {
            acceptPaused_ = false;
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.fd = listenFd_;
            ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &ev);
        }
        // The 100 ms limit lets deadlines, a paused accept and the drain time be looked at without
        // any traffic.
        const int n = ::epoll_wait(epollFd_, events, 256, 100);
        if (n < 0 && errno != EINTR) {
            Log::Error(Cat("HttpListener: epoll_wait: ", std::strerror(errno)));
            break;
        }
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listenFd_) {
                Accept();
            } else if (fd == wakeFd_) {
                Returned();
            } else if (const auto it = connections_.find(fd); it != connections_.end()) {
                OnReadable(*it->second);
            }
        }
        if (Clock::now() - lastScan > std::chrono::milliseconds(100)) {
            lastScan = Clock::now();
            CheckDeadlines();
        }
    }
    {
        // Set under the mutex, so a worker that has just tested the condition and is about to wait
        // cannot miss the notification.
        std::lock_guard lock(mutex_);
        workersQuit_ = true;
    }
    ready_.notify_all();
    // Connections may be freed only after the join; until then a worker can hold a pointer to one.
    for (auto& w : workers_) w.join();
    workers_.clear();
    Returned();
    std::vector<int> rest;
    for (auto& [fd, c] : connections_) rest.push_back(fd);
    for (const int fd : rest) Close(fd);
    running_ = false;
}

void HttpListener::Accept() {
    for (;;) {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        const int fd =
            ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&addr), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
            if (errno == EMFILE || errno == ENFILE) {
                // The listening socket stays readable: stop watching it for a moment instead of
                // spinning, and say so at most once per interval.
                ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
                acceptPaused_ = true;
                acceptAgain_ = After(0.1);
                fdWarnings_.Report("out of file descriptors; new connections wait");
                return;
            }
            if (errno == ECONNABORTED) continue;
            Log::Error(Cat("HttpListener: accept: ", std::strerror(errno)));
            return;
        }
        ++counters_.accepted;
        int port = 0;
        std::string peer = PeerOf(addr, &port);
        int& count = perAddress_[peer];
        const bool capped = !options_.uncapped.count(peer);
        if ((capped && count >= options_.maxPerAddress) ||
            static_cast<int>(connections_.size()) >= maxConnections_ || stopping_) {
            // The lookup above made an entry for a new address; it is removed again if the
            // connection is refused.
            if (count == 0) perAddress_.erase(peer);
            ++counters_.refusedBusy;
            SendSome(fd, ErrorReply(503, kBusyCode));
            ::close(fd);
            continue;
        }
        ++count;
        ++counters_.open;
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->peer = std::move(peer);
        c->peerPort = port;
        // A new connection that sends nothing counts as idle; the header deadline starts with its
        // first byte.
        c->deadline = After(options_.idleSeconds);
        epoll_event ev{};
        // EPOLLONESHOT gives one event and then silence until the descriptor is armed again. That
        // keeps the loop from reading into a buffer a worker is using.
        ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
        ev.data.fd = fd;
        connections_[fd] = std::move(c);
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev);
    }
}

void HttpListener::OnReadable(Connection& c) {
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            if (c.state == Connection::State::Lingering) continue;  // read and dropped
            // Set once, at the first byte of a request; later bytes do not extend it, so headers
            // sent slowly still have to be complete in time.
            if (c.in.empty() && c.headerEnd == 0) c.deadline = After(options_.headerSeconds);
            c.in.append(chunk, static_cast<std::size_t>(n));
            // Never buffer more than one request can be (and a little of the next).
            if (c.in.size() > options_.maxHeader + options_.maxBody + sizeof chunk) break;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0 && errno == EINTR) continue;
        // Close frees c, so nothing may touch it afterwards.
        Close(c.fd);  // end of stream or a reset: a partial request is dropped
        return;
    }
    if (c.state == Connection::State::Reading) Advance(c);
    if (c.state != Connection::State::Busy) {
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
        ev.data.fd = c.fd;
        ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, c.fd, &ev);
    }
}

// May be called again as bytes arrive; a nonzero headerEnd means the head is parsed already. It
// leaves the connection Reading when more is needed, Busy when queued or Lingering when refused,
// and the caller re-arms the descriptor unless it is Busy.
void HttpListener::Advance(Connection& c) {
    if (c.headerEnd == 0) {
        const std::size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (c.in.size() > options_.maxHeader) Refuse(c, 431, kTooLargeCode);
            return;
        }
        if (end + 4 > options_.maxHeader) {
            Refuse(c, 431, kTooLargeCode);
            return;
        }
        bool tooLarge = false;
        if (!ParseHead(std::string_view(c.in).substr(0, end), c.method, c.target, c.headers, c.bodyLength,
                       options_.maxBody, tooLarge)) {
            Refuse(c, 400, kBadFormCode);
            return;
        }
        if (tooLarge) {
            Refuse(c, 413, kTooLargeCode);
            return;
        }
        c.headerEnd = end + 4;
        c.deadline = After(options_.bodySeconds);
        // This step is reached once per request, since headerEnd is now set; 100 Continue is of
        // use only while body bytes are missing.
        if (c.in.size() < c.headerEnd + c.bodyLength) {
            for (const auto& [n, v] : c.headers) {
                if (SameName(std::string_view(c.in).substr(n.at, n.size), "Expect") &&
                    SameName(std::string_view(c.in).substr(v.at, v.size), "100-continue")) {
                    SendSome(c.fd, "HTTP/1.1 100 Continue\r\n\r\n");
                }
            }
        }
    }
    // With headerEnd 120 and bodyLength 30, 150 bytes are needed; if 170 are there, the last 20
    // stay for the next request.
    if (c.in.size() < c.headerEnd + c.bodyLength) return;

    // Views are made only now, when the buffer stops changing until the worker is done.
    const std::string_view all(c.in);
    FramedRequest& r = c.request;
    r.fd = c.fd;
    r.peer = c.peer;
    r.peerPort = c.peerPort;
    r.bytes = all.substr(0, c.headerEnd + c.bodyLength);
    r.method = all.substr(c.method.at, c.method.size);
    r.target = all.substr(c.target.at, c.target.size);
    r.headers.clear();
    for (const auto& [n, v] : c.headers)
        r.headers.emplace_back(all.substr(n.at, n.size), all.substr(v.at, v.size));
    // With keepAliveRequests 3 the third request has served 2, and 2 + 1 >= 3 makes it the last.
    r.lastOnConnection = stopping_ || c.served + 1 >= options_.keepAliveRequests;
    r.writeSeconds = options_.writeSeconds;
    // State and count are changed before the worker can see the connection. The raw pointer stays
    // valid because the deadline and drain paths do not close Busy connections.
    c.state = Connection::State::Busy;
    ++busy_;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&c);
    }
    ready_.notify_one();
}

// Does not arm the descriptor; that is left to the caller of Advance. As the state is no longer
// Reading, CheckDeadlines later closes the connection without a second reply.
void HttpListener::Refuse(Connection& c, int status, int code) {
    ++counters_.refusedFraming;
    SendSome(c.fd, ErrorReply(status, code));
    // Half-close and read what the client still sends for a moment, so that closing does not reset
    // the connection before the refusal has been read.
    ::shutdown(c.fd, SHUT_WR);
    c.state = Connection::State::Lingering;
    c.in.clear();
    c.in.shrink_to_fit();
    c.headerEnd = 0;
    c.deadline = After(kLingerSeconds);
}

// A descriptor not in the map is ignored. Closing also takes it out of epoll. The address entry
// goes when its count reaches 0, so perAddress_ does not keep addresses without open connections.
void HttpListener::Close(int fd) {
    const auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    ::close(fd);
    const auto a = perAddress_.find(it->second->peer);
    if (a != perAddress_.end() && --a->second <= 0) perAddress_.erase(a);
    connections_.erase(it);
    --counters_.open;
}

void HttpListener::Worker() {
    for (;;) {
        Connection* c = nullptr;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return workersQuit_ || !queue_.empty(); });
            // On quitting, queued requests are still handled first; a worker leaves when the queue
            // is empty.
            if (queue_.empty()) return;
            c = queue_.front();
            queue_.pop_front();
        }
        bool keep = false;
        try {
            keep = handler_(c->request);
        } catch (const std::exception& e) {
            Log::Error(Cat("HttpListener: a request handler threw: ", e.what()));
        }
        {
            std::lock_guard lock(mutex_);
            // From here on the loop owns the connection again and may free it, so the worker must
            // not use c afterwards.
            done_.emplace_back(c, keep && !c->request.lastOnConnection);
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
    }
}

void HttpListener::Returned() {
    std::uint64_t count = 0;
    // Resets the wake-up counter before done_ is taken. The other way round, a connection added in
    // between could lose its wake-up and wait for the next one.
    [[maybe_unused]] const auto n = ::read(wakeFd_, &count, sizeof count);
    std::vector<std::pair<Connection*, bool>> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(done_);
    }
    for (auto& [c, keep] : done) {
        --busy_;
        if (stopping_) {
            Close(c->fd);
            continue;
        }
        if (!keep) {
            // As after a refusal: half-close and drain, so that unread bytes do not reset the reply.
            ::shutdown(c->fd, SHUT_WR);
            c->state = Connection::State::Lingering;
            c->in.clear();
            c->headerEnd = 0;
            c->deadline = After(kLingerSeconds);
            epoll_event ev{};
            ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
            ev.data.fd = c->fd;
            ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, c->fd, &ev);
            continue;
        }
        // Removes the finished request and keeps pipelined bytes behind it. The views in
        // c->request are stale until Advance fills them again.
        c->in.erase(0, c->headerEnd + c->bodyLength);
        c->headerEnd = 0;
        c->bodyLength = 0;
        ++c->served;
        c->state = Connection::State::Reading;
        c->deadline = After(c->in.empty() ? options_.idleSeconds : options_.headerSeconds);
        if (!c->in.empty()) Advance(*c);  // a pipelined request
        // A pipelined request may have made it Busy again; then it must stay unarmed.
        if (c->state != Connection::State::Busy) {
            epoll_event ev{};
            ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
            ev.data.fd = c->fd;
            ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, c->fd, &ev);
        }
    }
}

// Busy connections are skipped, since a worker writes to the socket under its own deadline.
void HttpListener::CheckDeadlines() {
    const auto now = Clock::now();
    std::vector<int> expired;
    for (auto& [fd, c] : connections_) {
        if (c->state == Connection::State::Busy || now < c->deadline) continue;
        // A request begun and not finished in time is answered; an idle connection just closed.
        if (c->state == Connection::State::Reading && !c->in.empty()) {
            ++counters_.timedOut;
            SendSome(fd, ErrorReply(408, kBadFormCode));
        }
        expired.push_back(fd);
    }
    for (const int fd : expired) Close(fd);
}

}  // namespace server
