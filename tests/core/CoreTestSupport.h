#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "core/AESEncryptTool.h"
#include "core/Global.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/services/Resources.h"
#include "engine/testing/TempDir.h"

using engine::TempDir;

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Writes `plain` enciphered with the configured key, as the build's encryptor does.
inline void WriteEnciphered(const std::filesystem::path& path, const std::string& plain) {
    const auto cipher = core::AESEncrypt::AESEncryptTool::Instance().Encrypt(Bytes(plain));
    WriteFile(path, std::string(cipher->begin(), cipher->end()));
}

// Empty catalogue and empty memory-only store: the state of a fresh start (the play state is
// made fresh by each test).
inline void ResetCoreState() {
    engine::PlayerPrefs::DeleteAll();
    engine::Resources::SetSearchPaths({});
}
