#include "engine/services/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr const char* kFolderName = "zentrix-crumbix";

std::mutex gMutex;
std::filesystem::path gOverride;
std::filesystem::path gLastFailed;

std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}
}  // namespace

std::filesystem::path DataDir::Default() {
    // By the XDG base-directory rules a relative XDG_DATA_HOME is invalid and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / kFolderName;
    }
    const auto home = HomeDir();
    if (!home.empty()) return home / ".local" / "share" / kFolderName;
    return std::filesystem::current_path() / kFolderName;
}

std::filesystem::path DataDir::Get() {
    std::lock_guard lock(gMutex);
    const auto dir = gOverride.empty() ? Default() : gOverride;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        if (ec && gLastFailed != dir) {
            gLastFailed = dir;
            Log::Error(Cat("DataDir: cannot create ", dir.string(), ": ", ec.message()));
        }
    }
    return dir;
}

void DataDir::Set(const std::filesystem::path& path) {
    std::lock_guard lock(gMutex);
    gOverride = path.empty() ? path : std::filesystem::absolute(path);
}

std::filesystem::path DataDir::File(std::string_view name) {
    return Get() / std::filesystem::path(name);
}

}  // namespace engine
