#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game asks of the device: identity, network, clipboard, browser, quitting.
class Device {
  public:
    // A stable identifier of this installation: a random UUID made once and kept in
    // <data-dir>/device-id. An unreadable or invalid file is replaced by a new id (logged); if the
    // folder cannot be written the id still holds for the rest of the run. Read again after
    // DataDir::Set changes the folder.
    static std::string UniqueIdentifier();
    // The id as logs show it: its first eight characters. The game server hands a session token to
    // whoever presents the whole id, so a log never holds it in full.
    static std::string IdForLog(std::string_view id);

    // Whether the machine has a network route out (a default route, else an interface other than
    // loopback that is up). Not a probe of any server. The override, when set, wins (tests).
    static bool IsNetworkReachable();
    static void SetReachabilityOverride(std::optional<bool> reachable);
    // True when the text of /proc/net/route or /proc/net/ipv6_route has an up default route
    // through an interface other than loopback.
    static bool HasDefaultRoute(std::string_view ipv4RouteTable, std::string_view ipv6RouteTable);

    // The system clipboard while SDL video is initialised, else a clipboard inside the process.
    static std::string GetClipboard();
    static void SetClipboard(std::string_view text);

    // Opens an http, https or mailto address in the browser; other schemes and control characters
    // are refused (logged, false). Every accepted address is logged and recorded; with
    // SetHeadless(true), or without a real SDL video driver, nothing is launched.
    static bool OpenUrl(std::string_view url);
    static std::vector<std::string> OpenedUrls();
    static void ClearOpenedUrls();
    static void SetHeadless(bool headless);

    // The app loop reads the flag once per frame and ends the run; repeat requests are harmless.
    static void RequestQuit();
    static bool QuitRequested();
    static void ClearQuitRequest();

    // From the build (ZC_APP_ID, ZC_VERSION).
    static std::string_view AppId();
    static std::string_view Version();

    // A new random version-4 UUID in lower-case 8-4-4-4-12 form; IsUuid checks that shape.
    static std::string NewUuid();
    static bool IsUuid(std::string_view text);
};

}  // namespace engine
