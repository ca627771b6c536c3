// Start-up cost of the puzzle catalogue: the whole load (read, decipher, parse, group, fill the
// bonus set) beside its floor (one read, decipher, simdjson parse into the same records, the same
// word set, no checks), so the ratio shows in one run; then the same at 6k, 30k and 60k levels, a
// catalogue generated from the packaged one. Reads the packaged resources the build makes.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/AESEncryptTool.h"
#include "core/CatalogueBinary.h"
#include "core/CatalogueReader.h"
#include "core/Catalogue.h"
#include "core/CatalogueLoader.h"
#include "core/LevelValidator.h"
#include "engine/core/Log.h"
#include "engine/services/Resources.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::optional<Bytes> Packaged(std::string_view name) {
    return engine::Resources::LoadBytes(name);
}

// ---- the floor ----

Bytes ReadOnce(const fs::path& path) {
    // The buffer gets the file's full size up front, so one fread can fill it. A file that does
    // not open, or a short read, gives an empty result.
    Bytes data(fs::file_size(path));
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f || std::fread(data.data(), 1, data.size(), f.get()) != data.size()) return {};
    return data;
}

// Deciphered, with room for simdjson's padding.
std::string_view Plain(const fs::path& path, Bytes& storage) {
    const Bytes raw = ReadOnce(path);
    auto plain = core::AESEncrypt::AESEncryptTool::Instance().Decipher(raw, nullptr, simdjson::SIMDJSON_PADDING);
    if (!plain) return {};
    storage = std::move(*plain);
    // The text length is taken before the buffer grows, so the returned view covers the text alone
    // and the padding lies just past its end. The view is made after the resize, which may move
    // the bytes. It points into storage, which the caller must keep alive and unchanged while
    // parsing.
    const std::size_t n = storage.size();
    storage.resize(n + simdjson::SIMDJSON_PADDING);
    return {reinterpret_cast<const char*>(storage.data()), n};
}

// Copies each word into its own string, since the parser that holds the parsed text ends with the
// calling function.
void FillWords(simdjson::dom::array a, std::vector<std::string>& out) {
    out.reserve(a.size());
    for (auto w : a) out.emplace_back(std::string_view(w));
}

// Walks the parsed document once, taking the fields in whatever order they come and passing over
// unknown keys. False means the text did not parse, which includes the empty view Plain returns on
// failure; a value of the wrong type throws from the simdjson conversion instead.
bool FloorLevels(const fs::path& path, core::LevelData& out) {
    Bytes storage;
    const std::string_view text = Plain(path, storage);
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // The false tells simdjson not to copy the text into a padded buffer of its own. That is
    // allowed only because Plain leaves SIMDJSON_PADDING readable bytes after the text.
    if (parser.parse(text.data(), text.size(), false).get(root)) return false;
    for (auto field : simdjson::dom::object(root)) {
        if (field.key == "parts") {
            simdjson::dom::array parts(field.value);
            out.parts.reserve(parts.size());
            for (auto p : parts) {
                core::SubChapter& part = out.parts.emplace_back();
                for (auto m : simdjson::dom::object(p)) {
                    if (m.key == "name") part.name = std::string_view(m.value);
                    else if (m.key == "id") part.id = static_cast<int32_t>(int64_t(m.value));
                    else if (m.key == "num_levels") part.num_levels = static_cast<int32_t>(int64_t(m.value));
                }
            }
        } else if (field.key == "levels") {
            simdjson::dom::array levels(field.value);
            out.levels.reserve(levels.size());
            for (auto l : levels) {
                core::Level& level = out.levels.emplace_back();
                for (auto m : simdjson::dom::object(l)) {
                    if (m.key == "letters") level.letters = std::string_view(m.value);
                    else if (m.key == "id") level.id = static_cast<int32_t>(int64_t(m.value));
                    else if (m.key == "answers") FillWords(simdjson::dom::array(m.value), level.answers);
                    else if (m.key == "validWords") FillWords(simdjson::dom::array(m.value), level.validWords);
                }
            }
        }
    }
    return true;
}

// The dictionary is one string under "data" with its words joined by '|', so it goes to the word
// set whole instead of word by word. A failed parse gives an empty set.
core::WordSet FloorWords(const fs::path& path) {
    Bytes storage;
    const std::string_view text = Plain(path, storage);
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size(), false).get(root)) return {};
    return core::WordSet::FromJoined(std::string(std::string_view(root["data"])), '|');
}

// The floor of LoadCatalogue: the same work (read, decipher, parse, check, group, word set), the
// dictionary beside the levels as there.
void Floor(const fs::path& root, benchmark::State& state) {
    auto words = std::async(std::launch::async, FloorWords, root / core::CatalogueLoader::kExtraResource);
    core::LevelData data;
    if (!FloorLevels(root / core::CatalogueLoader::kLevelsResource, data)) state.SkipWithError("floor: no catalogue");
    // Every start must check the levels can be played; the floor does that work too.
    benchmark::DoNotOptimize(core::LevelValidator::CheckAll(data.levels));
    std::vector<core::Chapter> chapters((data.parts.size() + 4) / 5);
    for (std::size_t i = 0; i < data.parts.size(); ++i) chapters[i / 5].parts.push_back(data.parts[i]);
    const auto set = words.get();
    benchmark::DoNotOptimize(chapters.size());
    benchmark::DoNotOptimize(set.size());
}

// ---- the packaged catalogue ----

fs::path PackagedRoot() {
    const auto path = engine::Resources::ResolvePath(core::CatalogueLoader::kLevelsResource);
    return path ? path->parent_path().parent_path() : fs::path();
}

void LoadCatalogueLoop(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    std::optional<core::Catalogue> catalogue;
    for (auto _ : state) {
        // Freeing the previous catalogue is not start-up work.
        state.PauseTiming();
        catalogue.reset();
        state.ResumeTiming();
        catalogue = core::CatalogueLoader::Load();
        if (!catalogue) {
            state.SkipWithError("the catalogue does not load (build the 'resources' target)");
            return;
        }
        benchmark::DoNotOptimize(catalogue->ExtraWords().size());
    }
    state.counters["levels"] = static_cast<double>(catalogue->Levels().size());
    state.counters["words"] = static_cast<double>(catalogue->ExtraWords().size());
}

void BM_LoadCatalogue(benchmark::State& state) {
    // Drops any search path set for a generated catalogue, so that the packaged one is loaded.
    engine::Resources::SetSearchPaths({});
    LoadCatalogueLoop(state);
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

void BM_LoadCatalogueFloor(benchmark::State& state) {
    engine::Resources::SetSearchPaths({});
    const fs::path root = PackagedRoot();
    if (root.empty()) {
        state.SkipWithError("no packaged resources (build the 'resources' target)");
        return;
    }
    for (auto _ : state) Floor(root, state);
}
BENCHMARK(BM_LoadCatalogueFloor)->Unit(benchmark::kMillisecond);

void BM_DecipherOnly(benchmark::State& state) {
    engine::Resources::SetSearchPaths({});
    const auto levels = Packaged(core::CatalogueLoader::kLevelsResource);
    const auto extra = Packaged(core::CatalogueLoader::kExtraResource);
    if (!levels || !extra) {
        state.SkipWithError("no packaged resources (build the 'resources' target)");
        return;
    }
    const auto& tool = core::AESEncrypt::AESEncryptTool::Instance();
    for (auto _ : state) {
        auto a = tool.Decipher(*levels);
        auto b = tool.Decipher(*extra);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(levels->size() + extra->size()));
}
BENCHMARK(BM_DecipherOnly)->Unit(benchmark::kMillisecond);

// The packed catalogue as a start reads it (BM_LoadCatalogue reads it when the build made one):
// decipher and one pass that checks and indexes it in place, beside the JSON parse of the same
// levels.
void BM_UnpackLevels(benchmark::State& state) {
    engine::Resources::SetSearchPaths({});
    const auto packed = Packaged(core::kPackedLevelsResource);
    if (!packed) {
        state.SkipWithError("no packed catalogue (build the 'resources' target)");
        return;
    }
    for (auto _ : state) {
        auto plain = core::AESEncrypt::AESEncryptTool::Instance().Decipher(*packed);
        std::optional<core::Catalogue> catalogue;
        if (plain) catalogue = core::Catalogue::FromPacked(std::move(*plain), {});
        if (!catalogue) {
            state.SkipWithError("the packed catalogue does not read");
            return;
        }
        benchmark::DoNotOptimize(catalogue->Levels().size());
    }
}
BENCHMARK(BM_UnpackLevels)->Unit(benchmark::kMillisecond);

// The playability check every start runs over the whole catalogue (part of BM_LoadCatalogue).
void BM_ValidateCatalogue(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    const auto catalogue = core::CatalogueLoader::Load();
    if (!catalogue) {
        state.SkipWithError("the packaged catalogue does not load (build the 'resources' target)");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(core::LevelValidator::CheckAll(catalogue->Levels()));
    state.counters["levels"] = static_cast<double>(catalogue->Levels().size());
}
BENCHMARK(BM_ValidateCatalogue)->Unit(benchmark::kMillisecond);

// ---- generated catalogues ----

// A resource root holding a catalogue of `count` levels: the packaged levels over and over (new
// ids, parts of the packaged sizes), and the packaged dictionary. Made once per size and run.
fs::path GeneratedRoot(int count) {
    static std::map<int, fs::path> roots;
    if (auto it = roots.find(count); it != roots.end()) return it->second;
    const fs::path root = fs::temp_directory_path() / ("zc_bench_catalogue_" + std::to_string(count));
    engine::Resources::SetSearchPaths({});
    const auto source = core::CatalogueLoader::LoadLevelData();
    const auto extra = Packaged(core::CatalogueLoader::kExtraResource);
    if (!source || source->levels.empty() || !extra) return {};
    nlohmann::json doc = {{"version", "bench"}, {"total_levels", count}, {"all_words_amount", 0}};
    nlohmann::json parts = nlohmann::json::array(), levels = nlohmann::json::array();
    int made = 0;
    for (std::size_t p = 0; made < count; ++p) {
        const auto& part = source->parts[p % source->parts.size()];
        const int n = std::min(std::max(part.num_levels, 1), count - made);
        parts.push_back({{"name", part.name}, {"id", p + 1}, {"num_levels", n}});
        for (int i = 0; i < n; ++i, ++made) {
            const auto& l = source->levels[static_cast<std::size_t>(made) % source->levels.size()];
            nlohmann::json level = {{"letters", l.letters}, {"id", made + 1}, {"answers", l.answers}};
            if (!l.validWords.empty()) level["validWords"] = l.validWords;
            levels.push_back(std::move(level));
        }
    }
    doc["parts"] = std::move(parts);
    doc["levels"] = std::move(levels);
    const std::string text = doc.dump();
    const auto sealed = core::AESEncrypt::AESEncryptTool::Instance().Encrypt(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!sealed) return {};
    fs::create_directories(root / "data");
    auto write = [](const fs::path& path, const Bytes& bytes) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
        return f && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    };
    if (!write(root / core::CatalogueLoader::kExtraResource, *extra) || !write(root / core::CatalogueLoader::kLevelsResource, *sealed))
        return {};
    std::printf("generated %d levels: %zu bytes of JSON in %s\n", count, text.size(), root.c_str());
    roots[count] = root;
    return root;
}

void BM_LoadGenerated(benchmark::State& state) {
    // Generating the files happens before the loop and is not timed.
    const fs::path root = GeneratedRoot(static_cast<int>(state.range(0)));
    if (root.empty()) {
        state.SkipWithError("cannot generate a catalogue (build the 'resources' target)");
        return;
    }
    // Has to follow GeneratedRoot, which clears the search paths when it builds a catalogue.
    engine::Resources::SetSearchPaths({root});
    LoadCatalogueLoop(state);
    // Puts the default lookup back for the benchmarks that follow. This also runs after a failed
    // load, since LoadCatalogueLoop reports the error and returns normally.
    engine::Resources::SetSearchPaths({});
}
// From the first size to the last the levels grow tenfold while the dictionary stays the same, so
// the time need not grow tenfold with them.
BENCHMARK(BM_LoadGenerated)->Arg(6000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_LoadGeneratedFloor(benchmark::State& state) {
    const fs::path root = GeneratedRoot(static_cast<int>(state.range(0)));
    if (root.empty()) {
        state.SkipWithError("cannot generate a catalogue (build the 'resources' target)");
        return;
    }
    // Floor takes its files straight from root, so no search path is set here.
    for (auto _ : state) Floor(root, state);
}
BENCHMARK(BM_LoadGeneratedFloor)->Arg(6000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
