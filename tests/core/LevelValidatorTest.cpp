#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CoreTestSupport.h"
#include "core/CatalogueLoader.h"
#include "core/LevelValidator.h"
#include "engine/core/Log.h"
#include "engine/services/Resources.h"
#include "engine/testing/TempDir.h"

using namespace core;

namespace {

Level MakeLevel(std::string letters, std::vector<std::string> answers) {
    Level level;
    level.id = 7;
    level.letters = std::move(letters);
    level.answers = std::move(answers);
    return level;
}

TEST(LevelValidator, PlayableLevelsPassAndEachFaultIsNamed) {
    struct Case {
        const char* name;
        Level level;
        const char* fault;  // empty: playable
    };
    // Each reason must come from the intended rule. NOON needs two N and two O where NWO has one
    // of each. The 13-letter answer also uses A twice with only one A on offer, yet its length has
    // to be named. In N[W@ both symbols are next to the capital letters in ASCII, so a range check
    // that is off by one would let them in. The NUL case passes its length because a plain literal
    // would end at the NUL.
    const Case cases[] = {
        {"first level", MakeLevel("NWO", {"NOW", "OWN", "WON"}), ""},
        {"letters repeat", MakeLevel("ALLBE", {"BALL", "BELL", "ALL"}), ""},
        {"case differs", MakeLevel("now", {"NOW", "own"}), ""},
        {"other script", MakeLevel("ÄPFL", {"ÄPFL"}), ""},
        {"twelve letters", MakeLevel("ABCDEFGHIJKL", {"ABCDEFGHIJKL"}), ""},
        {"no letters", MakeLevel("", {"A"}), "no letters"},
        {"no answers", MakeLevel("ABC", {}), "no answers"},
        {"unspellable", MakeLevel("NWO", {"NOW", "NOON"}), "'NOON' cannot be spelled"},
        {"missing letter", MakeLevel("NWO", {"TOW"}), "'TOW' cannot be spelled"},
        {"duplicated", MakeLevel("NWO", {"NOW", "OWN", "now"}), "'now' is listed twice"},
        {"empty answer", MakeLevel("NWO", {"NOW", ""}), "empty"},
        {"too long", MakeLevel(std::string(104, 'A'), {std::string(104, 'A')}), "104 letters"},
        {"long answer", MakeLevel("ABCDEFGHIJKL", {"ABCDEFGHIJKLA"}), "13 letters"},
        {"NUL letter", MakeLevel(std::string("NO\0W", 4), {"NOW"}), "U+0000"},
        {"digit", MakeLevel("N0W", {"N0W"}), "U+0030"},
        {"bracket beside the letters", MakeLevel("N[W@", {"N[W"}), "U+005B"},
        {"space in answer", MakeLevel("NOW", {"NO W"}), "U+0020"},
        {"emoji", MakeLevel("NOW\xF0\x9F\x98\x80", {"NOW"}), "U+1F600"},
        {"bad UTF-8", MakeLevel("NO\xC3", {"NO"}), "not valid UTF-8"},
        {"overlong UTF-8", MakeLevel("\xC0\xAF", {"A"}), "not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fault = LevelValidator::Check(c.level);
        // The empty text needs its own comparison: find("") matches in any string, so a playable
        // level that was wrongly refused would pass.
        if (*c.fault == '\0') {
            EXPECT_EQ(fault, "");
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        }
    }
}

class CatalogueCheckTest : public ::testing::Test {
  protected:
    engine::TempDir root;
    void SetUp() override {
        ResetCoreState();
        // Has to follow the reset, which empties the search paths.
        engine::Resources::SetSearchPaths({root.path()});
    }
    void TearDown() override {
        ResetCoreState();
        engine::Resources::SetSearchPaths({});
    }
};

TEST_F(CatalogueCheckTest, ABadLevelRefusesTheCatalogueNamingEachBadLevelOnce) {
    WriteEnciphered(root / "data/levels.bytes", R"({"parts":[{"num_levels":4}],"levels":[
        {"id":1,"letters":"NWO","answers":["NOW","OWN"]},
        {"id":2,"letters":"NWO","answers":["NOW","NOW"]},
        {"id":3,"letters":"","answers":[]},
        {"id":4,"letters":"CAT","answers":["DOG","CAT"]}]})");
    const int errors = engine::Log::Count(engine::LogLevel::Error);
    std::string error;
    EXPECT_FALSE(CatalogueLoader::Load(&error));
    EXPECT_NE(error.find("3 levels that cannot be played"), std::string::npos) << error;
    EXPECT_NE(error.find("level 2"), std::string::npos) << error;
    // One line per bad level, then the verdict.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error) - errors, 4);
    EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Error).find("refusing the catalogue"), std::string::npos);
}

TEST_F(CatalogueCheckTest, AnOversizedResourceIsRefusedBeforeItIsRead) {
    std::filesystem::create_directories(root / "data");
    {
        // Sparse: the size is what counts, not the bytes.
        std::ofstream out(root / "data/levels.bytes", std::ios::binary);
        out.seekp(50 * 1024 * 1024);
        out.put('x');
    }
    std::string error;
    EXPECT_FALSE(CatalogueLoader::Load(&error));
    EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
}

}  // namespace
