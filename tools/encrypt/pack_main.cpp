// catalogue_pack: writes the packed, enciphered catalogue and dictionary the game reads at start.
//   catalogue_pack LEVELS_JSON EXTRA_JSON OUTPUT_DIR
// Reads both JSON files with the game's own readers (so the build refuses what the game would) and
// writes OUTPUT_DIR/levels.pack and OUTPUT_DIR/extra.pack. Exit status 0 on success, 1 on a
// failure, 2 on a bad command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/AESEncryptTool.h"
#include "core/CatalogueBinary.h"
#include "core/CatalogueReader.h"
#include "engine/core/Log.h"

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteEnciphered(const std::filesystem::path& path, std::span<const std::uint8_t> plain) {
    std::string why;
    const auto bytes = core::AESEncrypt::AESEncryptTool::Instance().Encrypt(plain, &why);
    if (!bytes) {
        engine::Log::Error(engine::Cat("catalogue_pack: cannot encipher ", path.string(), ": ", why));
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    if (!out.flush()) {
        engine::Log::Error(engine::Cat("catalogue_pack: cannot write ", path.string()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: catalogue_pack LEVELS_JSON EXTRA_JSON OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[3];
    const auto levelsText = ReadFile(argv[1]);
    const auto extraText = ReadFile(argv[2]);
    if (!levelsText || !extraText) {
        engine::Log::Error(engine::Cat("catalogue_pack: cannot read ", levelsText ? argv[2] : argv[1]));
        return 1;
    }
    std::string why;
    core::LevelData levels;
    if (!core::ReadLevelData(*levelsText, levels, &why)) {
        engine::Log::Error(engine::Cat("catalogue_pack: ", argv[1], ": ", why));
        return 1;
    }
    core::ExtraData extra;
    if (!core::ReadExtraData(*extraText, extra, &why)) {
        engine::Log::Error(engine::Cat("catalogue_pack: ", argv[2], ": ", why));
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const bool ok = WriteEnciphered(out / "levels.pack", core::PackLevelData(levels)) &&
                    WriteEnciphered(out / "extra.pack", core::PackExtraData(extra));
    return ok ? 0 : 1;
}
