#include "core/CatalogueLoader.h"

#include <system_error>

#include "core/AESEncryptTool.h"
#include "core/CatalogueBinary.h"
#include "core/CatalogueReader.h"
#include "core/LevelValidator.h"
#include "engine/core/Log.h"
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

// An enciphered JSON catalogue (the levels, the daily puzzles); `what` names it in the error.
std::optional<LevelData> LoadJsonCatalogue(std::string_view name, std::string_view what, std::string* error) {
    const auto text = LoadEnciphered(name, kMaxCatalogueBytes, error);
    if (!text) return std::nullopt;
    std::string why;
    LevelData data;
    if (!ReadLevelData(text->view(), data, &why, true)) {
        SetError(error, engine::Cat("resource '", name, "' is not ", what, ": ", why));
        return std::nullopt;
    }
    return data;
}

std::optional<LevelData> LoadJsonLevelData(std::string* error) {
    return LoadJsonCatalogue(CatalogueLoader::kLevelsResource, "a level catalogue", error);
}

// The packed catalogue when it is there and reads; else the JSON form (reason of a failure there in
// `error`).
std::optional<Catalogue> LoadLevels(std::string* error) {
    if (auto bytes = LoadPackedLevelBytes()) {
        std::string why;
        if (auto c = Catalogue::FromPacked(std::move(*bytes), {}, &why)) return c;
        engine::Log::Warning(engine::Cat("Catalogue: '", kPackedLevelsResource, "' cannot be used (", why,
                                         "); reading the JSON form"));
    }
    auto data = LoadJsonLevelData(error);
    if (!data) return std::nullopt;
    return Catalogue::FromLevelData(*data);
}

// Why the catalogue's shape cannot be played.
std::optional<std::string> CheckShape(const Catalogue& c) {
    if (c.PartCount() == 0) return "it has no sub-chapters";
    if (c.Levels().empty()) return "it has no levels";
    std::size_t i = 0;
    for (const auto& chapter : c.Chapters()) {
        for (const auto& part : chapter.parts) {
            if (part.num_levels < 0)
                return engine::Cat("sub-chapter ", i, " has a negative num_levels (", part.num_levels, ")");
            ++i;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CatalogueLoader::DecipherText(std::span<const std::uint8_t> bytes, std::string* error) {
    auto plain = AESEncrypt::AESEncryptTool::Instance().Decipher(bytes, error);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

std::optional<LevelData> CatalogueLoader::ParseLevelData(std::string_view json, std::string* error) {
    LevelData data;
    if (!ReadLevelData(json, data, error)) return std::nullopt;
    return data;
}

std::optional<ExtraData> CatalogueLoader::ParseExtraData(std::string_view json, std::string* error) {
    ExtraData data;
    if (!ReadExtraData(json, data, error)) return std::nullopt;
    return data;
}

std::optional<LevelData> CatalogueLoader::LoadLevelData(std::string* error) {
    if (auto bytes = LoadPackedLevelBytes()) {
        LevelData data;
        std::string why;
        if (UnpackLevelData(*bytes, data, &why)) return data;
        engine::Log::Warning(engine::Cat("Catalogue: '", kPackedLevelsResource, "' cannot be used (", why,
                                         "); reading the JSON form"));
    }
    return LoadJsonLevelData(error);
}

std::optional<LevelData> CatalogueLoader::LoadDailyData(std::string* error) {
    auto loaded = LoadJsonCatalogue(kDailyResource, "a puzzle list", error);
    if (!loaded) return std::nullopt;
    LevelData& data = *loaded;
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
    return loaded;
}

std::optional<ExtraData> CatalogueLoader::LoadExtraData(std::string* error) {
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

WordSet CatalogueLoader::BuildExtraWords(std::string data) {
    return WordSet::FromJoined(std::move(data), '|');
}

WordSet CatalogueLoader::LoadExtraWords() {
    std::string why;
    auto extra = LoadExtraData(&why);
    if (!extra) {
        engine::Log::Warning(engine::Cat("Catalogue: no bonus words (", why, "); every level still plays"));
        return {};
    }
    return BuildExtraWords(std::move(extra->data));
}

namespace {
// Every level is checked before play. A bad level refuses the whole catalogue rather than being
// skipped: skipping would move every later level to another place than the stored progress says.
std::optional<std::string> CheckLevels(const Catalogue& c) {
    constexpr std::size_t kLogged = 20;
    const auto problems = LevelValidator::CheckAll(c.Levels());
    if (problems.empty()) return std::nullopt;
    for (std::size_t i = 0; i < problems.size() && i < kLogged; ++i) {
        engine::Log::Error(engine::Cat("Catalogue: level id ", problems[i].id, " (entry ", problems[i].index,
                                       ") cannot be played: ", problems[i].what));
    }
    if (problems.size() > kLogged)
        engine::Log::Error(engine::Cat("Catalogue: ... and ", problems.size() - kLogged, " more bad levels"));
    engine::Log::Error(engine::Cat("Catalogue: refusing the catalogue: ", problems.size(),
                                   " levels cannot be played (a bad level refuses the catalogue, none is skipped)"));
    return engine::Cat("resource '", CatalogueLoader::kLevelsResource, "' has ", problems.size(),
                       problems.size() == 1 ? " level" : " levels", " that cannot be played; the first, level ",
                       problems[0].id, ": ", problems[0].what);
}
}  // namespace

std::optional<Catalogue> CatalogueLoader::Load(std::string* error) {
    // The dictionary does not depend on the levels: read it beside them, it halves the wait.
    std::future<WordSet> extra;
#ifndef __EMSCRIPTEN__
    try {
        extra = std::async(std::launch::async, LoadExtraWords);
    } catch (const std::system_error&) {
        // No thread to spare: read it in place.
    }
#endif
    std::string why;
    auto catalogue = LoadLevels(&why);
    if (catalogue) {
        if (auto problem = CheckShape(*catalogue)) {
            why = engine::Cat("resource '", kLevelsResource, "' cannot be played: ", *problem);
            catalogue.reset();
        }
    }
    if (!catalogue) {
        if (extra.valid()) extra.wait();
        engine::Log::Error(engine::Cat("Catalogue: cannot load the levels: ", why));
        SetError(error, why);
        return std::nullopt;
    }
    if (auto bad = CheckLevels(*catalogue)) {  // logged level by level
        if (extra.valid()) extra.wait();
        SetError(error, std::move(*bad));
        return std::nullopt;
    }
    catalogue->extraWords_ = extra.valid() ? extra.get() : LoadExtraWords();
    std::int64_t listed = 0;
    for (const auto& chapter : catalogue->Chapters())
        for (const auto& part : chapter.parts) listed += part.num_levels;
    if (listed != static_cast<std::int64_t>(catalogue->Levels().size())) {
        engine::Log::Warning(engine::Cat("Catalogue: the sub-chapters list ", listed,
                                         " levels but the catalogue has ", catalogue->Levels().size()));
    }
    engine::Log::Info(engine::Cat("Catalogue: ", catalogue->Levels().size(), " levels in ",
                                  catalogue->Chapters().size(), " chapters, ", catalogue->ExtraWords().size(),
                                  " bonus words"));
    return catalogue;
}

void CatalogueLoader::Start() {
    if (loading_.valid()) return;
#ifndef __EMSCRIPTEN__  // single-threaded in a browser, where a failed std::async waits forever
    try {
        loading_ = std::async(std::launch::async, [] {
            Result r;
            r.catalogue = Load(&r.error);
            return r;
        });
    } catch (const std::system_error&) {
        // No thread to spare: Take loads it in place.
    }
#endif
}

bool CatalogueLoader::Ready() const {
    return !loading_.valid() || loading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::optional<Catalogue> CatalogueLoader::Take(std::string* error) {
    if (!loading_.valid()) return Load(error);
    Result r = loading_.get();
    if (!r.catalogue) SetError(error, std::move(r.error));
    return std::move(r.catalogue);
}

void CatalogueLoader::Wait() {
    if (loading_.valid()) loading_.wait();
}

}  // namespace core
