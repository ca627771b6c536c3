#pragma once
// The level catalogue as the generator writes it (LevelData, SubChapter, Level,
// ExtraData) and the invariants the generated content must keep. Shared by `levelgen` (after
// generating, and for --check / --stats) and by tests/levelgen.

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/levelgen/BoardLayout.h"
#include "tools/levelgen/WordFrequency.h"

namespace meanings {
class WordNet;
}

namespace levelgen {

struct Level {
    std::string letters;
    int id = 0;
    std::vector<std::string> answers;
    std::vector<std::string> validWords;
};

struct SubChapter {
    std::string name;
    int id = 0;
    int numLevels = 0;
};

struct Catalogue {
    std::string version;
    int totalLevels = 0;
    int allWordsAmount = 0;
    std::vector<SubChapter> parts;
    std::vector<Level> levels;
};

// Chapters are consecutive groups of this many sub-chapters (Const.NUM_SUBWORLD).
inline constexpr int kSubChaptersPerChapter = 5;

// Answers are everyday words: every one among this many most frequent words of the frequency list,
// and those of the first levels, where a new player decides whether to stay, among fewer.
inline constexpr int kAnswerRankLimit = 30000;
inline constexpr int kFirstLevels = 300;
inline constexpr int kFirstLevelsRankLimit = 10000;

struct CheckRules {
    int minPartLevels = 10;
    int maxPartLevels = 20;
    int minLetters = 3;
    int maxLetters = 8;
    int minWordLength = 3;
    int maxAnswers = 16;
    int letterSetWindow = 200;  // a letter multiset may not come back within this many levels
    int answerRankLimit = kAnswerRankLimit;
    int firstLevels = kFirstLevels;
    int firstLevelsRankLimit = kFirstLevelsRankLimit;
    BoardSize board = kNominalBoard;
    int minCell = kMinReadableCell;
};

// Letter counts of an upper- or lower-case a-z word; nothing for any other character.
using LetterCounts = std::array<std::uint8_t, 26>;
std::optional<LetterCounts> CountLetters(std::string_view word);
// True when word can be spelled from the pool, each letter used at most as often as the pool has it.
bool SpelledFrom(std::string_view word, const LetterCounts& pool);
// The multiset of letters as a sorted upper-case text ("TAC" -> "ACT").
std::string LetterSetKey(std::string_view word);
bool IsUpperWord(std::string_view word);  // non-empty, A-Z only

// JSON <-> records. The readers throw std::runtime_error with a message on a malformed document.
Catalogue CatalogueFromJson(const nlohmann::json& doc);
Catalogue LoadCatalogue(const std::string& path);
std::vector<std::string> ExtraWordsFromJson(const nlohmann::json& doc);  // the pieces of "data"
std::vector<std::string> LoadExtraWords(const std::string& path);

// Each check appends one line per violation (at most a few dozen per check, then a count).
using Problems = std::vector<std::string>;
void CheckHeader(const Catalogue& cat, Problems& out);  // total_levels, all_words_amount
void CheckIds(const Catalogue& cat, Problems& out);     // 1, 2, 3, ... in play order
void CheckParts(const Catalogue& cat, const CheckRules& rules, Problems& out);
void CheckLevelWords(const Catalogue& cat, const CheckRules& rules, Problems& out);
void CheckBoardFit(const Catalogue& cat, const CheckRules& rules, Problems& out);
void CheckLetterSetRepeats(const Catalogue& cat, const CheckRules& rules, Problems& out);
void CheckExtra(const Catalogue& cat, const std::vector<std::string>& extra, const CheckRules& rules,
                Problems& out);
void CheckBlocked(const Catalogue& cat, const std::vector<std::string>& extra, Problems& out);
void CheckAnswerPolicy(const Catalogue& cat, Problems& out);  // no not_answers.txt word is an answer
// Every answer ranks within the limits of the rules in the frequency list.
void CheckAnswerFrequency(const Catalogue& cat, const WordRanks& ranks, const CheckRules& rules,
                          Problems& out);

// No answer has a crude sense beside its everyday ones (WordNet's reading of it: see
// meanings::WordNet::CrudeSense; the blocklist decides which synonyms are crude).
void CheckDoubleMeanings(const Catalogue& cat, const meanings::WordNet& wordnet, Problems& out);

// All checks; the frequency check only when ranks are given.
Problems CheckAll(const Catalogue& cat, const std::vector<std::string>& extra,
                  const CheckRules& rules = CheckRules{}, const WordRanks* ranks = nullptr);

// The daily pool: at least a year and a day of puzzles (so that a day's letters come back after a
// year at the soonest), no letter set twice, none of a chapter level's sets.
inline constexpr int kDaysInYear = 365;
inline constexpr int kMaxDailyPool = 2000;
void CheckDailyPool(const Catalogue& pool, const Catalogue& chapters, Problems& out);
// Every check that holds for the daily pool (the chapters' sub-chapter sizes and first-level word
// limits do not apply), with CheckDailyPool.
Problems CheckDaily(const Catalogue& pool, const Catalogue& chapters, const std::vector<std::string>& extra,
                    const WordRanks* ranks = nullptr);

}  // namespace levelgen
