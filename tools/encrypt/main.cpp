// encrypt: enciphers the game's JSON data into packaged resources.
//   encrypt [--max-per-frame N] [--data-folder DIR] SOURCE_DIR OUTPUT_DIR
// Every .json file below SOURCE_DIR becomes a .bytes file directly in OUTPUT_DIR, which is deleted
// and rebuilt first. Exit status 0 on success, 1 on any failure, 2 on a bad command line.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tools/encrypt/AESEncryption.h"

namespace {

int Usage(std::string_view problem) {
    std::fprintf(
        stderr,
        "encrypt: %.*s\nusage: encrypt [--max-per-frame N] [--data-folder DIR] SOURCE_DIR OUTPUT_DIR\n",
        static_cast<int>(problem.size()), problem.data());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int maxPerFrame = 10;
    std::string dataFolder;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return Usage("enciphers SOURCE_DIR/**/*.json into OUTPUT_DIR/*.bytes"), 0;
        if (arg == "--max-per-frame" || arg == "--data-folder") {
            if (i + 1 >= argc) return Usage(engine::Cat(arg, " needs a value"));
            const std::string_view value = argv[++i];
            if (arg == "--data-folder") {
                dataFolder = value;
                continue;
            }
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), maxPerFrame);
            if (ec != std::errc{} || end != value.data() + value.size() || maxPerFrame < 1) {
                return Usage(
                    engine::Cat("--max-per-frame wants a whole number of at least 1, not '", value, "'"));
            }
            continue;
        }
        if (arg.starts_with("--")) return Usage(engine::Cat("unknown option ", arg));
        folders.emplace_back(arg);
    }
    if (folders.size() != 2) return Usage("give the source and the output folder");

    auto& world = engine::World::Get();
    engine::GameObject* host = world.CreateObject("AESEncryption");
    auto* encryption =
        host->AddComponent<encrypt::AESEncryption>(folders[0], folders[1], maxPerFrame, dataFolder);

    // The routine yields to the frame loop; drive frames until it ends. The cap only guards a hang.
    constexpr long kMaxFrames = 100'000'000;
    long frames = 0;
    const engine::Ref<encrypt::AESEncryption> alive(encryption);
    while (alive && !encryption->finished() && frames++ < kMaxFrames) {
        world.Update(1.0 / 60.0);
        world.EndFrame();
    }
    const bool ok = alive && encryption->finished() && !encryption->failed();
    world.Clear();
    if (!ok) engine::Log::Error("encrypt: failed; see the lines above");
    return ok ? 0 : 1;
}
