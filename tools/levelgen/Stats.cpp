#include "tools/levelgen/Stats.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <map>
#include <string>

namespace levelgen {

namespace {

// Ascending limits, matched by index with Tally::within. The 10k / 20k / 30k labels in PrintStats
// are written out by hand, so a change here has to be made there too.
constexpr std::array<int, 3> kRankSteps = {10000, 20000, 30000};

// Running sums and extremes over a group of levels. The minimums start at the type's largest value
// so that the first level added replaces them; they mean nothing while levels is 0.
struct Tally {
    int levels = 0;
    int lettersMin = std::numeric_limits<int>::max();
    int lettersMax = 0;
    long long lettersSum = 0;
    int answersMin = std::numeric_limits<int>::max();
    int answersMax = 0;
    long long answersSum = 0;
    int longest = 0;
    int twoColumns = 0;
    double smallestCell = std::numeric_limits<double>::max();
    // Answers within the 10k, 20k and 30k most frequent words; the rarest answer (unlisted is rarest).
    std::array<long long, 3> within{};
    int rarestRank = 0;
    std::string rarest;

    void Add(const Level& l, const WordRanks& ranks, BoardSize board) {
        const int letters = static_cast<int>(l.letters.size());
        const int answers = static_cast<int>(l.answers.size());
        ++levels;
        lettersMin = std::min(lettersMin, letters);
        lettersMax = std::max(lettersMax, letters);
        lettersSum += letters;
        answersMin = std::min(answersMin, answers);
        answersMax = std::max(answersMax, answers);
        answersSum += answers;
        for (const auto& a : l.answers) {
            longest = std::max(longest, static_cast<int>(a.size()));
            const int r = ranks.Rank(a);
            // An unlisted word is treated as the largest int, so it falls within none of the steps
            // and counts as rarer than the listed words.
            const int order = r == kUnranked ? std::numeric_limits<int>::max() : r;
            for (std::size_t k = 0; k < within.size(); ++k) {
                // The counts are cumulative: rank 15000 adds to the 20k and 30k counts but not to
                // the 10k one.
                if (order <= kRankSteps[k]) ++within[k];
            }
            // Ties, as between two unlisted words, go to the alphabetically first, so the result
            // does not depend on the order of the levels.
            if (rarest.empty() || order > rarestRank || (order == rarestRank && a < rarest)) {
                rarestRank = order;
                rarest = a;
            }
        }
        const BoardLayout layout = LayoutBoard(l.answers, board);
        if (layout.numCol == 2) ++twoColumns;
        smallestCell = std::min(smallestCell, layout.cellSize);
    }
};

// The arguments pass through C varargs, so each must match its conversion, and strings need
// c_str(). Output beyond 255 characters is cut off.
std::string Format(const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

std::string Rarest(const Tally& t) {
    if (t.rarest.empty()) return "-";
    if (t.rarestRank == std::numeric_limits<int>::max()) return t.rarest + " (unlisted)";
    return t.rarest + " (" + std::to_string(t.rarestRank) + ")";
}

double Share(long long part, long long whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// A group without levels gets a short row, which also avoids dividing by t.levels. The rarest
// answer is appended outside Format, so its length does not count against the buffer there.
std::string Row(const std::string& label, int parts, const Tally& t) {
    if (t.levels == 0) return Format("%-8s %5d %7d   (no levels)", label.c_str(), parts, 0);
    return Format("%-8s %5d %7d   %2d %5.2f %2d   %3d %6.2f %3d   %7d   %6.1f%%  %6.1f   %5.1f%% %5.1f%% %5.1f%%  ",
                  label.c_str(), parts, t.levels, t.lettersMin, static_cast<double>(t.lettersSum) / t.levels,
                  t.lettersMax, t.answersMin, static_cast<double>(t.answersSum) / t.levels, t.answersMax,
                  t.longest, 100.0 * t.twoColumns / t.levels, t.smallestCell, Share(t.within[0], t.answersSum),
                  Share(t.within[1], t.answersSum), Share(t.within[2], t.answersSum)) +
           Rarest(t);
}

}  // namespace

void PrintStats(const Catalogue& cat, const WordRanks& ranks, std::ostream& out, BoardSize board) {
    out << Format("board %dx%d design px; two-column share and smallest cell by the board layout rules\n", board.width,
                  board.height);
    out << Format("answers within the 10k / 20k / 30k most frequent words of the frequency list (%d words), "
                  "and the rarest answer with its rank\n",
                  ranks.Size());
    out << "chapter  parts  levels   letters min/avg/max   answers min/avg/max   longest   2-col     min "
           "cell     10k    20k    30k   rarest\n";
    Tally total;
    Tally first;  // the first levels, held to the tighter rank limit
    // Runs on across chapters: a level belongs to a part only by position, each part taking the
    // next numLevels of them. With parts of 10 and 12 levels, the second starts at index 10.
    std::size_t next = 0;
    const std::size_t perChapter = kSubChaptersPerChapter;
    for (std::size_t p = 0; p < cat.parts.size(); p += perChapter) {
        Tally chapter;
        // The last chapter may be short: 12 parts give groups of 5, 5 and 2.
        const std::size_t partsHere = std::min(perChapter, cat.parts.size() - p);
        for (std::size_t q = p; q < p + partsHere; ++q) {
            for (int k = 0; k < cat.parts[q].numLevels && next < cat.levels.size(); ++k, ++next) {
                chapter.Add(cat.levels[next], ranks, board);
                total.Add(cat.levels[next], ranks, board);
                if (static_cast<int>(next) < kFirstLevels) first.Add(cat.levels[next], ranks, board);
            }
        }
        out << Row(std::to_string(p / perChapter + 1), static_cast<int>(partsHere), chapter) << "\n";
    }
    // Levels left over once the parts have taken their counts belong to no chapter and enter the
    // total alone.
    for (; next < cat.levels.size(); ++next) total.Add(cat.levels[next], ranks, board);
    out << Row("total", static_cast<int>(cat.parts.size()), total) << "\n";

    // Maps a letter set to the index of its latest use, which is also the nearest earlier one. A
    // set at indexes 4, 10 and 13 counts as 2 repeats, with closest 3.
    std::map<std::string, std::size_t> last;
    std::size_t closest = std::numeric_limits<std::size_t>::max();
    int repeats = 0;
    for (std::size_t i = 0; i < cat.levels.size(); ++i) {
        const std::string key = LetterSetKey(cat.levels[i].letters);
        const auto it = last.find(key);
        if (it != last.end()) {
            ++repeats;
            closest = std::min(closest, i - it->second);
        }
        // Stored after the lookup; if stored before it, every level would find itself at distance
        // 0.
        last[key] = i;
    }
    // Rounds up so that a short last chapter counts: 12 parts give (12 + 4) / 5 = 3.
    const std::size_t chapters = (cat.parts.size() + perChapter - 1) / perChapter;
    out << "summary: " << total.levels << " levels, " << chapters << " chapters, " << cat.parts.size()
        << " sub-chapters; letters " << total.lettersMin << "-" << total.lettersMax
        << Format(" (avg %.2f)", total.levels ? static_cast<double>(total.lettersSum) / total.levels : 0.0)
        << "; answers " << total.answersMin << "-" << total.answersMax
        << Format(" (avg %.2f, %lld in all)",
                  total.levels ? static_cast<double>(total.answersSum) / total.levels : 0.0, total.answersSum)
        << "; longest answer " << total.longest
        << Format("; two-column boards %.1f%%", total.levels ? 100.0 * total.twoColumns / total.levels : 0.0)
        << Format("; smallest cell %.1f px", total.levels ? total.smallestCell : 0.0) << "; " << last.size()
        << " distinct letter sets, " << repeats << " reused";
    // Without a repeat, closest still holds its starting value and is left out.
    if (repeats > 0) out << " (closest " << closest << " levels apart)";
    out << "\n";
    out << Format("answers: %.1f%% / %.1f%% / %.1f%% within the 10k / 20k / 30k most frequent words; rarest ",
                  Share(total.within[0], total.answersSum), Share(total.within[1], total.answersSum),
                  Share(total.within[2], total.answersSum))
        << Rarest(total) << Format("; first %d levels: %.1f%% within 10k, rarest ", first.levels,
                                   Share(first.within[0], first.answersSum))
        << Rarest(first) << "\n";
}

void PrintDailyStats(const Catalogue& pool, const Catalogue& chapters, const WordRanks& ranks, std::ostream& out,
                     BoardSize board) {
    Tally t;
    std::map<int, int> byLetters;
    for (const Level& l : pool.levels) {
        t.Add(l, ranks, board);
        ++byLetters[static_cast<int>(l.letters.size())];
    }
    std::map<std::string, int> sets;
    for (const Level& l : pool.levels) ++sets[LetterSetKey(l.letters)];
    std::map<std::string, int> chapterSets;
    for (const Level& l : chapters.levels) ++chapterSets[LetterSetKey(l.letters)];
    int shared = 0, repeated = 0;
    for (const auto& [key, n] : sets) {
        if (chapterSets.count(key) != 0) ++shared;
        if (n > 1) ++repeated;
    }
    out << "daily pool: one puzzle a day in turn, so a day's letters come back after " << pool.levels.size()
        << " days at the soonest\n";
    out << "pool     parts  puzzles   letters min/avg/max   answers min/avg/max   longest   2-col     min "
           "cell     10k    20k    30k   rarest\n";
    out << Row("daily", static_cast<int>(pool.parts.size()), t) << "\n";
    out << "daily summary: " << t.levels << " puzzles; letters";
    for (const auto& [n, count] : byLetters) out << " " << n << ": " << count;
    out << Format("; answers %d-%d (avg %.2f, %lld in all)", t.levels ? t.answersMin : 0, t.answersMax,
                  t.levels ? static_cast<double>(t.answersSum) / t.levels : 0.0, t.answersSum)
        << "; " << sets.size() << " distinct letter sets, " << repeated << " repeated, " << shared
        << " shared with the chapters\n";
}

}  // namespace levelgen
