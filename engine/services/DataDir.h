#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// The player's data folder: stored settings, device id, analytics and logs live here.
class DataDir {
  public:
    // The folder, created on first use (and again if it was removed). Default:
    // $XDG_DATA_HOME/zentrix-crumbix, else ~/.local/share/zentrix-crumbix. A folder that cannot be
    // created is logged once per path and still returned, so callers fail on their own write.
    static std::filesystem::path Get();
    // Overrides the folder (--data-dir, tests); an empty path goes back to the default.
    static void Set(const std::filesystem::path& path);
    // Get() / name.
    static std::filesystem::path File(std::string_view name);
    // The conventional folder without any override, not created.
    static std::filesystem::path Default();
};

}  // namespace engine
