#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace sdk {

// Analytics, app events and attribution of the desktop set, as JSON lines appended to
// <data>/analytics/events.jsonl: {"time": ISO-8601 UTC, "service", "event", "params": {...}}.
// A line that cannot be written is logged once per failure run and dropped; the game goes on.
class EventLog {
  public:
    // The file under the current data folder.
    static std::filesystem::path DefaultPath();
    explicit EventLog(std::filesystem::path path = {});
    void Write(std::string_view service, std::string_view event,
               const std::map<std::string, std::string>& params = {});
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    bool failing_ = false;
};

}  // namespace sdk
