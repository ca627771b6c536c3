#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "core/AESEncryptTool.h"
#include "core/GameState.h"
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

// Empty catalogue, empty memory-only store, unread caches: the state of a fresh start.
inline void ResetCoreState() {
    core::Global::Leveldata = {};
    core::Global::Chapters.clear();
    core::Global::ExtraWords.clear();
    core::Global::CurrentWorld = core::Global::CurrentSubWorld = core::Global::CurrentLevel = 0;
    core::GameState::currentWorld = core::GameState::currentSubWorld = core::GameState::currentLevel = 0;
    core::GameState::unlockedWorld = core::GameState::unlockedSubWord = core::GameState::unlockedLevel = -1;
    engine::PlayerPrefs::DeleteAll();
    engine::Resources::SetSearchPaths({});
}
