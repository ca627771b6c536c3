/*
 * Turns a resource name into a file under an ordered list of roots and reads it whole into memory.
 * ResolvePath checks the shape of the name and probes the roots one by one, and the loaders read
 * the path it returns. The only shared state is the configured root list; a lookup works on its
 * own copy, so disk work happens outside the lock. Nothing is cached, so each load searches the
 * disk again, and failures come back as an empty optional.
 */
#include "engine/services/Resources.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/services/Printable.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::mutex gMutex;
std::vector<fs::path> gPaths;
// While false, SearchPaths() works out the defaults anew on each call instead of using gPaths.
bool gPathsSet = false;

// The error_code overload makes a missing or unreachable path answer false instead of throwing.
// Links are followed, so a link to a regular file counts.
bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// In one root: the exact file, else (name without extension) the first file with that stem.
std::optional<fs::path> FindIn(const fs::path& root, std::string_view name) {
    // Joining with an absolute path would discard the root, which is why ResolvePath refuses a
    // leading slash before coming here.
    const fs::path candidate = root / fs::path(name);
    if (IsRegularFile(candidate)) return candidate;
    // A dot in the last component counts as an extension: "track.v2" is looked up exactly and
    // never by stem.
    if (candidate.has_extension()) return std::nullopt;
    std::error_code ec;
    // The folder listed includes any folders in the name: "sprites/wheel" searches root/sprites.
    // If it does not exist, ec is set and the loop is skipped.
    fs::directory_iterator it(candidate.parent_path(), ec), end;
    std::optional<fs::path> best;
    const std::string stem = candidate.filename().string();
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // Only the last extension is dropped for the comparison, so "levels.en.bytes" has the stem
        // "levels.en" and does not match "levels".
        if (p.stem().string() != stem || !p.has_extension() || !IsRegularFile(p)) continue;
        // Directory order is unspecified; keeping the smallest file name makes the choice
        // repeatable, "intro.mp3" before "intro.ogg".
        if (!best || p.filename() < best->filename()) best = p;
    }
    return best;
}

// The whole file in one sized read (a resource is read once, often megabytes: streaming it a byte
// at a time cost more than deciphering it).
template <class Container>
std::optional<Container> ReadFile(const fs::path& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return std::nullopt;
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    Container data;
    data.resize(static_cast<std::size_t>(size));
    const std::size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), file.get());
    // A file that shrank after it was measured gives a short read and counts as a failure, so no
    // partly filled buffer is returned.
    if (got != data.size() || std::ferror(file.get())) return std::nullopt;
    // A file that grew since its size was taken: take the rest too.
    char more[4096];
    while (const std::size_t n = std::fread(more, 1, sizeof more, file.get()))
        data.insert(data.end(), more, more + n);
    // fread returns 0 both at the end of the file and on an error; only this check tells them
    // apart.
    if (std::ferror(file.get())) return std::nullopt;
    return data;
}

// Reads at most maxBytes + 1 bytes, so a file that grows after the size check is still caught.
std::optional<std::vector<std::uint8_t>> ReadFileUpTo(const fs::path& path, std::uintmax_t maxBytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return std::nullopt;
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    std::vector<std::uint8_t> data;
    if (!ec) data.reserve(static_cast<std::size_t>(std::min(size, maxBytes) + 1));
    std::uint8_t chunk[64 * 1024];
    // A file of exactly maxBytes gets one more read, which shows whether anything follows. Whole
    // chunks are appended, so the result may pass the limit and the caller has to compare its
    // size.
    while (data.size() <= maxBytes) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
        if (n == 0) break;
        data.insert(data.end(), chunk, chunk + n);
    }
    if (std::ferror(file.get())) return std::nullopt;
    return data;
}
}  // namespace

fs::path Resources::ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
    // Other platforms: SDL knows (it needs no initialisation for this).
    fs::path dir;
    if (char* base = SDL_GetBasePath()) {
        // SDL's path ends in a separator, so parent_path() only strips that: "/opt/game/" becomes
        // "/opt/game". The string belongs to the caller and is released with SDL_free.
        dir = fs::path(base).parent_path();
        SDL_free(base);
    }
    return dir;
}

std::vector<fs::path> Resources::DefaultSearchPaths() { return DefaultSearchPaths(ExecutableDir()); }

std::vector<fs::path> Resources::DefaultSearchPaths(const fs::path& exeDir) {
    std::vector<fs::path> paths;
    bool installed = false;
    // With an unknown executable folder these roots would become relative to the working
    // directory, so they are left out.
    if (!exeDir.empty()) {
        paths.push_back(exeDir / "resources");
        // Normalising is purely textual: "/opt/game/bin/../resources" becomes
        // "/opt/game/resources" without resolving links. Roots are listed whether or not they
        // exist.
        paths.push_back((exeDir / ".." / "resources").lexically_normal());
        const fs::path share = (exeDir / ".." / "share" / "zentrix-crumbix").lexically_normal();
        paths.push_back(share);
        std::error_code ec;
        installed = fs::is_directory(share, ec);
    }
#ifdef ZC_INSTALL_PREFIX
    paths.push_back(fs::path(ZC_INSTALL_PREFIX) / "share" / "zentrix-crumbix");
#endif
#ifdef ZC_SOURCE_ASSETS_DIR
    // An installed game uses its own files only: a file missing from the install must show, not be
    // quietly taken from the source tree it was built from.
    if (!installed) paths.push_back(ZC_SOURCE_ASSETS_DIR);
#else
    (void)installed;
#endif
    return paths;
}

void Resources::SetSearchPaths(std::vector<fs::path> paths) {
    std::lock_guard lock(gMutex);
    // Must be read before the move below, which leaves the argument's contents unspecified.
    gPathsSet = !paths.empty();
    gPaths = std::move(paths);
}

std::vector<fs::path> Resources::SearchPaths() {
    {
        // The inner scope releases the lock before the defaults are computed, since that touches
        // the disk.
        std::lock_guard lock(gMutex);
        if (gPathsSet) return gPaths;
    }
    return DefaultSearchPaths();
}

bool Resources::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Walks the components between slashes. "a/../b" yields "a", then ".." and is refused; "a//b"
    // yields an empty part. For the last part min() turns "no slash found" into the end of the
    // name, and start then moves past the size and ends the loop.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Resources::ResolvePath(std::string_view name) {
    if (!IsValidName(name)) {
        Log::Error(Cat("Resources: refused the name '", Printable(name),
                       "' (must be relative, without '.' or '..')"));
        return std::nullopt;
    }
    // One copy serves both the search and the message, so the log names the folders that were
    // really tried.
    const auto roots = SearchPaths();
    for (const auto& root : roots) {
        if (auto found = FindIn(root, name)) return found;
    }
    std::string searched;
    for (const auto& root : roots) searched += (searched.empty() ? "" : ", ") + root.string();
    Log::Warning(Cat("Resources: '", Printable(name), "' not found in ",
                     searched.empty() ? "(no search paths)" : searched));
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name) {
    const auto path = ResolvePath(name);
    if (!path) return std::nullopt;
    auto data = ReadFile<std::vector<std::uint8_t>>(*path);
    // ResolvePath has already logged a refused or missing name; only a read failure is logged
    // here.
    if (!data) Log::Error(Cat("Resources: cannot read ", path->string()));
    return data;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name, std::uintmax_t maxBytes,
                                                              std::string* error) {
    // Logs before moving the text into `error`, as the string is empty or unspecified afterwards.
    auto fail = [&](std::string why) -> std::optional<std::vector<std::uint8_t>> {
        Log::Error("Resources: " + why);
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const auto path = ResolvePath(name);
    if (!path) {
        // No call to fail() here, since ResolvePath has logged its own line. A refused name gets
        // this text too.
        if (error) *error = "missing from the resource folders";
        return std::nullopt;
    }
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(*path, ec);
    if (ec) return fail(Cat("cannot read ", path->string(), ": ", ec.message()));
    // Checked before reading: an oversized file costs nothing, not seconds of reading.
    if (size > maxBytes)
        return fail(Cat(path->string(), " is ", size, " bytes, over the limit of ", maxBytes));
    auto data = ReadFileUpTo(*path, maxBytes);
    if (!data) return fail(Cat("cannot read ", path->string()));
    // Catches a file that passed the first check and then grew while being read.
    if (data->size() > maxBytes) return fail(Cat(path->string(), " grew over the limit of ", maxBytes, " bytes"));
    return data;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    const auto path = ResolvePath(name);
    if (!path) return std::nullopt;
    auto data = ReadFile<std::string>(*path);
    if (!data) Log::Error(Cat("Resources: cannot read ", path->string()));
    return data;
}

}  // namespace engine
