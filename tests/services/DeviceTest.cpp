/*
 * Checks the device services as a caller meets them: the stored identifier, the route tables, the
 * clipboard, opening addresses, the quit flag and the data folder. Device and DataDir are reached
 * through static calls, so what one test sets is still there for the next. For that reason tests
 * put back the data folder, reachability override, headless mode and quit flag they change. The
 * identifier tests point DataDir at temporary folders and compare what Device returns with the
 * file it leaves there.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/testing/TempDir.h"
#include "engine/core/Log.h"
#include "engine/services/DataDir.h"
#include "engine/services/Device.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Copies the whole stream buffer, so blanks and line ends take part in comparisons. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DeviceTest : public ::testing::Test {
  protected:
    // Nothing here creates the "data" subfolder, so the tests also depend on it being made on
    // first use.
    void SetUp() override { DataDir::Set(dir_.path() / "data"); }
    // An empty path drops the override. This runs before dir_ is destroyed, so DataDir does not
    // keep pointing into it.
    void TearDown() override { DataDir::Set({}); }
    TempDir dir_;
};

TEST_F(DeviceTest, DeviceIdIsMadeOnceAndKept) {
    const std::string id = Device::UniqueIdentifier();
    EXPECT_TRUE(Device::IsUuid(id)) << id;
    // In the 8-4-4-4-12 layout, index 14 (8 + 1 + 4 + 1) is the first digit of the third group,
    // which holds the UUID version; 4 means random.
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(ReadFile(DataDir::File("device-id")), id + "\n");
    EXPECT_EQ(Device::UniqueIdentifier(), id);

    // Another data folder holding a valid id: that one is used.
    TempDir other;
    // Blanks around the id are dropped, but its capital letters must come back unchanged.
    std::ofstream(other / "device-id") << "  0F8FAD5B-D9CB-469F-A165-70867728950E\n";
    DataDir::Set(other.path());
    EXPECT_EQ(Device::UniqueIdentifier(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    // Going back must give the first id again: the id belongs to the data folder, not to the
    // process.
    DataDir::Set(dir_.path() / "data");
    EXPECT_EQ(Device::UniqueIdentifier(), id);
}

TEST_F(DeviceTest, InvalidDeviceIdFileIsReplacedAndLogged) {
    // An empty file, a wrong shape, an id one digit short (11 in the last group instead of 12) and
    // a file far longer than any id.
    const std::string bads[] = {"", "not-a-uuid", "0f8fad5b-d9cb-469f-a165-70867728950",
                                std::string(5000, 'a')};
    for (const std::string& bad : bads) {
        TempDir folder;
        std::ofstream(folder / "device-id") << bad;
        DataDir::Set(folder.path());
        // The count covers the whole process, so only its growth says anything about this call.
        const int warnings = Log::Count(LogLevel::Warning);
        const std::string id = Device::UniqueIdentifier();
        EXPECT_TRUE(Device::IsUuid(id));
        EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
        // The whole id lets anyone act as this player on the game server: logs show only its start.
        const std::string line = Log::LastLine(LogLevel::Warning);
        EXPECT_EQ(line.find(id), std::string::npos) << line;
        EXPECT_NE(line.find(id.substr(0, 8) + "..."), std::string::npos) << line;
        EXPECT_EQ(ReadFile(folder / "device-id"), id + "\n");
    }
    DataDir::Set(dir_.path() / "data");
}

// The texts follow the layout of Linux's /proc/net/route and /proc/net/ipv6_route, so the result
// does not depend on the machine's own network.
TEST(DeviceReachabilityTest, DefaultRouteThroughARealInterface) {
    const std::string header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const std::string v6Default =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "fe800000000000000000000000000001 00000400 00000001 00000000 00000003 eth0\n";
    // The destination is the same all-zero default, but the flags 00200200 contain the reject bit
    // 0200 and lack the up bit 1.
    const std::string v6Reject =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200 eth0\n";
    // IPv4 addresses are hex with the low byte first: 0102A8C0 is 192.168.2.1. Flags 0003 mean up
    // (1) plus gateway (2), so 0002 is a gateway route that is down.
    struct Case {
        std::string v4, v6;
        bool reachable;
    } const cases[] = {
        {header + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", "", true},
        {header + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", "",
         false},  // subnet only
        {header + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", "", false},  // not up
        {header + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", "", false},
        {header, v6Default, true},
        {header, v6Reject, false},
        {"", "", false},
        {"garbage\nmore garbage 1 2 3 zz\n", "x y\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v4 + c.v6);
        EXPECT_EQ(Device::HasDefaultRoute(c.v4, c.v6), c.reachable);
    }
}

TEST(DeviceReachabilityTest, OverrideWins) {
    // The result is ignored because it depends on the machine.
    Device::IsNetworkReachable();  // the real check runs without failing
    Device::SetReachabilityOverride(false);
    EXPECT_FALSE(Device::IsNetworkReachable());
    Device::SetReachabilityOverride(true);
    EXPECT_TRUE(Device::IsNetworkReachable());
    Device::SetReachabilityOverride(std::nullopt);
}

TEST(DeviceClipboardTest, InProcessWithoutVideoAndSdlWithIt) {
    // Video must still be off here, or the first half would not exercise the in-process clipboard.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    Device::SetClipboard("ABC-123");
    EXPECT_EQ(Device::GetClipboard(), "ABC-123");

    // Must come before SDL starts video, which reads it. The dummy driver needs no display; a
    // driver already chosen is kept.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Device::SetClipboard("through SDL ✓");
    EXPECT_EQ(Device::GetClipboard(), "through SDL ✓");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DeviceOpenUrlTest, OnlyWebAndMailAddressesAreOpenedAndRecorded) {
    Device::SetHeadless(true);
    Device::ClearOpenedUrls();
    // Scheme letters match in either case, a bare "https:" has nothing to open, and one blank or
    // line break refuses the whole address.
    struct Case {
        std::string url;
        bool opened;
    } const cases[] = {
        {"https://example.org/rate?id=1", true},
        {"HTTP://example.org", true},
        {"mailto:help@example.org?subject=Hi", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:", false},
        {"example.org", false},
        {"", false},
        {"https://example.org/\n--flag", false},
        {"https://example.org/a b", false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Device::OpenUrl(c.url), c.opened);
        if (c.opened) expected.push_back(c.url);
    }
    EXPECT_EQ(Device::OpenedUrls(), expected);
    Device::SetHeadless(false);
}

TEST(DeviceTestMisc, QuitFlagAndBuildIdentity) {
    EXPECT_FALSE(Device::QuitRequested());
    Device::RequestQuit();
    Device::RequestQuit();
    EXPECT_TRUE(Device::QuitRequested());
    Device::ClearQuitRequest();
    EXPECT_EQ(Device::AppId(), ZC_APP_ID);
    EXPECT_EQ(Device::Version(), ZC_VERSION);
    // An empty ZC_VERSION would pass the comparison above, so it is ruled out separately.
    EXPECT_FALSE(Device::Version().empty());
}

TEST(DataDirTest, FollowsXdgThenHomeAndIsCreatedOnFirstUse) {
    TempDir root;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Later setenv calls may invalidate the pointers from getenv, so the texts are copied. The
    // pointers then serve only to tell unset from empty.
    const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";

    setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    EXPECT_EQ(DataDir::Default(), root / "xdg" / "zentrix-crumbix");
    setenv("XDG_DATA_HOME", "relative/path", 1);  // invalid by the XDG rules
    setenv("HOME", (root / "home").c_str(), 1);
    EXPECT_EQ(DataDir::Default(), root / "home" / ".local" / "share" / "zentrix-crumbix");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataDir::Get(), root / "home" / ".local" / "share" / "zentrix-crumbix");
    EXPECT_TRUE(fs::is_directory(DataDir::Get()));

    DataDir::Set(root / "override" / "nested");
    EXPECT_EQ(DataDir::File("settings.db"), root / "override" / "nested" / "settings.db");
    EXPECT_TRUE(fs::is_directory(root / "override" / "nested"));
    DataDir::Set({});

    // A variable that was unset is unset again rather than left empty. The checks above are
    // EXPECTs, so a failed one still reaches this.
    xdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    home ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace engine
