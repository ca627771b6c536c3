/*
 * Finds the folder for the player's files and keeps a lock file open in it. Get uses the path
 * stored by Set, or Default when there is none, and creates the folder if it is missing. Lock
 * works on the folder its caller passes and does not follow later calls of Set. The override, the
 * last logged failure and the lock's descriptor are shared by the process and guarded by gMutex.
 */
#include "engine/services/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr const char* kFolderName = "zentrix-crumbix";

std::mutex gMutex;
std::filesystem::path gOverride;
std::filesystem::path gLastFailed;
// -1 while no lock is held; gLocked has a meaning only when this is 0 or more.
int gLockFd = -1;
std::filesystem::path gLocked;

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
    // Made absolute now, so a later change of the working directory does not move the folder.
    gOverride = path.empty() ? path : std::filesystem::absolute(path);
}

// Takes no lock itself: Get locks gMutex, which is not recursive.
std::filesystem::path DataDir::File(std::string_view name) {
    return Get() / std::filesystem::path(name);
}

bool DataDir::Lock(const std::filesystem::path& folder, std::string* error) {
    std::lock_guard lock(gMutex);
    // Opening the file again would give a second descriptor whose flock conflicts with the one
    // already held.
    if (gLockFd >= 0 && gLocked == folder) return true;
    if (gLockFd >= 0) close(gLockFd);
    gLockFd = -1;
    const auto path = folder / "zentrix-crumbix.lock";
    // No O_TRUNC: the file may hold the process id of a running holder. O_CLOEXEC keeps a launched
    // program from inheriting the descriptor and holding the lock after this process ends.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock also works on a read-only descriptor, so a file that cannot be written can still be
    // locked.
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Warning(Cat("DataDir: cannot make the lock file ", path.string(), " (", std::strerror(errno),
                         "); running without the one-game-per-folder lock"));
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since pread and close may change errno.
        const int why = errno;
        char pid[32] = {};
        const ssize_t n = pread(fd, pid, sizeof pid - 1, 0);
        close(fd);
        if (why == EWOULDBLOCK) {
            std::string holder(pid, n > 0 ? static_cast<std::size_t>(n) : 0);
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
            if (error)
                *error = Cat("Zentrix Crumbix is already running with the data folder ", folder.string(),
                             holder.empty() ? std::string() : Cat(" (process ", holder, ")"),
                             ". Close it first: two copies would overwrite each other's progress.");
            return false;
        }
        Log::Warning(Cat("DataDir: cannot lock ", path.string(), " (", std::strerror(why),
                         "); running without the one-game-per-folder lock"));
        return true;
    }
    // Who holds it, for the message a second copy shows.
    if (ftruncate(fd, 0) == 0) {
        // Emptied first, or a shorter id would leave old digits: "99\n" over "12345\n" would read
        // "99\n45\n".
        const std::string pid = std::to_string(getpid()) + "\n";
        if (pwrite(fd, pid.data(), pid.size(), 0) < 0)
            Log::Warning(Cat("DataDir: cannot write the process id into ", path.string(), ": ", std::strerror(errno)));
    }
    // Kept open on purpose: closing the descriptor releases the lock.
    gLockFd = fd;
    gLocked = folder;
    return true;
}

void DataDir::Unlock() {
    std::lock_guard lock(gMutex);
    if (gLockFd >= 0) close(gLockFd);
    gLockFd = -1;
}

#ifndef __EMSCRIPTEN__
void DataDir::Sync() {}
#endif

}  // namespace engine
