#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace encrypt {

// Why `output` may not be deleted and rebuilt while enciphering `source`, or nothing when it may:
// it must not be the source, lie inside it or contain it, be or contain the data folder, be a
// filesystem root or an existing file. Paths are compared after resolving links and "..".
std::optional<std::string> CheckOutputFolder(const std::filesystem::path& source,
                                             const std::filesystem::path& output,
                                             const std::filesystem::path& dataFolder);

// Enciphers every .json file below a folder into flat .bytes files of another folder, yielding to
// the frame loop every OnceWriteFileMaxCount files. A tool component: the game never creates it.
class AESEncryption : public engine::Component {
  public:
    // Relative folders are taken inside `dataFolder` (the current folder when empty); absolute ones
    // stand as they are.
    AESEncryption(std::string jsonPath, std::string dataPath, int onceWriteFileMaxCount = 10,
                  std::filesystem::path dataFolder = {});

    int OnceWriteFileMaxCount = 10;
    std::string jsonPath_file;
    std::string dataPath_file;

    void Awake() override;
    void Start() override;

    // Start the routines below on this component.
    void WriteEncryptFromFile(std::string jsonPath, std::string dataPath);
    void WriteEncryptFromFolder(std::string jsonPath, std::string dataPath);
    // Deletes a folder with its contents (refusing a filesystem root or the data folder).
    void DeleteJsonFile(const std::string& jsonPath);

    engine::Routine WriteEncryptFile(std::string jsonPath, std::string dataPath);
    engine::Routine WriteEncryptFolder(std::string jsonPath, std::string dataPath);
    engine::Routine EncryptAll();

    // EncryptAll has ended; failed() tells whether anything went wrong on the way.
    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    int filesWritten() const { return filesWritten_; }
    int pauses() const { return pauses_; }

  private:
    // Checks the folders, then deletes and recreates the output; false (logged) when it may not.
    bool PrepareOutput(const std::filesystem::path& jsonPath, const std::filesystem::path& dataPath);
    bool Fail(const std::string& message);

    std::filesystem::path dataFolder_;
    bool finished_ = false;
    bool failed_ = false;
    int filesWritten_ = 0;
    int pauses_ = 0;
};

}  // namespace encrypt
