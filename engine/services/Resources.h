#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Packaged resources by name. A name is relative and uses "/" ("levels", "sprites/wheel.svg");
// absolute names, empty components and "." or ".." components are refused (logged, nothing).
// Roots are searched in order; in each, an exact file wins, and a name without an extension also
// matches a file with that stem ("levels" finds "levels.bytes"; with several, the first by name).
// A name found nowhere answers nothing and logs one line. Safe to call from a loading thread.
class Resources {
  public:
    // Replaces the roots; an empty list goes back to DefaultSearchPaths().
    static void SetSearchPaths(std::vector<std::filesystem::path> paths);
    static std::vector<std::filesystem::path> SearchPaths();
    // <exe-dir>/resources, <exe-dir>/../resources, <exe-dir>/../share/zentrix-crumbix,
    // <ZC_INSTALL_PREFIX>/share/zentrix-crumbix (when defined), then ZC_SOURCE_ASSETS_DIR unless
    // <exe-dir>/../share/zentrix-crumbix exists (an installed game).
    static std::vector<std::filesystem::path> DefaultSearchPaths();
    static std::vector<std::filesystem::path> DefaultSearchPaths(const std::filesystem::path& exeDir);

    // The file a name resolves to, for loaders that want a path (images, fonts, streamed music).
    static std::optional<std::filesystem::path> ResolvePath(std::string_view name);
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name);
    // The same with a size limit checked before anything is read: a file larger than maxBytes
    // answers nothing (logged), and `error` (when given) says why any load failed.
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name, std::uintmax_t maxBytes,
                                                              std::string* error);
    static std::optional<std::string> LoadText(std::string_view name);

    // Whether a name has the allowed shape (see above); does not look at the disk.
    static bool IsValidName(std::string_view name);
    // The running executable's folder, empty if unknown.
    static std::filesystem::path ExecutableDir();
};

}  // namespace engine
