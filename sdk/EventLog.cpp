/*
 * Turns each analytics event into one UTC-stamped JSON line and appends it to the log file,
 * opening and closing the file on every call. Besides the path, the only state carried between
 * calls is failing_, which keeps repeated write failures down to one warning until a write
 * succeeds again.
 */
#include "sdk/EventLog.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/DataDir.h"

namespace sdk {

std::filesystem::path EventLog::DefaultPath() { return engine::DataDir::Get() / "analytics" / "events.jsonl"; }

EventLog::EventLog(std::filesystem::path path) : path_(path.empty() ? DefaultPath() : std::move(path)) {}

void EventLog::Write(std::string_view service, std::string_view event,
                     const std::map<std::string, std::string>& params) {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[96];
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    nlohmann::json line = {{"time", stamp}, {"service", service}, {"event", event}, {"params", params}};
    // ec is not looked at; a folder that could not be made shows up as a failed open below.
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    // Replace bad UTF-8 instead of throwing: event texts can carry outside data.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Pushes the buffered line out, so a write error reaches the stream state before it is tested.
    out.flush();
    if (!out) {
        if (!failing_) engine::Log::Warning(engine::Cat("Analytics: cannot append to ", path_.string()));
        failing_ = true;
    } else {
        failing_ = false;
    }
}

}  // namespace sdk
