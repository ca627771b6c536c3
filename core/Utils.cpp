#include "core/Utils.h"

#include <cmath>
#include <limits>

#include "core/Catalogue.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "engine/services/Resources.h"

namespace core {

namespace utils_detail {

// One generator for the whole program, seeded on first use; callers share its state, so each draw
// advances the sequence for the others.
std::mt19937& Rng() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}
}  // namespace utils_detail

namespace {
// The sub-chapter at (world, subWorld), or null.
const SubChapter* FindPart(const Catalogue& catalogue, int world, int subWorld) {
    const auto& chapters = catalogue.Chapters();
    if (world < 0 || subWorld < 0 || static_cast<std::size_t>(world) >= chapters.size()) return nullptr;
    const auto& parts = chapters[static_cast<std::size_t>(world)].parts;
    if (static_cast<std::size_t>(subWorld) >= parts.size()) return nullptr;
    return &parts[static_cast<std::size_t>(subWorld)];
}

// Works for the packed catalogue's views and for the JSON form's strings alike.
template <class Words>
std::string JoinEachFollowed(const Words& words) {
    std::string out;
    for (const auto& word : words) {
        out += word;
        out += '|';
    }
    return out;
}

// A level of either form as the board plays it.
template <class AnyLevel>
GameLevel ToBoard(const AnyLevel& source) {
    GameLevel result;
    result.word = std::string(source.letters);
    result.answers = JoinEachFollowed(source.answers);
    result.validWords = JoinEachFollowed(source.validWords);
    result.level = source.id;
    return result;
}
}  // namespace

GameLevel Utils::Load(const Catalogue& catalogue, int world, int subWorld, int level) {
    const SubChapter* part = FindPart(catalogue, world, subWorld);
    if (!part || level < 0 || static_cast<std::size_t>(level) >= part->levels.size()) return {};
    return ToBoard(part->levels[static_cast<std::size_t>(level)]);
}

GameLevel Utils::ToGameLevel(const Level& source) { return ToBoard(source); }

int Utils::GetLevel(const Catalogue& catalogue, LevelPosition p) {
    return Load(catalogue, p.world, p.subWorld, p.level).level;
}

int Utils::GetNumLevels(const Catalogue& catalogue, int world, int subWorld) {
    const SubChapter* part = FindPart(catalogue, world, subWorld);
    if (!part) {
        engine::Log::Warning(engine::Cat("Utils: no sub-chapter ", subWorld, " in chapter ", world));
        return 0;
    }
    return part->num_levels;
}

std::optional<std::string> Utils::ReadFileContent(std::string_view path) {
    return engine::Resources::LoadText(path);
}

std::vector<std::string> Utils::SeparateLines(std::string_view lines) {
    std::vector<std::string> out;
    std::string current;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const char c = lines[i];
        if (c == '\r' || c == '\n') {
            // Steps over the second half of "\r\n" so the pair ends one line, not two.
            if (c == '\r' && i + 1 < lines.size() && lines[i + 1] == '\n') ++i;
            out.push_back(std::move(current));
            // A moved-from string has an unspecified content, so it is cleared before reuse.
            current.clear();
        } else {
            current += c;
        }
    }
    // Added even when empty: "a\n" gives "a" and "", and an empty text gives one empty line.
    out.push_back(std::move(current));
    return out;
}

void Utils::SetNumofEnterScene(std::string_view sceneName, int value) {
    Prefs::SetInt(engine::Cat(PrefKeys::kNumofEnterScenePrefix, sceneName), value);
}

int Utils::GetNumofEnterScene(std::string_view sceneName) {
    return Prefs::GetInt(engine::Cat(PrefKeys::kNumofEnterScenePrefix, sceneName), 0);
}

int Utils::IncreaseNumofEnterScene(std::string_view sceneName) {
    const int stored = GetNumofEnterScene(sceneName);
    // Stops at the largest int, since adding one there would overflow.
    const int count = stored < std::numeric_limits<int>::max() ? stored + 1 : stored;
    SetNumofEnterScene(sceneName, count);
    return count;
}

void Utils::SetBuyItem() {
    Prefs::SetBool(PrefKeys::kBuyItem, true);
    Prefs::Save();  // a purchase is never lost to a crash
}

engine::Vec3 Utils::GetMiddlePoint(engine::Vec3 begin, engine::Vec3 end, float delta) {
    const engine::Vec3 mid = (begin + end) * 0.5f;
    const float dx = end.x - begin.x, dy = end.y - begin.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length also ends here, before the division.
    if (!(len > 1e-6f)) return mid;
    // From (0, 0) to (4, 0) with delta 1 the midpoint (2, 0) moves to (2, 1); a negative delta
    // bends the arc to the other side.
    return {mid.x - dy / len * delta, mid.y + dx / len * delta, mid.z};
}

}  // namespace core
