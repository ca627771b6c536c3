#include "tools/levelgen/LevelChecks.h"
#include "tools/meanings/MeaningsBuilder.h"

#include <map>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "tools/levelgen/WordFilter.h"
#include "tools/meanings/MeaningsBuilder.h"

namespace levelgen {

namespace {

// Collects the problems of one check, keeping the report short when something goes wrong everywhere.
class Reporter {
  public:
    // The list is held by reference and written again in the destructor, so it must outlive the
    // Reporter. The checks ensure this by making the Reporter a local and taking the list from the
    // caller.
    Reporter(std::string check, Problems& out) : check_(std::move(check)), out_(out) {}
    // The closing line is written when the check returns, so it follows that check's own lines.
    // With 25 problems, 20 are listed and the last line says "... and 5 more"; with exactly 20
    // nothing is added.
    ~Reporter() {
        if (count_ > kShown) {
            out_.push_back(check_ + ": ... and " + std::to_string(count_ - kShown) + " more");
        }
    }
    // A copy would carry its own count and write a second closing line when destroyed.
    Reporter(const Reporter&) = delete;
    Reporter& operator=(const Reporter&) = delete;

    // Counting goes on past the limit, because the destructor needs the full total.
    void Add(const std::string& what) {
        if (++count_ <= kShown) out_.push_back(check_ + ": " + what);
    }

  private:
    static constexpr int kShown = 20;
    std::string check_;
    Problems& out_;
    int count_ = 0;
};

// Gives both the one-based position and the stored id, since the two differ when the ids
// themselves are wrong.
std::string LevelTag(const Level& level, std::size_t index) {
    return "level #" + std::to_string(index + 1) + " (id " + std::to_string(level.id) + ", " + level.letters +
           ")";
}

// Strict on purpose: one item that is not text rejects the whole array. An empty array is accepted
// and gives an empty list; the name passed in is used only in the error message.
std::vector<std::string> StringArray(const nlohmann::json& v, const char* what) {
    if (!v.is_array()) throw std::runtime_error(std::string(what) + " is not an array");
    std::vector<std::string> out;
    out.reserve(v.size());
    for (const auto& s : v) {
        if (!s.is_string()) throw std::runtime_error(std::string(what) + " holds a non-text item");
        out.push_back(s.get<std::string>());
    }
    return out;
}

// Both failures leave here as std::runtime_error with the path already in the message. The loaders
// below recognise the two forms by their opening words, so a change to this wording must be
// matched there.
nlohmann::json ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::exception& e) {
        // The JSON library's exceptions do not derive from std::runtime_error, so without this
        // conversion they would pass by the handlers in the loaders.
        throw std::runtime_error(path + ": " + e.what());
    }
}

int IntMember(const nlohmann::json& obj, const char* name) {
    // The presence test has to come first, because indexing a const JSON object with a missing key
    // is undefined. It is also false for a value that is not an object, so such an entry ends in
    // the same error. A number written as 3.0 counts as floating point and is refused.
    if (!obj.contains(name) || !obj[name].is_number_integer()) {
        throw std::runtime_error(std::string("missing integer member ") + name);
    }
    return obj[name].get<int>();
}

std::string TextMember(const nlohmann::json& obj, const char* name) {
    if (!obj.contains(name) || !obj[name].is_string()) {
        throw std::runtime_error(std::string("missing text member ") + name);
    }
    return obj[name].get<std::string>();
}

}  // namespace

// Upper and lower case fall into the same 26 counters, so "Noon" gives N 2 and O 2. Any other
// character yields no result at all, and an empty word yields all zeros.
std::optional<LetterCounts> CountLetters(std::string_view word) {
    LetterCounts counts{};
    for (char c : word) {
        int i = -1;
        if (c >= 'a' && c <= 'z') i = c - 'a';
        if (c >= 'A' && c <= 'Z') i = c - 'A';
        if (i < 0) return std::nullopt;
        ++counts[i];
    }
    return counts;
}

// Compares letter by letter how many are needed and how many the pool has. From NOW, OWN fits, but
// NOON needs two Ns and two Os and fails. Case is ignored and an empty word passes, so callers
// that care test the form of the word first.
bool SpelledFrom(std::string_view word, const LetterCounts& pool) {
    const auto counts = CountLetters(word);
    if (!counts) return false;
    for (std::size_t i = 0; i < counts->size(); ++i) {
        if ((*counts)[i] > pool[i]) return false;
    }
    return true;
}

// Anagrams share one key: NOW, OWN and WON all become NOW.
std::string LetterSetKey(std::string_view word) {
    std::string key = ToUpper(word);
    std::sort(key.begin(), key.end());
    return key;
}

bool IsUpperWord(std::string_view word) {
    // all_of is true for an empty range, so emptiness has to be ruled out separately.
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Checks only that members exist and have the right type. Wrong counts, ids or words are let
// through, so that the checks can report them all instead of stopping at the first.
Catalogue CatalogueFromJson(const nlohmann::json& doc) {
    if (!doc.is_object()) throw std::runtime_error("the catalogue is not a JSON object");
    Catalogue cat;
    cat.version = TextMember(doc, "version");
    cat.totalLevels = IntMember(doc, "total_levels");
    cat.allWordsAmount = IntMember(doc, "all_words_amount");
    if (!doc.contains("parts") || !doc["parts"].is_array()) throw std::runtime_error("missing array parts");
    if (!doc.contains("levels") || !doc["levels"].is_array())
        throw std::runtime_error("missing array levels");
    for (const auto& p : doc["parts"]) {
        SubChapter part;
        part.name = TextMember(p, "name");
        part.id = IntMember(p, "id");
        part.numLevels = IntMember(p, "num_levels");
        cat.parts.push_back(std::move(part));
    }
    cat.levels.reserve(doc["levels"].size());
    for (const auto& l : doc["levels"]) {
        Level level;
        level.letters = TextMember(l, "letters");
        level.id = IntMember(l, "id");
        if (!l.contains("answers")) throw std::runtime_error("a level has no answers");
        level.answers = StringArray(l["answers"], "answers");
        // Optional, unlike the answers: without it the list stays empty. If present, it must still
        // be an array of text.
        if (l.contains("validWords")) level.validWords = StringArray(l["validWords"], "validWords");
        cat.levels.push_back(std::move(level));
    }
    return cat;
}

Catalogue LoadCatalogue(const std::string& path) {
    try {
        return CatalogueFromJson(ReadJsonFile(path));
    } catch (const std::runtime_error& e) {
        const std::string msg = e.what();
        // Errors from ReadJsonFile already name the file and go on unchanged. The rest, such as
        // "missing text member version", get the path put in front below.
        if (msg.rfind(path, 0) == 0 || msg.rfind("cannot open", 0) == 0) throw;
        throw std::runtime_error(path + ": " + msg);
    }
}

// Splits one long text at the bars and keeps empty pieces: "NOW||OWN" gives NOW, an empty word and
// OWN, and empty text gives one empty word. CheckExtra then reports those as malformed.
std::vector<std::string> ExtraWordsFromJson(const nlohmann::json& doc) {
    if (!doc.is_object()) throw std::runtime_error("the extra data is not a JSON object");
    const std::string data = TextMember(doc, "data");
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (true) {
        const std::size_t bar = data.find('|', pos);
        words.push_back(data.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos));
        // The last word has no bar after it, so the loop may end only after that piece has been
        // stored.
        if (bar == std::string::npos) break;
        pos = bar + 1;
    }
    return words;
}

std::vector<std::string> LoadExtraWords(const std::string& path) {
    try {
        return ExtraWordsFromJson(ReadJsonFile(path));
    } catch (const std::runtime_error& e) {
        const std::string msg = e.what();
        if (msg.rfind(path, 0) == 0 || msg.rfind("cannot open", 0) == 0) throw;
        throw std::runtime_error(path + ": " + msg);
    }
}

void CheckHeader(const Catalogue& cat, Problems& out) {
    Reporter r("header", out);
    if (cat.version.empty()) r.Add("version is empty");
    if (cat.totalLevels != static_cast<int>(cat.levels.size())) {
        r.Add("total_levels " + std::to_string(cat.totalLevels) + " but " +
              std::to_string(cat.levels.size()) + " levels");
    }
    // Counts answers only, not valid words, and a word that answers several levels counts once for
    // each of them.
    long long answers = 0;
    for (const auto& l : cat.levels) answers += static_cast<long long>(l.answers.size());
    if (cat.allWordsAmount != answers) {
        r.Add("all_words_amount " + std::to_string(cat.allWordsAmount) + " but " + std::to_string(answers) +
              " answers");
    }
}

void CheckIds(const Catalogue& cat, Problems& out) {
    Reporter r("ids", out);
    for (std::size_t i = 0; i < cat.levels.size(); ++i) {
        // Ids must run 1, 2, 3 and so on in list order. One level dropped from the middle
        // therefore makes every later level a problem, not just the gap.
        if (cat.levels[i].id != static_cast<int>(i) + 1) {
            r.Add("level #" + std::to_string(i + 1) + " has id " + std::to_string(cat.levels[i].id));
        }
    }
}

void CheckParts(const Catalogue& cat, const CheckRules& rules, Problems& out) {
    Reporter r("sub-chapters", out);
    if (cat.parts.empty()) r.Add("no sub-chapters");
    long long sum = 0;
    std::set<std::string> names;
    for (std::size_t i = 0; i < cat.parts.size(); ++i) {
        const auto& p = cat.parts[i];
        const std::string tag = "sub-chapter #" + std::to_string(i + 1) + " \"" + p.name + "\"";
        if (p.numLevels < rules.minPartLevels || p.numLevels > rules.maxPartLevels) {
            r.Add(tag + " has " + std::to_string(p.numLevels) + " levels");
        }
        if (p.id != static_cast<int>(i) + 1) r.Add(tag + " has id " + std::to_string(p.id));
        if (p.name.empty()) r.Add(tag + " has no name");
        // An empty name goes into the set as well, so a second nameless sub-chapter is reported
        // both as nameless and as a repeat.
        if (!names.insert(p.name).second) r.Add(tag + " repeats a name");
        sum += p.numLevels;
    }
    // Compared with the levels really present, not with total_levels, so a wrong header does not
    // cause a second report here.
    if (sum != static_cast<long long>(cat.levels.size())) {
        r.Add("num_levels add up to " + std::to_string(sum) + " but there are " +
              std::to_string(cat.levels.size()) + " levels");
    }
}

void CheckLevelWords(const Catalogue& cat, const CheckRules& rules, Problems& out) {
    Reporter r("level words", out);
    for (std::size_t i = 0; i < cat.levels.size(); ++i) {
        const Level& l = cat.levels[i];
        const std::string tag = LevelTag(l, i);
        const int n = static_cast<int>(l.letters.size());
        if (!IsUpperWord(l.letters) || n < rules.minLetters || n > rules.maxLetters) {
            r.Add(tag + ": letters must be " + std::to_string(rules.minLetters) + "-" +
                  std::to_string(rules.maxLetters) + " upper-case letters");
            // The remaining tests measure words against the letters, so with bad letters they
            // would only add noise.
            continue;
        }
        // The optional holds a value here because IsUpperWord has just passed; keep that test
        // ahead of this line.
        const LetterCounts pool = *CountLetters(l.letters);
        if (l.answers.empty()) r.Add(tag + ": no answers");
        if (static_cast<int>(l.answers.size()) > rules.maxAnswers) {
            r.Add(tag + ": " + std::to_string(l.answers.size()) + " answers");
        }
        bool full = false;
        // Holds views into the catalogue's own strings, which do not change during the check. The
        // answers go in first and the valid words after them, so one set finds repeats within
        // either list and words that stand in both.
        std::unordered_set<std::string_view> seen;
        seen.reserve(l.answers.size() + l.validWords.size());
        for (std::size_t k = 0; k < l.answers.size(); ++k) {
            const std::string& a = l.answers[k];
            if (!IsUpperWord(a) || static_cast<int>(a.size()) < rules.minWordLength) {
                r.Add(tag + ": answer \"" + a + "\" is not an upper-case word of " +
                      std::to_string(rules.minWordLength) + "+ letters");
                // A malformed answer is reported once and left out of the set, so it cannot also
                // show up as a repeat.
                continue;
            }
            if (!SpelledFrom(a, pool)) r.Add(tag + ": answer " + a + " is not spelled from the letters");
            if (static_cast<int>(a.size()) == n) full = true;
            if (!seen.insert(a).second) r.Add(tag + ": answer " + a + " repeats");
            // Equal lengths may follow each other in any order: lengths 3, 3, 4 pass, while 3, 4,
            // 3 is reported at the third word.
            if (k > 0 && a.size() < l.answers[k - 1].size())
                r.Add(tag + ": answers not ordered short to long");
        }
        if (!full) r.Add(tag + ": no answer uses all the letters");
        // Must run before the valid words are added, since it asks only whether the wheel text
        // gives away an answer.
        if (seen.count(std::string_view(l.letters)) != 0)
            r.Add(tag + ": the letters spell the answer " + l.letters);
        for (const auto& v : l.validWords) {
            if (!IsUpperWord(v) || static_cast<int>(v.size()) < rules.minWordLength) {
                r.Add(tag + ": valid word \"" + v + "\" is malformed");
                continue;
            }
            if (!SpelledFrom(v, pool)) r.Add(tag + ": valid word " + v + " is not spelled from the letters");
            if (!seen.insert(v).second) r.Add(tag + ": valid word " + v + " repeats or is an answer");
        }
    }
}

void CheckBoardFit(const Catalogue& cat, const CheckRules& rules, Problems& out) {
    Reporter r("board fit", out);
    for (std::size_t i = 0; i < cat.levels.size(); ++i) {
        const Level& l = cat.levels[i];
        if (!FitsReadably(l.answers, rules.board, rules.minCell)) {
            // The layout is worked out here only for a level that has failed, to supply the
            // figures for the message. It must use the same board settings as the test above.
            const BoardLayout b = LayoutBoard(l.answers, rules.board);
            r.Add(LevelTag(l, i) + ": cell size " + std::to_string(b.cellSize) + " below " +
                  std::to_string(rules.minCell) + " (" + std::to_string(b.numCol) + " columns, width " +
                  std::to_string(b.widthLetters) + " letters)");
        }
    }
}

void CheckLetterSetRepeats(const Catalogue& cat, const CheckRules& rules, Problems& out) {
    Reporter r("letter sets", out);
    std::unordered_map<std::string, std::size_t> last;
    for (std::size_t i = 0; i < cat.levels.size(); ++i) {
        const std::string key = LetterSetKey(cat.levels[i].letters);
        const auto it = last.find(key);
        // With a window of 200, a set used at position 10 is a repeat at 209 but allowed at 210.
        // The generator compares in the same way, so its own window must not be smaller than this
        // rule.
        if (it != last.end() && i - it->second < static_cast<std::size_t>(rules.letterSetWindow)) {
            r.Add(LevelTag(cat.levels[i], i) + " repeats the letters of level #" +
                  std::to_string(it->second + 1));
        }
        // Updated even after a report, so the distance is measured from the nearest earlier use.
        last[key] = i;
    }
}

// The extra list must contain every answer and valid word of every level, besides being well
// formed and free of repeats.
void CheckExtra(const Catalogue& cat, const std::vector<std::string>& extra, const CheckRules& rules,
                Problems& out) {
    Reporter r("extra", out);
    std::unordered_set<std::string> words;
    for (const auto& w : extra) {
        if (!IsUpperWord(w) || static_cast<int>(w.size()) < rules.minWordLength ||
            static_cast<int>(w.size()) > rules.maxLetters) {
            r.Add("malformed word \"" + w + "\"");
        }
        // Malformed words are added too, so a level that uses one is not also told that it is
        // missing from the list.
        if (!words.insert(w).second) r.Add("word " + w + " repeats");
    }
    for (std::size_t i = 0; i < cat.levels.size(); ++i) {
        const Level& l = cat.levels[i];
        for (const auto* list : {&l.answers, &l.validWords}) {
            for (const auto& w : *list) {
                if (words.count(w) == 0) r.Add(LevelTag(l, i) + ": " + w + " is not in the extra words");
            }
        }
    }
}

void CheckBlocked(const Catalogue& cat, const std::vector<std::string>& extra, Problems& out) {
    Reporter r("blocklist", out);
    const WordFilter& block = Blocklist();
    // Words come back in many levels; judge each once.
    std::unordered_map<std::string_view, bool> judged;
    // The map's keys are views of the strings passed in, so pass only strings that outlive it,
    // such as those of the catalogue or the extra list. A temporary would leave a dangling key.
    auto blocked = [&](const std::string& w) {
        auto [it, fresh] = judged.try_emplace(w, false);
        if (fresh) it->second = block.Matches(w);
        return it->second;
    };
    for (std::size_t i = 0; i < cat.levels.size(); ++i) {
        const Level& l = cat.levels[i];
        for (const auto* list : {&l.answers, &l.validWords}) {
            for (const auto& w : *list) {
                if (blocked(w)) r.Add(LevelTag(l, i) + ": blocked word " + w);
            }
        }
        // Looks for a blocked word anywhere inside the wheel text, in the order it is shown. The
        // generator reshuffles its letters on the same test.
        if (block.MatchesInside(l.letters))
            r.Add(LevelTag(l, i) + ": the wheel text reads as a blocked word");
    }
    for (const auto& w : extra) {
        if (blocked(w)) r.Add("blocked extra word " + w);
    }
    for (const auto& p : cat.parts) {
        std::istringstream words(p.name);
        std::string w;
        while (words >> w) {
            // Calls the filter directly and not through the cache, because w is one buffer reused
            // for each word of the name and a stored view of it would go stale.
            if (block.Matches(w)) r.Add("sub-chapter name \"" + p.name + "\" holds a blocked word");
        }
    }
}

void CheckAnswerPolicy(const Catalogue& cat, Problems& out) {
    Reporter r("answer policy", out);
    const WordFilter& notAnswers = NotAnswers();
    for (std::size_t i = 0; i < cat.levels.size(); ++i) {
        // Only answers are held to this list; a valid word may be on it.
        for (const auto& a : cat.levels[i].answers) {
            if (notAnswers.Matches(a)) r.Add(LevelTag(cat.levels[i], i) + ": " + a + " may not be an answer");
        }
    }
}

void CheckDoubleMeanings(const Catalogue& cat, const meanings::WordNet& wordnet, Problems& out) {
    Reporter r("double meanings", out);
    const WordFilter& block = Blocklist();
    const auto blocked = [&block](const std::string& w) { return block.Matches(w); };
    // An answer without a crude sense is stored as an empty optional, so it too is looked up only
    // once.
    std::map<std::string, std::optional<std::string>> seen;  // answers repeat across levels
    for (std::size_t i = 0; i < cat.levels.size(); ++i) {
        for (const auto& a : cat.levels[i].answers) {
            auto it = seen.find(a);
            // The answers are upper case here but the lookup is given lower case. The blocklist
            // test goes along as the predicate that CrudeSense works with.
            if (it == seen.end()) it = seen.emplace(a, wordnet.CrudeSense(ToLower(a), blocked)).first;
            if (it->second) r.Add(LevelTag(cat.levels[i], i) + ": " + a + " also means \"" + *it->second + "\"");
        }
    }
}

void CheckAnswerFrequency(const Catalogue& cat, const WordRanks& ranks, const CheckRules& rules,
                          Problems& out) {
    Reporter r("answer frequency", out);
    for (std::size_t i = 0; i < cat.levels.size(); ++i) {
        // The index counts from zero, so a firstLevels of 100 puts levels 1 to 100 under the
        // stricter limit and level 101 under the general one.
        const int limit =
            static_cast<int>(i) < rules.firstLevels ? rules.firstLevelsRankLimit : rules.answerRankLimit;
        for (const auto& a : cat.levels[i].answers) {
            const int rank = ranks.Rank(a);
            // Tested before the limit, so that the marker for an unlisted word is not reported as
            // if it were a real rank. A rank equal to the limit passes.
            if (rank == kUnranked) {
                r.Add(LevelTag(cat.levels[i], i) + ": " + a + " is not in the frequency list");
            } else if (rank > limit) {
                r.Add(LevelTag(cat.levels[i], i) + ": " + a + " ranks " + std::to_string(rank) + ", beyond " +
                      std::to_string(limit));
            }
        }
    }
}

// Runs each check whatever the earlier ones found, so one bad level may appear under several
// headings. An empty result means that none of these checks objected. Without ranks the frequency
// check is skipped silently, so a caller that relies on it must pass them.
Problems CheckAll(const Catalogue& cat, const std::vector<std::string>& extra, const CheckRules& rules,
                  const WordRanks* ranks) {
    Problems out;
    CheckHeader(cat, out);
    CheckIds(cat, out);
    CheckParts(cat, rules, out);
    CheckLevelWords(cat, rules, out);
    CheckBoardFit(cat, rules, out);
    CheckLetterSetRepeats(cat, rules, out);
    CheckExtra(cat, extra, rules, out);
    CheckBlocked(cat, extra, out);
    CheckAnswerPolicy(cat, out);
    if (ranks != nullptr) CheckAnswerFrequency(cat, *ranks, rules, out);
    return out;
}

void CheckDailyPool(const Catalogue& pool, const Catalogue& chapters, Problems& out) {
    Reporter r("daily pool", out);
    if (static_cast<int>(pool.levels.size()) < kDaysInYear + 1)
        r.Add("holds " + std::to_string(pool.levels.size()) + " puzzles, fewer than a year's " +
              std::to_string(kDaysInYear + 1));
    std::unordered_set<std::string> chapterSets;
    for (const Level& l : chapters.levels) chapterSets.insert(LetterSetKey(l.letters));
    std::unordered_map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < pool.levels.size(); ++i) {
        const std::string key = LetterSetKey(pool.levels[i].letters);
        if (chapterSets.count(key) != 0) r.Add(LevelTag(pool.levels[i], i) + " has a chapter level's letters");
        const auto [it, fresh] = seen.emplace(key, i);
        if (!fresh) r.Add(LevelTag(pool.levels[i], i) + " repeats the letters of puzzle #" + std::to_string(it->second + 1));
    }
}

Problems CheckDaily(const Catalogue& pool, const Catalogue& chapters, const std::vector<std::string>& extra,
                    const WordRanks* ranks) {
    CheckRules rules;
    rules.minPartLevels = 1;
    rules.maxPartLevels = kMaxDailyPool;
    rules.firstLevels = 0;  // a daily puzzle is no first level
    Problems out;
    CheckHeader(pool, out);
    CheckIds(pool, out);
    CheckParts(pool, rules, out);
    CheckLevelWords(pool, rules, out);
    CheckBoardFit(pool, rules, out);
    CheckExtra(pool, extra, rules, out);
    CheckBlocked(pool, extra, out);
    CheckAnswerPolicy(pool, out);
    CheckDailyPool(pool, chapters, out);
    if (ranks != nullptr) CheckAnswerFrequency(pool, *ranks, rules, out);
    return out;
}

}  // namespace levelgen
