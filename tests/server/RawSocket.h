#pragma once
// A client on a raw loopback socket, for what a library client would never send or would hide:
// slow drips, broken framing, pipelining, connections held across a server's stop.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace server_testing {

// Connects from `source` (127.0.0.2 and up stand for other machines); Connected() tells whether the
// server took the connection.
class Raw {
  public:
    Raw(int port, const char* source) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &from.sin_addr);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~Raw() { ::close(fd_); }
    bool Connected() const { return connected_; }
    bool Send(std::string_view bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Everything until the server closes, or until `wait` passes; closed_ tells which.
    std::string ReadToClose(std::chrono::milliseconds wait = std::chrono::milliseconds(5000)) {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + wait;
        std::string out;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            pollfd p{fd_, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return out;
            char buf[4096];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                closed_ = true;
                return out;
            }
            out.append(buf, static_cast<std::size_t>(n));
        }
    }
    bool Closed() const { return closed_; }
    // Whether the server has sent anything (or closed) yet, without reading it.
    bool Answered() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

inline std::string FormRequest(std::string_view path, std::string_view body,
                               std::string_view extraHeaders = "") {
    return engine::Cat("POST ", path,
                       " HTTP/1.1\r\nHost: game\r\nContent-Type: application/x-www-form-urlencoded\r\n",
                       extraHeaders, "Content-Length: ", body.size(), "\r\n\r\n", body);
}

// The status of the first reply in `bytes`, 0 when there is none.
inline int StatusOf(const std::string& bytes) {
    if (!bytes.starts_with("HTTP/1.1 ")) return 0;
    return std::atoi(bytes.c_str() + 9);
}
inline int CodeOf(const std::string& bytes) {
    const auto at = bytes.find("\r\n\r\n");
    if (at == std::string::npos) return -100;
    const auto body = nlohmann::json::parse(bytes.substr(at + 4), nullptr, false);
    return body.is_object() ? body.value("code", -100) : -100;
}

}  // namespace server_testing
