/*
 * Drives the enciphering component frame by frame inside a temporary data folder and looks at the
 * files, counters and log lines it leaves. Each test writes its sources, creates the component on
 * a world object and then runs frames until the routine ends, because the work is spread over
 * several frames. The rest covers the rules that protect other data, since the output folder is
 * deleted before it is filled.
 */
#include <gtest/gtest.h>

#include <set>

#include "CoreTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tools/encrypt/AESEncryption.h"

namespace fs = std::filesystem;
using encrypt::AESEncryption;

namespace {

class EncryptorTest : public ::testing::Test {
  protected:
    TempDir root;  // the data folder: sources in json/, output in out/
    void SetUp() override { engine::World::Get().Clear(); }
    void TearDown() override { engine::World::Get().Clear(); }

    // Both folder names are given relative to the temporary root. The host object belongs to the
    // world, so the returned pointer must not be used after the world is cleared in TearDown.
    AESEncryption* Create(const std::string& json, const std::string& out, int maxCount = 10) {
        auto* host = engine::World::Get().CreateObject("AESEncryption");
        return host->AddComponent<AESEncryption>(json, out, maxCount, root.path());
    }
    // Both calls are needed for one whole frame: the routine's pauses last until the end of a
    // frame, so Update alone would not carry it past them.
    static void Frame() {
        engine::World::Get().Update(1.0 / 60.0);
        engine::World::Get().EndFrame();
    }
    // Stops after 1000 frames, so a routine that never finishes makes the test fail instead of
    // hang.
    static int RunToEnd(AESEncryption* tool) {
        int frames = 0;
        while (!tool->finished() && frames < 1000) Frame(), ++frames;
        return frames;
    }
    // Counts direct entries only, without going into subfolders; directory_iterator throws if the
    // folder does not exist.
    std::size_t FilesIn(const std::string& folder) const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root / folder)) ++n;
        return n;
    }
};

TEST_F(EncryptorTest, PausesEveryMaxCountFilesAndCountsThemAll) {
    for (int i = 0; i < 25; ++i)
        WriteFile(root / "json" / engine::Cat("level", i < 10 ? "0" : "", i, ".json"), "{}");
    AESEncryption* tool = Create("json", "out", 10);

    // Pauses after positions 0, 10 and 20, each until the end of a frame.
    Frame();
    // The file at position 0 is written before the first pause, and the end of that same frame
    // lets positions 1 to 10 through, which makes 11. The next frame adds 11 to 20, and the third
    // adds the last four, 21 to 24.
    EXPECT_EQ(FilesIn("out"), 11u);
    Frame();
    EXPECT_EQ(FilesIn("out"), 21u);
    Frame();
    EXPECT_EQ(FilesIn("out"), 25u);
    EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Info)
                  .find("AESEncryption: files enciphered: 25"),
              std::string::npos)
        << engine::Log::LastLine(engine::LogLevel::Info);
    EXPECT_FALSE(tool->finished());  // EncryptAll waits one more frame end
    Frame();
    EXPECT_TRUE(tool->finished());
    EXPECT_FALSE(tool->failed());
    EXPECT_EQ(tool->pauses(), 3);
    EXPECT_EQ(tool->filesWritten(), 25);
}

TEST_F(EncryptorTest, SubfoldersLandFlatWithBytesNamesAndDecipherBack) {
    WriteFile(root / "json/levels.json", R"({"levels":[]})");
    WriteFile(root / "json/more/extra.json", R"({"data":"A|B"})");
    WriteFile(root / "json/more/jsonlist.json", "[]");
    WriteFile(root / "json/readme.txt", "not data");
    WriteFile(root / "out/stale.bytes", "old");  // the output folder is rebuilt
    AESEncryption* tool = Create("json", "out");
    RunToEnd(tool);
    ASSERT_FALSE(tool->failed());

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(root / "out"))
        names.insert(entry.path().filename().string());
    // Every "json" in a file name becomes "bytes", not just the extension, so jsonlist.json turns
    // into byteslist.bytes. The text file is skipped, and the stale file went with the old folder.
    EXPECT_EQ(names, (std::set<std::string>{"levels.bytes", "extra.bytes", "byteslist.bytes"}));
    const std::string cipher = ReadFile(root / "out/extra.bytes");
    const auto plain = core::AESEncrypt::AESEncryptTool::Instance().Decipher(Bytes(cipher));
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(plain->begin(), plain->end()), R"({"data":"A|B"})");
}

// The source has to be checked before the output folder is deleted; otherwise a mistyped source
// name would cost the files of the last good run.
TEST_F(EncryptorTest, MissingSourceIsReportedAndNothingIsTouched) {
    WriteFile(root / "out/keep.bytes", "keep");
    AESEncryption* tool = Create("absent", "out");
    RunToEnd(tool);
    EXPECT_TRUE(tool->failed());
    EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Error).find("AESEncryption: no such folder "),
              std::string::npos);
    EXPECT_EQ(ReadFile(root / "out/keep.bytes"), "keep");
}

// The output folder is deleted and rebuilt, so it must never be one that holds anything else.
TEST_F(EncryptorTest, RefusesOutputFoldersThatWouldDeleteOtherData) {
    WriteFile(root / "json/a.json", "{}");
    WriteFile(root / "json/sub/keep.txt", "keep");
    WriteFile(root / "plain.txt", "file");
    fs::create_directories(root / "data");
    // The link has a different path text but leads to the source, so the check has to resolve
    // paths before it compares them.
    fs::create_symlink(root / "json", root / "link");
    // With a source outside the root, the data folder case is neither the source nor a parent of
    // it, so only the rule about the data folder itself can refuse it.
    TempDir elsewhere;
    WriteFile(elsewhere / "json/b.json", "{}");
    struct Case {
        const char* name;
        fs::path source;
        fs::path output;
    };
    const Case cases[] = {
        {"same folder", root / "json", root / "json"},
        {"same through ..", root / "json", root / "json/sub/.."},
        {"same through a link", root / "json", root / "link"},
        {"inside the source", root / "json", root / "json/sub"},
        {"contains the source", root / "json/sub", root / "json"},
        {"the data folder", elsewhere / "json", root.path()},
        {"above the data folder", elsewhere / "json", root.path().parent_path()},
        {"a filesystem root", root / "json", "/"},
        {"a file", root / "json", root / "plain.txt"},
        {"empty", root / "json", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A true result means the folder is refused.
        EXPECT_TRUE(encrypt::CheckOutputFolder(c.source, c.output, root.path()));
    }
    // Neither folder exists yet, and that is no reason to refuse: a first run has to create its
    // output. The second also shows that a folder deeper inside the data folder is allowed.
    EXPECT_FALSE(encrypt::CheckOutputFolder(root / "json", root / "out", root.path()));
    EXPECT_FALSE(encrypt::CheckOutputFolder(root / "json", root / "data/out", root.path()));

    // Through the routine: nothing is deleted.
    AESEncryption* tool = Create("json", "json/sub");
    RunToEnd(tool);
    EXPECT_TRUE(tool->failed());
    EXPECT_EQ(ReadFile(root / "json/sub/keep.txt"), "keep");
    EXPECT_EQ(ReadFile(root / "json/a.json"), "{}");
}

TEST_F(EncryptorTest, DeletingAFolderRefusesTheDataFolder) {
    WriteFile(root / "json/a.json", "{}");
    AESEncryption* tool = Create("json", "out");
    RunToEnd(tool);
    // The three calls cover the three outcomes: the data folder is refused and its files stay, an
    // absent folder is only logged, and an ordinary folder inside the root is removed.
    tool->DeleteJsonFile(root.path().string());
    EXPECT_TRUE(fs::exists(root / "json/a.json"));
    tool->DeleteJsonFile((root / "absent").string());
    EXPECT_EQ(engine::Log::LastLine(engine::LogLevel::Info), "AESEncryption: nothing to delete at " + (root / "absent").string());
    tool->DeleteJsonFile((root / "out").string());
    EXPECT_FALSE(fs::exists(root / "out"));
    EXPECT_EQ(engine::Log::LastLine(engine::LogLevel::Info), "AESEncryption: deleted " + (root / "out").string());
}

TEST_F(EncryptorTest, FolderModeEnciphersEachSubfolderIntoItsOwnOutput) {
    WriteFile(root / "json/one/a.json", "{}");
    WriteFile(root / "json/two.d/b.json", "{}");  // a dot in a folder name is still a folder
    WriteFile(root / "json/c.json", "{}");
    AESEncryption* tool = Create("json", "unused");
    // The run started by Create must end first, so that its frames and log lines do not mix with
    // those of the folder run. The ten frames below then leave room for the second routine's
    // pauses.
    RunToEnd(tool);
    tool->WriteEncryptFromFolder((root / "json").string(), (root / "out").string());
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(fs::exists(root / "out/one/a.bytes"));
    EXPECT_TRUE(fs::exists(root / "out/two.d/b.bytes"));
    // The file c.json lies directly in the source and belongs to no subfolder, so this mode leaves
    // it out, and the count in the log is two.
    EXPECT_FALSE(fs::exists(root / "out/c.bytes"));
    EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Info)
                  .find("AESEncryption: folders enciphered: 2"),
              std::string::npos)
        << engine::Log::LastLine(engine::LogLevel::Info);
}

}  // namespace
