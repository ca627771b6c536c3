#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// Build settings of the outside services: addresses, keys and ids. Every member has a built-in
// default; the settings file (zentrix-crumbix.conf, "name = value" lines, '#' comments) replaces
// those it names. A value that fails its check is logged and the default kept. (The privacy pages
// the menus open are settings of the shell's settings.json.)
struct Settings {
    // Base address of the platform configuration; "zentrix-crumbix.json?id=..." is appended.
    // Empty: the copy shipped with the game (the app resolves it to a file address).
    std::string config_url;
    // The game server (scheme and host). Empty: the game plays without one and sends nothing.
    std::string game_server_url;
    // The store's details page; "?id=" + package name is appended for the share link.
    std::string store_details_url = "https://store.zentrix.example/apps/details";
    // Rewarded-video ad units: 32 lower-case hexadecimal digits each.
    std::string video_reward_id1 = "0b8e8f3c5a7d4e21b96f1a2c3d4e5f60";
    std::string video_reward_id2 = "1c9f904d6b8e5f32ca7028b3d4e5f601";
    std::string video_reward_id3 = "2da0a15e7c9f6043db8139c4e5f60712";
    // Offer walls and analytics.
    std::string ironsource_app_key = "a1b2c3d4";          // 8 lower-case hex
    std::string tapjoy_sdk_key = "ZxCrumbixTapjoyDesktopKey01";  // letters, digits, '-' and '_'
    std::string tapjoy_placement = "offerwall";
    std::string flurry_api_key = "ZXCRUMBIX0DESKTOP001";  // 20 upper-case letters and digits
    std::string appsflyer_dev_key = "ZxCrumbixDesktopDevKey";  // 22 letters and digits
    // Desktop stand-ins: what "getIsLink" answers, and the attribution answer.
    bool is_link = false;
    bool non_organic = false;
    // Desktop rewarded video: seconds until a requested video is loaded, and its length.
    double video_load_delay = 2.0;
    double video_length = 5.0;

    // One line per setting: name, default, what it is (for --help and the README).
    static std::string Describe();

    // Reads "name = value" text over `out`; every rejected line or value is logged with `source` and
    // its line number, and leaves that setting as it was. Returns the number of problems.
    static int Parse(std::string_view text, std::string_view source, Settings& out);
    // The first existing file of `candidates`, parsed over the defaults; the defaults when none exists.
    static Settings Load(const std::vector<std::filesystem::path>& candidates);

    // The checks, for callers that take a value from elsewhere.
    static bool IsWebAddress(std::string_view text);  // http://, https:// or file:// with no spaces
    static bool IsLowerHex(std::string_view text, size_t length);
};

}  // namespace sdk
