#pragma once
#include <filesystem>
#include <string>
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

    // One running game per data folder: takes an advisory lock on "<folder>/zentrix-crumbix.lock"
    // for the life of the process (the system drops it when the process ends, killed or not).
    // False, with `error` saying so, while another process holds it. A folder where no lock file
    // can be made or opened (read-only) goes unlocked: nothing can be written there to fight over.
    static bool Lock(const std::filesystem::path& folder, std::string* error);
    static void Unlock();

    // What was written in the folder is made to last: nothing to do on the desktop; in a browser
    // the folder's copy in IndexedDB is brought up to date (in the background).
    static void Sync();
};

}  // namespace engine
