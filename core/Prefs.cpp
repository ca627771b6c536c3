#include "core/Prefs.h"

#include <charconv>
#include <limits>

#include "core/Global.h"
#include "core/PrefKeys.h"
#include "core/Utils.h"
#include "engine/core/Log.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/services/Printable.h"

namespace core {
namespace {
using engine::PlayerPrefs;

constexpr int kExtraTargetDefault = 5;

// Every piece between "|", empty ones included (an empty text is one empty piece).
std::vector<std::string> SplitKeepEmpty(std::string_view text) {
    // "a||b" gives "a", "" and "b", and "a|" gives "a" and "", so a piece keeps its position in
    // the list even when its neighbours are empty.
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('|', start);
        if (end == std::string_view::npos) {
            // The text after the last separator is a piece too; this is the only way out of the
            // loop.
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

int Increment(int value) {
    // Stays at the largest int, since adding 1 there would be signed overflow, which is undefined
    // behaviour.
    return value < std::numeric_limits<int>::max() ? value + 1 : value;
}

// Reads one of the unlocked-position keys; a negative stored value reads as 0.
int ReadUnlocked(std::string_view key) {
    // Only the value handed back is corrected. The store keeps the negative number, so the warning
    // comes again on each read until a setter replaces it.
    int stored = PlayerPrefs::GetInt(key, 0);
    if (stored < 0) {
        engine::Log::Warning(engine::Cat("Prefs: '", key, "' holds ", stored, "; reading 0"));
        stored = 0;
    }
    return stored;
}

// Lets the accessors that take a LevelPosition share the key format of those that take three ints.
std::string LevelKey(std::string_view prefix, LevelPosition p) {
    return PrefKeys::PerLevel(prefix, p.world, p.subWorld, p.level);
}
}  // namespace

void Prefs::SetInt(std::string_view key, int val) {
    PlayerPrefs::SetInt(key, val);
}
void Prefs::SetFloat(std::string_view key, float val) {
    PlayerPrefs::SetFloat(key, val);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    PlayerPrefs::SetString(key, value);
}
void Prefs::SetBool(std::string_view key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
}
void Prefs::SetDouble(std::string_view key, double value) {
    // Goes through text because a float would lose digits of a double.
    PlayerPrefs::SetString(key, DoubleToString(value));
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}

bool Prefs::GetBool(std::string_view key, bool defaultValue) {
    // Presence is tested first so that the default applies to an absent key alone. A present key
    // holding 2 reads as false, even when defaultValue is true.
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    return PlayerPrefs::GetInt(key, 0) == 1;
}

double Prefs::GetDouble(std::string_view key, double defaultValue) {
    // An absent key sends the default through text and back, which loses nothing because
    // DoubleToString round-trips. A key stored with empty text takes another path: it parses as 0,
    // not as defaultValue.
    const std::string text = PlayerPrefs::GetString(key, DoubleToString(defaultValue));
    if (const auto value = TryStringToDouble(text)) return *value;
    engine::Log::Warning(engine::Cat("Prefs: '", key, "' holds '", engine::Printable(text, 60),
                                     "', which is not a number; reading ", DoubleToString(defaultValue)));
    return defaultValue;
}

std::string Prefs::DoubleToString(double target) {
    char buffer[64];
    // to_chars ignores the locale, so the decimal point is '.' on every device. The shortest form
    // of a double needs far fewer than 64 characters; 0.1 is written as "0.1".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, target);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

std::optional<double> Prefs::TryStringToDouble(std::string_view target) {
    std::string_view text = engine::text::Trim(target);
    // Tests the untrimmed text: "" is 0, while a text that is empty only after trimming counts as
    // unreadable. Swapping this test to `text` would turn the second case into 0.
    if (target.empty()) return 0.0;
    if (text.empty()) return std::nullopt;
    // from_chars does not take a leading plus, so "+5" is cut to "5". "+-5" and a lone "+" are
    // left whole and then rejected.
    if (text.front() == '+' && text.size() > 1 && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    // Declared outside the block because `text` may point into it until the parse is done.
    std::string copy;
    // A comma becomes the decimal point only when it is the single one and there is no '.': "1,5"
    // reads as 1.5. "1,234,567" and "1,234.5" keep their commas and fail below.
    if (text.find('.') == std::string_view::npos) {
        const auto comma = text.find(',');
        if (comma != std::string_view::npos && text.find(',', comma + 1) == std::string_view::npos) {
            copy = std::string(text);
            copy[comma] = '.';
            text = copy;
        }
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed; otherwise "12abc" would read as 12. A number outside the
    // range of double is rejected here as well.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

double Prefs::StringToDouble(std::string_view target) {
    if (const auto value = TryStringToDouble(target)) return *value;
    engine::Log::Warning(
        engine::Cat("Prefs: '", engine::Printable(target, 60), "' is not a number; reading 0"));
    return 0.0;
}

bool Prefs::HasKey(std::string_view key) {
    return PlayerPrefs::HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
    PlayerPrefs::DeleteKey(key);
}
void Prefs::DeleteAll() {
    PlayerPrefs::DeleteAll();
}
void Prefs::Save() {
    // A failure is logged by the store once per cause and shown to the player; it retries.
    PlayerPrefs::Save();
}

int Prefs::UnlockedChapter() {
    return ReadUnlocked(PrefKeys::kUnlockedChapter);
}
void Prefs::SetUnlockedChapter(int value) {
    PlayerPrefs::SetInt(PrefKeys::kUnlockedChapter, value);
}
int Prefs::UnlockedSubChapter() {
    return ReadUnlocked(PrefKeys::kUnlockedSubChapter);
}
void Prefs::SetUnlockedSubChapter(int value) {
    PlayerPrefs::SetInt(PrefKeys::kUnlockedSubChapter, value);
}
int Prefs::UnlockedLevel() {
    return ReadUnlocked(PrefKeys::kUnlockedLevel);
}
void Prefs::SetUnlockedLevel(int value) {
    PlayerPrefs::SetInt(PrefKeys::kUnlockedLevel, value);
}

bool Prefs::IsLastLevel(LevelPosition p) {
    // The three keys read as 0 when absent, so on an empty store the position (0, 0, 0) is the
    // furthest.
    return p.world == UnlockedChapter() && p.subWorld == UnlockedSubChapter() && p.level == UnlockedLevel();
}

std::vector<int> Prefs::GetPanWordIndexes(int world, int subWorld, int level) {
    const std::string key = PrefKeys::PerLevel(PrefKeys::kPanWordIndexesPrefix, world, subWorld, level);
    return Utils::BuildListFromString<int>(PlayerPrefs::GetString(key), '|');
}

void Prefs::SetPanWordIndexes(int world, int subWorld, int level, const std::vector<int>& indexes) {
    // Must join with the same '|' that GetPanWordIndexes splits on.
    PlayerPrefs::SetString(PrefKeys::PerLevel(PrefKeys::kPanWordIndexesPrefix, world, subWorld, level),
                           Utils::BuildStringFromCollection(indexes, '|'));
}

void Prefs::SetExtraWords(int world, int subWorld, int level, const std::vector<std::string>& extraWords) {
    PlayerPrefs::SetString(PrefKeys::PerLevel(PrefKeys::kExtraWordsPrefix, world, subWorld, level),
                           Utils::BuildStringFromCollection(extraWords, '|'));
    // A bonus word found is progress the player would mind losing.
    Save();
}

std::vector<std::string> Prefs::GetExtraWords(int world, int subWorld, int level) {
    // The split is by '|' alone, so a word containing that character would come back as two.
    return SplitKeepEmpty(
        PlayerPrefs::GetString(PrefKeys::PerLevel(PrefKeys::kExtraWordsPrefix, world, subWorld, level)));
}

int Prefs::ExtraProgress() {
    return PlayerPrefs::GetInt(PrefKeys::kExtraProgress, 0);
}
void Prefs::SetExtraProgress(int value) {
    PlayerPrefs::SetInt(PrefKeys::kExtraProgress, value);
}
int Prefs::ExtraTarget() {
    return PlayerPrefs::GetInt(PrefKeys::kExtraTarget, kExtraTargetDefault);
}
void Prefs::SetExtraTarget(int value) {
    PlayerPrefs::SetInt(PrefKeys::kExtraTarget, value);
}
int Prefs::TotalExtraAdded() {
    return PlayerPrefs::GetInt(PrefKeys::kTotalExtraAdded, 0);
}
void Prefs::SetTotalExtraAdded(int value) {
    PlayerPrefs::SetInt(PrefKeys::kTotalExtraAdded, value);
}

std::vector<std::string> Prefs::LevelProgress(std::string_view key) {
    return SplitKeepEmpty(PlayerPrefs::GetString(key));
}
void Prefs::SetLevelProgress(const std::vector<std::string>& pieces, std::string_view key) {
    PlayerPrefs::SetString(key, Utils::BuildStringFromCollection(pieces, '|'));
}

void Prefs::AddToNumHint(int world, int subWorld, int level) {
    // Reads, adds one and writes back, starting from 0 for a level without a count. It is not
    // flushed here.
    PlayerPrefs::SetInt(PrefKeys::PerLevel(PrefKeys::kHintCountUsedPrefix, world, subWorld, level),
                        Increment(GetNumHint(world, subWorld, level)));
}

int Prefs::GetNumHint(int world, int subWorld, int level) {
    return PlayerPrefs::GetInt(PrefKeys::PerLevel(PrefKeys::kHintCountUsedPrefix, world, subWorld, level), 0);
}

void Prefs::SetIsGetCashReward(LevelPosition p, int value) {
    PlayerPrefs::SetInt(LevelKey(PrefKeys::kHasGetCashPrefix, p), value);
}
int Prefs::GetIsGetCashReward(LevelPosition p) {
    return PlayerPrefs::GetInt(LevelKey(PrefKeys::kHasGetCashPrefix, p), 0);
}
void Prefs::SetIsFirstLevel(LevelPosition p) {
    // The flag can only be raised through this setter; clearing it takes DeleteKey or DeleteAll.
    PlayerPrefs::SetInt(LevelKey(PrefKeys::kLevelFirstPrefix, p), 1);
}
int Prefs::GetIsFirstLevel(LevelPosition p) {
    return PlayerPrefs::GetInt(LevelKey(PrefKeys::kLevelFirstPrefix, p), 0);
}

}  // namespace core
