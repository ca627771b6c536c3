#include <gtest/gtest.h>

#include <cstring>

#include "CoreTestSupport.h"
#include "core/Catalogue.h"
#include "core/CatalogueBinary.h"
#include "core/CatalogueLoader.h"
#include "core/CatalogueReader.h"
#include "engine/core/Log.h"

using core::CatalogueLoader;

namespace {

// The lengths of the version and of the part's name enter the offsets used by the damage cases, so
// changing either moves them. One level has valid words and the other has none, which takes both a
// filled and an empty list through the pack.
core::LevelData SmallCatalogue() {
    core::LevelData d;
    d.version = "7";
    d.total_levels = 2;
    d.all_words_amount = 5;
    d.parts = {{"First", 1, 2, {}}};
    d.levels = {{"ACT", 1, {"ACT", "CAT"}, {}}, {"DOGS", 2, {"DOG", "GOD"}, {"DOGS"}}};
    return d;
}

// Writes v low byte first, as the pack stores its numbers: 1000 becomes E8 03 00 00. The vector
// must already hold the four bytes from at onwards.
void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

// What the build packs reads back as exactly what the JSON sources read as.
TEST(CatalogueBinary, BuildPacksMatchTheJsonSources) {
    const std::filesystem::path sources = ZC_TEST_JSON_DIR, packaged = ZC_TEST_RESOURCES_DIR;
    if (!std::filesystem::exists(packaged / core::kPackedLevelsResource)) GTEST_SKIP() << "no packs built";
    std::string error;
    core::LevelData fromJson, fromPack;
    ASSERT_TRUE(core::ReadLevelData(ReadFile(sources / "levels.json"), fromJson, &error)) << error;
    const auto levels = CatalogueLoader::DecipherText(Bytes(ReadFile(packaged / core::kPackedLevelsResource)), &error);
    ASSERT_TRUE(levels) << error;
    ASSERT_TRUE(core::UnpackLevelData(Bytes(*levels), fromPack, &error)) << error;
    EXPECT_TRUE(fromPack == fromJson);

    core::ExtraData extraJson, extraPack;
    ASSERT_TRUE(core::ReadExtraData(ReadFile(sources / "extra.json"), extraJson, &error)) << error;
    const auto extra = CatalogueLoader::DecipherText(Bytes(ReadFile(packaged / core::kPackedExtraResource)), &error);
    ASSERT_TRUE(extra) << error;
    ASSERT_TRUE(core::UnpackExtraData(Bytes(*extra), extraPack, &error)) << error;
    EXPECT_EQ(extraPack.data, extraJson.data);
}

// The game's catalogue reads the pack in place: the same levels as the records, as views.
TEST(CatalogueBinary, CatalogueViewsReadAsTheRecords) {
    const core::LevelData records = SmallCatalogue();
    const auto catalogue = core::Catalogue::FromLevelData(records, {"DOT"});
    EXPECT_EQ(catalogue.Version(), "7");
    ASSERT_EQ(catalogue.Levels().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const core::Level& record = records.levels[i];
        const core::CatalogueLevel& view = catalogue.Levels()[i];
        EXPECT_EQ(view.letters, record.letters);
        EXPECT_EQ(view.id, record.id);
        EXPECT_EQ(view.answers.ToStrings(), record.answers);
        EXPECT_EQ(view.validWords.ToStrings(), record.validWords);
    }
    EXPECT_EQ(catalogue.Levels()[1].answers[1], "GOD");
    ASSERT_EQ(catalogue.Chapters().size(), 1u);
    EXPECT_EQ(catalogue.Chapters()[0].parts[0].name, "First");
    EXPECT_EQ(catalogue.Chapters()[0].parts[0].levels.size(), 2u);
    EXPECT_TRUE(catalogue.ExtraWords().contains("DOT"));

    // Moving keeps the views: they point into bytes the catalogue owns.
    core::Catalogue moved = core::Catalogue::FromLevelData(SmallCatalogue());
    core::Catalogue target = std::move(moved);
    EXPECT_EQ(target.Chapters()[0].parts[0].levels[1].validWords[0], "DOGS");
}

// Every cut-short pack fails with a reason, and so does each kind of damage, in both readers.
TEST(CatalogueBinary, DamagedPacksFailWithAReason) {
    const auto good = core::PackLevelData(SmallCatalogue());
    core::LevelData out;
    std::string error;
    ASSERT_TRUE(core::UnpackLevelData(good, out, &error)) << error;
    EXPECT_TRUE(out == SmallCatalogue());
    for (std::size_t n = 0; n < good.size(); ++n) {
        core::LevelData partial;
        error.clear();
        EXPECT_FALSE(core::UnpackLevelData(std::span(good).first(n), partial, &error)) << n;
        EXPECT_NE(error.find("packed catalogue"), std::string::npos) << n << ": " << error;
        error.clear();
        EXPECT_FALSE(core::Catalogue::FromPacked({good.begin(), good.begin() + static_cast<long>(n)}, {}, &error)) << n;
        EXPECT_NE(error.find("packed catalogue"), std::string::npos) << n << ": " << error;
    }

    // Offsets into the small pack: magic 0, version 4, "7" 8..12, totals 13..20, parts count 21.
    const std::size_t levelsCount = 21 + 4 + (4 + 5) + 8;
    struct Case {
        const char* name;
        void (*damage)(std::vector<std::uint8_t>&, std::size_t);
        const char* says;
    } cases[] = {
        {"magic", [](auto& b, std::size_t) { b[0] = 'X'; }, "no 'ZCPL' header"},
        {"version", [](auto& b, std::size_t) { PutU32(b, 4, 2); }, "format version 2"},
        {"string past the end", [](auto& b, std::size_t) { PutU32(b, 8, 1000); }, "version: "},
        {"hostile level count", [](auto& b, std::size_t at) { PutU32(b, at, 0xFFFFFFFF); },
         "more than the limit"},
        {"level count past the end", [](auto& b, std::size_t at) { PutU32(b, at, 1000); }, "cannot fit"},
        {"a byte after the end", [](auto& b, std::size_t) { b.push_back(0); }, "1 bytes after the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = good;
        c.damage(bytes, levelsCount);
        core::LevelData partial;
        error.clear();
        EXPECT_FALSE(core::UnpackLevelData(bytes, partial, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        error.clear();
        EXPECT_FALSE(core::Catalogue::FromPacked(bytes, {}, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }

    core::ExtraData extra;
    const auto words = core::PackExtraData({"CAT|DOG"});
    ASSERT_TRUE(core::UnpackExtraData(words, extra, &error)) << error;
    EXPECT_EQ(extra.data, "CAT|DOG");
    EXPECT_FALSE(core::UnpackExtraData(std::span(words).first(words.size() - 1), extra, &error));
    EXPECT_FALSE(core::UnpackExtraData(good, extra, &error));
    EXPECT_NE(error.find("no 'ZCPX' header"), std::string::npos) << error;
}

// The game reads the pack when there is one, and a damaged pack (logged) gives way to the JSON form.
TEST(CatalogueBinary, LoaderPrefersThePackAndFallsBackToTheJson) {
    ResetCoreState();
    TempDir dir;
    engine::Resources::SetSearchPaths({dir.path()});
    auto packed = SmallCatalogue();
    packed.version = "packed";
    const auto bytes = core::PackLevelData(packed);
    WriteEnciphered(dir.path() / core::kPackedLevelsResource, std::string(bytes.begin(), bytes.end()));
    std::string error;
    auto data = CatalogueLoader::LoadLevelData(&error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->version, "packed");
    auto catalogue = CatalogueLoader::Load(&error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_EQ(catalogue->Version(), "packed");

    WriteEnciphered(dir.path() / CatalogueLoader::kLevelsResource,
                    R"({"version":"json","parts":[{"name":"P","num_levels":1}],)"
                    R"("levels":[{"letters":"ACT","id":1,"answers":["ACT","CAT"]}]})");
    WriteEnciphered(dir.path() / core::kPackedLevelsResource, "not a pack");
    const int warnings = engine::Log::Count(engine::LogLevel::Warning);
    data = CatalogueLoader::LoadLevelData(&error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->version, "json");
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), warnings + 1);
    EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Warning).find("levels.pack' cannot be used"),
              std::string::npos);
    catalogue = CatalogueLoader::Load(&error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_EQ(catalogue->Version(), "json");
    ResetCoreState();
}
