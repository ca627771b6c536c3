#include "core/Global.h"

#include <algorithm>
#include <future>
#include <system_error>

#include "core/AESEncryptTool.h"
#include "core/CatalogueBinary.h"
#include "core/CatalogueReader.h"
#include "core/Const.h"
#include "core/LevelValidator.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/Utils.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/services/Resources.h"

namespace core {

namespace {

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// A deciphered resource: `size` bytes of text followed by kJsonPadding bytes the JSON parser may
// read past the end, so it parses in place.
struct PlainText {
    std::vector<std::uint8_t> bytes;
    std::size_t size = 0;
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes.data()), size}; }
};

// Raw bytes of a packaged resource, deciphered. The size is checked before anything is read:
// ciphertext is the text plus at most one block of padding, `maxText` the reader's limit.
std::optional<PlainText> LoadEnciphered(std::string_view name, std::size_t maxText, std::string* error) {
    std::string unreadable;
    const auto bytes = engine::Resources::LoadBytes(name, std::uintmax_t{maxText} + 16, &unreadable);
    if (!bytes) {
        SetError(error, engine::Cat("resource '", name, "' cannot be used: ", unreadable));
        return std::nullopt;
    }
    std::string why;
    auto plain = AESEncrypt::AESEncryptTool::Instance().Decipher(*bytes, &why, kJsonPadding);
    if (!plain) {
        SetError(error, engine::Cat("resource '", name, "' does not decipher: ", why));
        return std::nullopt;
    }
    PlainText text{std::move(*plain), 0};
    text.size = text.bytes.size();
    text.bytes.resize(text.size + kJsonPadding);  // within the reserved room: no copy
    return text;
}

std::span<const Level> Slice(const std::vector<Level>& levels, std::size_t start, int32_t count) {
    if (count <= 0 || start >= levels.size()) return {};
    const std::size_t end = std::min(levels.size(), start + static_cast<std::size_t>(count));
    return std::span<const Level>(levels).subspan(start, end - start);
}

}  // namespace

std::optional<std::string> Global::DecipherText(std::span<const std::uint8_t> bytes, std::string* error) {
    auto plain = AESEncrypt::AESEncryptTool::Instance().Decipher(bytes, error);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

std::optional<LevelData> Global::ParseLevelData(std::string_view json, std::string* error) {
    LevelData data;
    if (!ReadLevelData(json, data, error)) return std::nullopt;
    return data;
}

std::optional<ExtraData> Global::ParseExtraData(std::string_view json, std::string* error) {
    ExtraData data;
    if (!ReadExtraData(json, data, error)) return std::nullopt;
    return data;
}

std::optional<LevelData> Global::LoadLevelData(std::string* error) {
    if (auto packed = LoadPackedLevelData()) return packed;
    const auto text = LoadEnciphered(kLevelsResource, kMaxCatalogueBytes, error);
    if (!text) return std::nullopt;
    std::string why;
    LevelData data;
    if (!ReadLevelData(text->view(), data, &why, true)) {
        SetError(error, engine::Cat("resource '", kLevelsResource, "' is not a level catalogue: ", why));
        return std::nullopt;
    }
    return data;
}

std::optional<ExtraData> Global::LoadExtraData(std::string* error) {
    if (auto packed = LoadPackedExtraData()) return packed;
    const auto text = LoadEnciphered(kExtraResource, engine::JsonLimits{}.maxBytes, error);
    if (!text) return std::nullopt;
    std::string why;
    ExtraData data;
    if (!ReadExtraData(text->view(), data, &why, true)) {
        SetError(error, engine::Cat("resource '", kExtraResource, "' is not a word list: ", why));
        return std::nullopt;
    }
    return data;
}

std::optional<LevelData> Global::LoadDailyData(std::string* error) {
    const auto text = LoadEnciphered(kDailyResource, kMaxCatalogueBytes, error);
    if (!text) return std::nullopt;
    std::string why;
    LevelData data;
    if (!ReadLevelData(text->view(), data, &why, true)) {
        SetError(error, engine::Cat("resource '", kDailyResource, "' is not a puzzle list: ", why));
        return std::nullopt;
    }
    if (data.levels.empty()) {
        SetError(error, engine::Cat("resource '", kDailyResource, "' holds no puzzle"));
        return std::nullopt;
    }
    const auto problems = LevelValidator::CheckAll(data.levels);
    if (!problems.empty()) {
        SetError(error, engine::Cat("resource '", kDailyResource, "' has ", problems.size(),
                                    " puzzles that cannot be played; the first, id ", problems[0].id, ": ",
                                    problems[0].what));
        return std::nullopt;
    }
    return data;
}

WordSet Global::BuildExtraWords(std::string data) {
    return WordSet::FromJoined(std::move(data), '|');
}

namespace {
// The bonus set of the "extra" resource, or nothing with the reason logged.
std::optional<WordSet> LoadExtraWords() {
    std::string why;
    auto extra = Global::LoadExtraData(&why);
    if (!extra) {
        engine::Log::Warning(engine::Cat("Catalogue: no bonus words (", why, "); every level still plays"));
        return std::nullopt;
    }
    return Global::BuildExtraWords(std::move(extra->data));
}
}  // namespace

void Global::InitExtraData() {
    ExtraWords = {};
    if (auto words = LoadExtraWords()) ExtraWords = std::move(*words);
}

std::vector<Chapter> Global::Split(const LevelData& data) {
    std::vector<Chapter> chapters;
    chapters.reserve((data.parts.size() + Const::NUM_SUBWORLD - 1) / Const::NUM_SUBWORLD);
    std::size_t start = 0;  // running sum of the earlier parts' num_levels
    for (std::size_t i = 0; i < data.parts.size(); ++i) {
        if (i % Const::NUM_SUBWORLD == 0) {
            Chapter chapter;
            chapter.id = static_cast<int32_t>(chapters.size() + 1);
            chapter.name = engine::Cat("Chapter ", chapter.id);
            chapters.push_back(std::move(chapter));
        }
        SubChapter part = data.parts[i];
        part.levels = Slice(data.levels, start, part.num_levels);  // a view, not a copy
        start += static_cast<std::size_t>(std::max(part.num_levels, 0));
        chapters.back().parts.push_back(std::move(part));
    }
    return chapters;
}

void Global::LevelDataSplit() {
    Chapters = Split(Leveldata);
}

std::span<const Level> Global::GetLevels(int partIndex) {
    if (partIndex < 0 || static_cast<std::size_t>(partIndex) >= Leveldata.parts.size()) return {};
    std::size_t start = 0;
    for (int i = 0; i < partIndex; ++i)
        start += static_cast<std::size_t>(std::max(Leveldata.parts[i].num_levels, 0));
    return Slice(Leveldata.levels, start, Leveldata.parts[partIndex].num_levels);
}

int Global::GetCurrentLevel() {
    return Utils::Load(Prefs::UnlockedChapter(), Prefs::UnlockedSubChapter(), Prefs::UnlockedLevel()).level;
}

std::optional<std::string> Global::CheckLevelData(const LevelData& data) {
    if (data.parts.empty()) return "it has no sub-chapters";
    if (data.levels.empty()) return "it has no levels";
    for (std::size_t i = 0; i < data.parts.size(); ++i) {
        if (data.parts[i].num_levels < 0)
            return engine::Cat("sub-chapter ", i, " has a negative num_levels (", data.parts[i].num_levels,
                               ")");
    }
    return std::nullopt;
}

namespace {
// Every level is checked before play. A bad level refuses the whole catalogue rather than being
// skipped: skipping would move every later level to another place than the stored progress says.
bool CheckPlayable(const LevelData& data, std::string* why) {
    constexpr std::size_t kLogged = 20;
    const auto problems = LevelValidator::CheckAll(data.levels);
    if (problems.empty()) return true;
    for (std::size_t i = 0; i < problems.size() && i < kLogged; ++i) {
        engine::Log::Error(engine::Cat("Catalogue: level id ", problems[i].id, " (entry ", problems[i].index,
                                       ") cannot be played: ", problems[i].what));
    }
    if (problems.size() > kLogged)
        engine::Log::Error(engine::Cat("Catalogue: ... and ", problems.size() - kLogged, " more bad levels"));
    engine::Log::Error(engine::Cat("Catalogue: refusing the catalogue: ", problems.size(),
                                   " levels cannot be played (a bad level refuses the catalogue, none is skipped)"));
    *why = engine::Cat("resource '", Global::kLevelsResource, "' has ", problems.size(),
                       problems.size() == 1 ? " level" : " levels", " that cannot be played; the first, level ",
                       problems[0].id, ": ", problems[0].what);
    return false;
}
}  // namespace

namespace {
struct Preload {
    std::future<bool> loaded;
    std::string error;
};
Preload& ThePreload() {
    static Preload p;
    return p;
}
}  // namespace

void Global::PreloadCatalogue() {
    Preload& p = ThePreload();
    if (p.loaded.valid()) return;
#ifndef __EMSCRIPTEN__  // single-threaded in a browser, where a failed std::async waits forever
    try {
        p.loaded = std::async(std::launch::async, [&p] { return LoadCatalogueNow(&p.error); });
    } catch (const std::system_error&) {
        // No thread to spare: LoadCatalogue loads it in place.
    }
#endif
}

void Global::WaitForPreload() {
    if (ThePreload().loaded.valid()) ThePreload().loaded.wait();
}

bool Global::LoadCatalogue(std::string* error) {
    Preload& p = ThePreload();
    if (!p.loaded.valid()) return LoadCatalogueNow(error);
    const bool ok = p.loaded.get();
    if (!ok) SetError(error, std::move(p.error));
    p.error.clear();
    return ok;
}

bool Global::LoadCatalogueNow(std::string* error) {
    // The dictionary does not depend on the levels: read it beside them, it halves the wait.
    std::future<std::optional<WordSet>> extra;
#ifndef __EMSCRIPTEN__
    try {
        extra = std::async(std::launch::async, LoadExtraWords);
    } catch (const std::system_error&) {
        // No thread to spare: read it afterwards.
    }
#endif

    std::string why;
    auto data = LoadLevelData(&why);
    if (data) {
        if (auto problem = CheckLevelData(*data)) {
            why = engine::Cat("resource '", kLevelsResource, "' cannot be played: ", *problem);
            data.reset();
        }
    }
    if (!data) {
        if (extra.valid()) extra.wait();
        engine::Log::Error(engine::Cat("Catalogue: cannot load the levels: ", why));
        SetError(error, why);
        return false;
    }
    if (!CheckPlayable(*data, &why)) {
        if (extra.valid()) extra.wait();
        SetError(error, why);
        return false;
    }
    std::int64_t listed = 0;
    for (const auto& part : data->parts) listed += part.num_levels;
    if (listed != static_cast<std::int64_t>(data->levels.size())) {
        engine::Log::Warning(engine::Cat("Catalogue: the sub-chapters list ", listed,
                                         " levels but the catalogue has ", data->levels.size()));
    }
    Leveldata = std::move(*data);
    LevelDataSplit();
    auto words = extra.valid() ? extra.get() : LoadExtraWords();
    ExtraWords = words ? std::move(*words) : WordSet{};
    engine::Log::Info(engine::Cat("Catalogue: ", Leveldata.levels.size(), " levels in ", Chapters.size(),
                                  " chapters, ", ExtraWords.size(), " bonus words"));
    return true;
}

bool Global::GetIsPraise() { return Prefs::GetInt(PrefKeys::kHasPraise) == 1; }
void Global::SetIsPraise(int value) {
    Prefs::SetInt(PrefKeys::kHasPraise, value);
    Prefs::Save();
}
bool Global::GetIsGetPraiseReward() { return Prefs::GetInt(PrefKeys::kGetPraiseReward) == 1; }
void Global::SetIsGetPraiseReward(int value) {
    Prefs::SetInt(PrefKeys::kGetPraiseReward, value);
    Prefs::Save();
}

}  // namespace core
