#pragma once
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

// One JSON object per request and line: time (UTC), remote address, method, path, HTTP status,
// reply code, user id, body sizes and duration. Form values (device ids, tokens, mail text) are
// never written. Thread-safe; each line is flushed.
class AccessLog {
  public:
    struct Entry {
        std::string_view remote;
        std::string_view method;
        std::string_view path;
        int status = 0;
        int code = -1;         // -1: none
        std::int64_t uid = 0;  // 0: none
        std::size_t bytesIn = 0;
        std::size_t bytesOut = 0;
        double milliseconds = 0;
    };

    AccessLog() = default;
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    // "-" is standard output; the empty text writes nothing. Appends to a file.
    bool Open(const std::string& target, std::string* error);
    void Write(const Entry& entry);
    static std::string Format(const Entry& entry);

  private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool owned_ = false;
};

}  // namespace server
