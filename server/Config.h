#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace server {

// The switches and levels the server hands out ("proinfo"), and the users marked as testers, from
// the server's own JSON file. Every key is optional (built-in defaults); an unknown key or a value
// the game could not use is an error, so a typo never goes live.
struct ServerConfig {
    int pid = 10;                    // the one product this server answers for
    int open = 0;                    // cash switch
    std::string open1 = "20";        // rating prompt level
    std::string open2 = "20";        // cash doubling level
    std::string open3 = "1|1|1|1|1|1|1|1|1|1|1";  // eleven switch texts
    std::string open4 = "1";         // "0" hides the invite entry point
    std::string open9 = "0";         // restore "uid|chapter|sub|level|coins|cash", or "0"
    std::set<std::int64_t> white;    // tester user ids ("white" in the user data)

    // Reads a config file; nothing, with the reason in *error, when it cannot be used.
    static std::optional<ServerConfig> Load(const std::string& path, std::string* error);
    static std::optional<ServerConfig> Parse(std::string_view text, std::string* error);
};

}  // namespace server
