/*
 * Turns request entries into JSON lines and appends them to the target picked by Open: a file,
 * standard output or nothing. Write builds the text through Format before it takes the lock, so
 * threads wait for each other only during the output itself. Open has to run before threads start
 * writing, because Write reads file_ outside the lock.
 */
#include "server/AccessLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

namespace server {

AccessLog::~AccessLog() {
    // Open leaves owned_ unset for stdout, so the process's standard output is not closed here.
    if (owned_ && file_) std::fclose(file_);
}

bool AccessLog::Open(const std::string& target, std::string* error) {
    // file_ stays null, which makes Write return at once; a log that is switched off counts as
    // success.
    if (target.empty()) return true;
    if (target == "-") {
        file_ = stdout;
        return true;
    }
    file_ = std::fopen(target.c_str(), "a");
    if (!file_) {
        if (error) *error = "cannot open the access log " + target + ": " + std::strerror(errno);
        return false;
    }
    owned_ = true;
    return true;
}

std::string AccessLog::Format(const Entry& e) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    // A negative code and a uid of 0 become null. The cut at 256 bytes can split a UTF-8
    // character, which the replacing dump below also covers. Durations keep three decimals:
    // 12.3456 is cut to 12345, then written as 12.345.
    nlohmann::json line = {
        {"time", stamp},
        {"remote", e.remote},
        {"method", e.method.substr(0, 16)},
        {"path", e.path.substr(0, 256)},
        {"status", e.status},
        {"code", e.code >= 0 ? nlohmann::json(e.code) : nlohmann::json()},
        {"uid", e.uid > 0 ? nlohmann::json(e.uid) : nlohmann::json()},
        {"bytes_in", e.bytesIn},
        {"bytes_out", e.bytesOut},
        {"ms", static_cast<double>(static_cast<long long>(e.milliseconds * 1000)) / 1000},
    };
    // Paths come from outside: bytes that are not UTF-8 are replaced, never passed on raw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AccessLog::Write(const Entry& entry) {
    if (!file_) return;
    const std::string line = Format(entry) + "\n";
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace server
