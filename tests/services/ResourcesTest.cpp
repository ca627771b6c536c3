/*
 * Checks the static Resources lookup against throwaway directory trees: which root and file win
 * for a name, what a miss logs, which names are refused and how the default root list is built.
 * The fixture writes its files and then installs two roots with SetSearchPaths. That list is
 * process-wide state, so TearDown resets it with an empty list. A third directory stays outside
 * the roots as the place some refused names try to reach.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/testing/TempDir.h"
#include "engine/core/Log.h"
#include "engine/services/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Parent folders are made first because ofstream does not create directories. The temporary stream
// closes at the end of its statement, so the file is complete on return.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Write(first_ / "levels.bytes", "first levels");
        Write(first_ / "data" / "a.json", "{}");
        Write(second_ / "levels", "second levels");
        Write(second_ / "sprites" / "wheel.svg", "<svg/>");
        Write(second_ / "sprites" / "wheel.png", "png");
        Write(second_ / "fonts" / "round.otf", "otf");
        Write(second_ / "fonts" / "round.ttf", "ttf");
        Write(outside_ / "secret", "secret");
        Resources::SetSearchPaths({first_.path(), second_.path()});
    }
    void TearDown() override { Resources::SetSearchPaths({}); }

    TempDir first_, second_, outside_;
};

TEST_F(ResourcesTest, RootsAreSearchedInOrderExactNameFirst) {
    EXPECT_EQ(Resources::LoadText("levels"), "first levels");  // stem match in the earlier root wins
    EXPECT_EQ(Resources::LoadText("sprites/wheel.svg"), "<svg/>");
    EXPECT_EQ(Resources::LoadText("sprites/wheel"), "png");  // several stems: the first by name
    EXPECT_EQ(Resources::LoadText("fonts/round"), "otf");
    const auto bytes = Resources::LoadBytes("data/a.json");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "{}");
    EXPECT_EQ(Resources::ResolvePath("sprites/wheel.svg"), second_.path() / "sprites" / "wheel.svg");
}

TEST_F(ResourcesTest, MissingNameLogsOneLine) {
    const int warnings = Log::Count(LogLevel::Warning);
    EXPECT_EQ(Resources::LoadBytes("sprites/none.svg"), std::nullopt);
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
    EXPECT_NE(Log::LastLine(LogLevel::Warning).find("sprites/none.svg"), std::string::npos);
    EXPECT_EQ(Resources::LoadText("sprites"), std::nullopt);  // a folder is not a resource
}

TEST_F(ResourcesTest, NamesThatCouldLeaveTheRootsAreRefused) {
    // Climbs out of a root and down into a neighbouring folder by name, the relative counterpart
    // of the absolute path in the list below.
    const std::string escape = "../" + outside_.path().filename().string() + "/secret";
    // The explicit length 8 in the last entry keeps the NUL and the x behind it; built from the
    // plain literal, the string would stop at the NUL and become the valid name "levels".
    const std::string names[] = {
        (outside_ / "secret").string(),
        escape,
        "sprites/../levels",
        "./levels",
        "sprites//wheel.svg",
        "sprites/",
        "",
        "sprites\\wheel.svg",
        std::string("levels\0x", 8),
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // Taken anew for each name, so one refused load has to add exactly one error, and
        // IsValidName, called in between, has to add none.
        const int errors = Log::Count(LogLevel::Error);
        EXPECT_FALSE(Resources::IsValidName(name));
        EXPECT_EQ(Resources::LoadText(name), std::nullopt);
        EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1);
    }
    // Dots inside a longer segment are fine; "." and ".." are refused as whole segments.
    EXPECT_TRUE(Resources::IsValidName("a.b/c..d/e"));
}

TEST(ResourcesDefaultsTest, ExecutableFolderFirstSourceAssetsLast) {
    const auto paths = Resources::DefaultSearchPaths();
    ASSERT_GE(paths.size(), 4u);
    EXPECT_EQ(paths.front(), Resources::ExecutableDir() / "resources");
    EXPECT_EQ(paths[1], (Resources::ExecutableDir() / ".." / "resources").lexically_normal());
    EXPECT_EQ(paths.back(), fs::path(ZC_SOURCE_ASSETS_DIR));
    Resources::SetSearchPaths({});
    EXPECT_EQ(Resources::SearchPaths(), paths);
}

TEST(ResourcesDefaultsTest, InstalledGameDoesNotFallBackToTheSourceTree) {
    TempDir prefix;
    fs::create_directories(prefix.path() / "bin");
    const fs::path exeDir = prefix.path() / "bin";
    // With no share folder beside bin yet, the source assets are the last root; creating that
    // folder below is what removes them from the list.
    EXPECT_EQ(Resources::DefaultSearchPaths(exeDir).back(), fs::path(ZC_SOURCE_ASSETS_DIR));
    fs::create_directories(prefix.path() / "share" / "zentrix-crumbix");
    const auto paths = Resources::DefaultSearchPaths(exeDir);
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(std::count(paths.begin(), paths.end(), fs::path(ZC_SOURCE_ASSETS_DIR)), 0);
    EXPECT_EQ(paths[2], (prefix.path() / "share" / "zentrix-crumbix").lexically_normal());
}

}  // namespace
}  // namespace engine
