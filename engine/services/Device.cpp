/*
 * Answers the game's questions about the machine and carries out its requests to the desktop,
 * through SDL, the file system and the kernel's network tables. One State object behind a mutex
 * holds the cached id, the test override, the fallback clipboard and the record of opened
 * addresses; the quit flag is a separate atomic. The id depends on the folder DataDir gives, and
 * the clipboard and address launching depend on whether SDL video is running at the time of the
 * call.
 */
#include "engine/services/Device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/core/TextUtil.h"
#include "engine/core/Log.h"
#include "engine/services/DataDir.h"
#include "engine/services/Printable.h"
#ifdef __EMSCRIPTEN__
#include "engine/services/web/Browser.h"
#endif

namespace engine {
namespace {
namespace fs = std::filesystem;

// The mutex guards all the other fields. deviceIdDir is the folder deviceId belongs to; when
// DataDir gives another folder, the cached id no longer counts.
struct State {
    std::mutex mutex;
    std::string deviceId;
    fs::path deviceIdDir;
    std::optional<bool> reachabilityOverride;
    std::string clipboard;
    std::vector<std::string> openedUrls;
    bool headless = false;
};

// Built on the first call, which C++ makes thread-safe, so it does not depend on the order in
// which globals are initialised.
State& St() {
    static State state;
    return state;
}

std::atomic<bool> gQuit{false};

// Sets ok to whether the file could be opened; if not, the text is empty. It streams to the end
// instead of asking for a size, because files under /proc report a size of zero.
std::string ReadSmallFile(const fs::path& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    *ok = static_cast<bool>(in);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    return text.str();
}


// Written beside and renamed over, so a crash never leaves half an id.
bool WriteAtomically(const fs::path& path, const std::string& text) {
    // In the same folder, and so normally on the same file system, where a rename can replace the
    // target in one step.
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!(out << text)) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

// The fallback of IsNetworkReachable when neither routing table can be opened. One IPv4 or IPv6
// address on a running interface other than loopback is enough.
bool HasUpInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* it = list; it && !found; it = it->ifa_next) {
        // An interface without an address has a null pointer here.
        if (!it->ifa_addr) continue;
        const int family = it->ifa_addr->sa_family;
        const unsigned flags = it->ifa_flags;
        found = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found;
}

// SDL's dummy and offscreen drivers have no desktop to launch a browser from.
bool HasRealVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}
}  // namespace

// Fills 16 bytes from four random values, low byte first, then sets the version and variant bits
// before writing the hex text.
std::string Device::NewUuid() {
    std::random_device device;
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const unsigned value = device();
        for (std::size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<unsigned char>(value >> (8 * j));
    }
    // Keeps the low four bits: 0xab becomes 0x4b, so the third group starts with 4.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    // Keeps the low six bits: 0xff becomes 0xbf, so the fourth group starts with 8, 9, a or b.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes follow 8, 12, 16 and 20 hex digits, which puts them at text
        // positions 8, 13, 18 and 23, where IsUuid looks for them.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

// Checks only length, dashes and hex digits: upper case passes, and the version and variant are
// not looked at.
bool Device::IsUuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string Device::IdForLog(std::string_view id) {
    // A prefix of eight characters would show such a short id whole, so only dots are returned.
    if (id.size() <= 8) return std::string(id.empty() ? "(none)" : "...");
    return std::string(id.substr(0, 8)) + "...";
}

std::string Device::UniqueIdentifier() {
    State& s = St();
    const fs::path dir = DataDir::Get();
    // Held through the read and write of the file, so two threads making the first call cannot
    // create two different ids. DataDir::Get has already released its own mutex by now.
    std::lock_guard lock(s.mutex);
    if (!s.deviceId.empty() && s.deviceIdDir == dir) return s.deviceId;

    const fs::path file = dir / "device-id";
    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    bool readable = false;
    // Trimming removes the newline that is written after the id below.
    const std::string stored = exists ? std::string(text::Trim(ReadSmallFile(file, &readable))) : std::string();
    if (exists && readable && IsUuid(stored)) {
        s.deviceId = stored;
    } else {
        s.deviceId = NewUuid();
        if (exists) {
            Log::Warning(Cat("Device: ", file.string(), " is ", readable ? "not a valid id" : "unreadable",
                             "; made a new device id ", IdForLog(s.deviceId)));
        } else {
            Log::Info(Cat("Device: made the device id ", IdForLog(s.deviceId)));
        }
        if (!WriteAtomically(file, s.deviceId + "\n")) {
            Log::Error(
                Cat("Device: cannot write ", file.string(), "; the device id holds for this run only"));
        }
    }
    // Set even after a failed write, so later calls return this id instead of making another.
    s.deviceIdDir = dir;
    return s.deviceId;
}

// Looks through the IPv4 rows, then the IPv6 rows, and stops at the first match. Rows with too few
// fields or unreadable flags are skipped, so empty text simply gives no route.
bool Device::HasDefaultRoute(std::string_view ipv4RouteTable, std::string_view ipv6RouteTable) {
    // /proc/net/route: "Iface Destination Gateway Flags ..." with hex fields; RTF_UP is 0x1.
    std::istringstream v4{std::string(ipv4RouteTable)};
    std::string line;
    while (std::getline(v4, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags) || iface == "Iface" || iface == "lo")
            continue;
        unsigned long flagBits = 0;
        try {
            flagBits = std::stoul(flags, nullptr, 16);
        } catch (const std::exception&) {
            continue;
        }
        // Flags of 0003 have the up bit set and match; 0002 does not.
        if (destination == "00000000" && (flagBits & 0x1)) return true;
    }
    // /proc/net/ipv6_route: "dest destlen src srclen nexthop metric refcnt use flags iface".
    std::istringstream v6{std::string(ipv6RouteTable)};
    while (std::getline(v6, line)) {
        std::istringstream fields(line);
        std::string destination, destLength, source, sourceLength, nextHop, metric, refs, use, flags, iface;
        if (!(fields >> destination >> destLength >> source >> sourceLength >> nextHop >> metric >> refs >>
              use >> flags >> iface)) {
            continue;
        }
        // The length must be zero too: a zero destination with a longer prefix covers only part of
        // the address space.
        if (iface == "lo" || destLength != "00" || destination != std::string(32, '0')) continue;
        unsigned long flagBits = 0;
        try {
            flagBits = std::stoul(flags, nullptr, 16);
        } catch (const std::exception&) {
            continue;
        }
        // RTF_UP, and not a reject route (RTF_REJECT 0x200: the kernel's "unreachable" default).
        if ((flagBits & 0x1) && !(flagBits & 0x200)) return true;
    }
    return false;
}

bool Device::IsNetworkReachable() {
    {
        State& s = St();
        std::lock_guard lock(s.mutex);
        if (s.reachabilityOverride) return *s.reachabilityOverride;
    }
#ifdef __EMSCRIPTEN__
    // A page sees no routing table; the browser says whether it is offline.
    return browser::Online();
#endif
    bool ok4 = false;
    bool ok6 = false;
    const std::string v4 = ReadSmallFile("/proc/net/route", &ok4);
    const std::string v6 = ReadSmallFile("/proc/net/ipv6_route", &ok6);
    // One readable table is enough. If it shows no default route the answer is false, and the
    // interfaces are not consulted.
    if (ok4 || ok6) return HasDefaultRoute(v4, v6);
    return HasUpInterface();
}

void Device::SetReachabilityOverride(std::optional<bool> reachable) {
    State& s = St();
    std::lock_guard lock(s.mutex);
    s.reachabilityOverride = reachable;
}

std::string Device::GetClipboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        std::string text;
        if (char* clip = SDL_GetClipboardText()) {
            text = clip;
            // SDL hands over an allocated copy that the caller must free with SDL_free.
            SDL_free(clip);
        }
        return text;
    }
    State& s = St();
    std::lock_guard lock(s.mutex);
    return s.clipboard;
}

void Device::SetClipboard(std::string_view text) {
#ifdef __EMSCRIPTEN__
    // SDL keeps the text for GetClipboard; the page hands it to the system clipboard too.
    browser::WriteClipboard(text);
#endif
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        // The copy supplies the terminating NUL that SDL needs and a string_view does not promise.
        if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
            Log::Error(Cat("Device: cannot set the clipboard: ", SDL_GetError()));
        }
        return;
    }
    State& s = St();
    std::lock_guard lock(s.mutex);
    s.clipboard = std::string(text);
}

// Checks the address, records it, then launches it if a desktop is there. A failed launch returns
// false but stays in the record.
bool Device::OpenUrl(std::string_view url) {
    const auto colon = url.find(':');
    // Without a colon the scheme is empty and the address is refused.
    std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool allowedScheme =
        scheme == "mailto" || ((scheme == "http" || scheme == "https") && url.substr(colon + 1, 2) == "//" &&
                               url.size() > colon + 3);
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || c == ' ';
    });
    if (!allowedScheme || !clean) {
        Log::Error(
            Cat("Device: refused to open the address '", Printable(url), "' (only http, https and mailto)"));
        return false;
    }
    State& s = St();
    bool launch = false;
    {
        std::lock_guard lock(s.mutex);
        s.openedUrls.emplace_back(url);
        // Keeps the latest 100: the 101st pushes out the oldest.
        if (s.openedUrls.size() > 100) s.openedUrls.erase(s.openedUrls.begin());
        // Decided under the lock, but logging and launching happen after its release, so a slow
        // launch does not block other calls.
        launch = !s.headless && HasRealVideo();
    }
    Log::Info(Cat("Device: open ", url, launch ? "" : " (headless: not launched)"));
    if (launch && SDL_OpenURL(std::string(url).c_str()) != 0) {
        Log::Error(Cat("Device: cannot open ", url, ": ", SDL_GetError()));
        return false;
    }
    return true;
}

// Returns a copy, since a reference would be read after the mutex is released.
std::vector<std::string> Device::OpenedUrls() {
    State& s = St();
    std::lock_guard lock(s.mutex);
    return s.openedUrls;
}

void Device::ClearOpenedUrls() {
    State& s = St();
    std::lock_guard lock(s.mutex);
    s.openedUrls.clear();
}

void Device::SetHeadless(bool headless) {
    State& s = St();
    std::lock_guard lock(s.mutex);
    s.headless = headless;
}

void Device::RequestQuit() {
    gQuit.store(true);
}
// Reading does not reset the flag; it stays set until ClearQuitRequest.
bool Device::QuitRequested() {
    return gQuit.load();
}
void Device::ClearQuitRequest() {
    gQuit.store(false);
}

std::string_view Device::AppId() {
    return ZC_APP_ID;
}
std::string_view Device::Version() {
    return ZC_VERSION;
}

}  // namespace engine
