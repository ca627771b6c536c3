// Disk faults a player's machine produces: a full disk and a read-only data folder. Both need
// mounts, so the cases skip (saying why) where the test may not mount file systems.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/testing/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file system mounted on a folder for the life of the object.
class Mount {
  public:
    // target_ is set only when the mount succeeds and so doubles as the success flag; otherwise
    // error_ keeps the reason for the skip message.
    Mount(const char* source, const fs::path& target, const char* type, unsigned long flags, const char* options) {
        fs::create_directories(target);
        if (mount(source, target.c_str(), type, flags, options) == 0)
            target_ = target;
        else
            error_ = std::strerror(errno);
    }
    ~Mount() {
        // MNT_DETACH takes the mount away even while files on it are open, as when a failed ASSERT
        // leaves the test before the store is closed.
        if (!target_.empty()) umount2(target_.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool ok() const { return !target_.empty(); }
    const std::string& error() const { return error_; }
    // Makes a bind mount read-only.
    bool RemountReadOnly() {
        // Linux ignores MS_RDONLY when a bind mount is first made, so it takes this second call.
        // Only this view becomes read-only; the source folder stays writable.
        return mount(nullptr, target_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }

  private:
    fs::path target_;
    std::string error_;
};

// Writes until the file system says it is full; returns the filler file.
fs::path FillDisk(const fs::path& dir) {
    const fs::path filler = dir / "filler";
    std::FILE* f = std::fopen(filler.c_str(), "wb");
    if (!f) return filler;
    const std::string block(4096, 'z');
    // Flushing after each block makes a full disk show up here instead of staying hidden in the
    // stdio buffer.
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
    return filler;
}

bool HasCorruptCopy(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

// Returns void because ASSERT needs it. A failed ASSERT leaves only this helper, and the calling
// test goes on.
void WriteStore(const fs::path& db, int coins) {
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    PlayerPrefs::SetInt("coins", coins);
    PlayerPrefs::SetString("zentrix_level_progress", "1|0|11");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
}

class PlayerPrefsFaultTest : public ::testing::Test {
  protected:
    // PlayerPrefs is shared by the whole process, so a store left open by an earlier test is
    // closed first.
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }
    TempDir dir_;
};

TEST_F(PlayerPrefsFaultTest, FullDiskKeepsTheStoreTellsWhyAndSavesOnceThereIsRoom) {
    // One megabyte keeps the filling quick and leaves the real disk alone.
    Mount disk("tmpfs", dir_ / "disk", "tmpfs", 0, "size=1m");
    if (!disk.ok()) GTEST_SKIP() << "cannot mount a 1 MB tmpfs (" << disk.error() << "); needs root";
    const fs::path db = dir_ / "disk" / "settings.db";
    WriteStore(db, 350);
    const auto size = fs::file_size(db);

    // At start-up: the disk is full before the game opens its store.
    const fs::path filler = FillDisk(dir_ / "disk");
    // False here means that nothing can be saved; the stored values must still be readable.
    EXPECT_FALSE(PlayerPrefs::Open(db.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 350);
    EXPECT_EQ(PlayerPrefs::GetString("zentrix_level_progress"), "1|0|11");
    EXPECT_NE(PlayerPrefs::SaveProblem().find("full"), std::string::npos) << PlayerPrefs::SaveProblem();
    // A full disk must not be mistaken for a damaged store, which would be moved aside.
    EXPECT_FALSE(HasCorruptCopy(dir_ / "disk"));
    EXPECT_EQ(fs::file_size(db), size);

    PlayerPrefs::SetInt("coins", 400);
    EXPECT_FALSE(PlayerPrefs::Save());
    // The failed Save keeps the new value in memory, still waiting to be written.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 400);

    fs::remove(filler);
    // The pending 400 is written without setting it again or reopening the store.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::SaveProblem(), "");
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 400);
    EXPECT_EQ(PlayerPrefs::GetString("zentrix_level_progress"), "1|0|11");

    // During play: the disk fills up between two flushes.
    const fs::path again = FillDisk(dir_ / "disk");
    // 64 KB cannot fit into space the store already has, so this flush must ask the full disk for
    // more.
    PlayerPrefs::SetString("big", std::string(64 * 1024, 'q'));
    PlayerPrefs::SetInt("coins", 450);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_NE(PlayerPrefs::SaveProblem(), "");
    fs::remove(again);
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 450);
    EXPECT_FALSE(HasCorruptCopy(dir_ / "disk"));
}

TEST_F(PlayerPrefsFaultTest, ReadOnlyFolderStillShowsTheStoredProgress) {
    const fs::path source = dir_ / "source";
    fs::create_directories(source);
    WriteStore(source / "settings.db", 275);
    // A store left by a killed game keeps its newest rows in the WAL.
    ASSERT_TRUE(PlayerPrefs::Open((source / "settings.db").string()));
    PlayerPrefs::SetInt("coins", 290);
    ASSERT_TRUE(PlayerPrefs::Save());
    const fs::path copy = dir_ / "killed";
    fs::create_directories(copy);
    // Copied while the store is open, because SQLite normally folds the WAL into the main file and
    // deletes it when the last connection closes. The -shm file is left out, so the copy has a WAL
    // without its index.
    for (const char* name : {"settings.db", "settings.db-wal"})
        fs::copy_file(source / name, copy / name);
    PlayerPrefs::Close();

    // The source was closed normally, while the copy may have 290 only in its WAL. Reading 275
    // there would mean the WAL was ignored.
    for (const fs::path& folder : {source, copy}) {
        SCOPED_TRACE(folder.filename().string());
        Mount view(folder.c_str(), dir_ / ("ro-" + folder.filename().string()), nullptr, MS_BIND, nullptr);
        if (!view.ok()) GTEST_SKIP() << "cannot bind-mount (" << view.error() << "); needs root";
        if (!view.RemountReadOnly()) GTEST_SKIP() << "cannot make the bind mount read-only";
        const fs::path db = dir_ / ("ro-" + folder.filename().string()) / "settings.db";

        EXPECT_FALSE(PlayerPrefs::Open(db.string()));
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 290);
        EXPECT_EQ(PlayerPrefs::GetString("zentrix_level_progress"), "1|0|11");
        EXPECT_NE(PlayerPrefs::SaveProblem().find("read-only"), std::string::npos) << PlayerPrefs::SaveProblem();
        PlayerPrefs::SetInt("coins", 1);
        EXPECT_FALSE(PlayerPrefs::Save());
        // Closes the store before view goes out of scope and unmounts the folder under it.
        PlayerPrefs::Close();
    }
    EXPECT_FALSE(HasCorruptCopy(source));
}

}  // namespace
}  // namespace engine
