#include "tools/levelgen/Generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

#include "tools/levelgen/AnswerChoice.h"
#include "tools/levelgen/BoardLayout.h"
#include "tools/levelgen/Rng.h"
#include "tools/levelgen/SubChapterNames.h"
#include "tools/levelgen/WordFilter.h"

namespace levelgen {

namespace {

constexpr int kFirstLetters = 3;
constexpr int kLastLetters = 8;
constexpr int kLetterKinds = kLastLetters - kFirstLetters + 1;
constexpr int kLetterSetWindow = 200;
// How many answers short of its target a letter set may be and still beat one used before.
constexpr int kShortfall = 3;

// Share of levels with 3..8 letters at a level number; linear between the knots. The wheel grows
// from 3 letters to 7 over the first thousand levels; later 8s grow to about a third, and a 6 comes
// now and then as a breather. Three letters make only anagrams (NOW, OWN, WON), so four letters,
// with three- and four-letter words, come in after the first few levels. The late 8s and 6s also
// spread the levels over more letter sets: there are only so many 7-letter sets whose words are
// everyday.
struct LetterKnot {
    int level;
    std::array<double, kLetterKinds> share;  // 3, 4, 5, 6, 7, 8 letters
};
constexpr LetterKnot kLetterPlan[] = {
    {1, {1, 0, 0, 0, 0, 0}},
    {3, {1, 0, 0, 0, 0, 0}},
    {5, {0, 1, 0, 0, 0, 0}},
    {20, {0, 1, 0, 0, 0, 0}},
    {40, {0, 0.8, 0.2, 0, 0, 0}},
    {80, {0, 0.2, 0.8, 0, 0, 0}},
    {160, {0, 0, 0.8, 0.2, 0, 0}},
    {320, {0, 0, 0.3, 0.7, 0, 0}},
    {600, {0, 0, 0.1, 0.7, 0.2, 0}},
    {1000, {0, 0, 0, 0.35, 0.65, 0}},
    {1500, {0, 0, 0, 0.15, 0.77, 0.08}},
    {3000, {0, 0, 0, 0.16, 0.6, 0.24}},
    {5000, {0, 0, 0, 0.18, 0.5, 0.32}},
};

// Answer counts per letter count: from lo when the letter count first shows to hi deep in the game.
struct AnswerRamp {
    int lo;
    int hi;
    int fromLevel;
    int toLevel;
};
constexpr AnswerRamp kAnswerRamp[kLetterKinds] = {
    {2, 3, 1, 8},         // 3 letters
    {3, 5, 8, 60},        // 4
    {4, 7, 30, 350},      // 5
    {5, 10, 120, 1500},   // 6
    {7, 14, 500, 4000},   // 7
    {9, 16, 1300, 5000},  // 8
};
constexpr int kMinAnswers[kLetterKinds] = {2, 3, 4, 5, 6, 8};
constexpr int kMostAnswers = 16;  // the largest hi of kAnswerRamp

std::array<double, kLetterKinds> LetterShares(int level) {
    const auto& first = kLetterPlan[0];
    if (level <= first.level) return first.share;
    for (std::size_t i = 1; i < std::size(kLetterPlan); ++i) {
        const auto& a = kLetterPlan[i - 1];
        const auto& b = kLetterPlan[i];
        if (level <= b.level) {
            const double t = static_cast<double>(level - a.level) / (b.level - a.level);
            std::array<double, kLetterKinds> s{};
            for (int k = 0; k < kLetterKinds; ++k) s[k] = a.share[k] + t * (b.share[k] - a.share[k]);
            return s;
        }
    }
    return kLetterPlan[std::size(kLetterPlan) - 1].share;
}

int DrawLetters(int level, Rng& rng) {
    const auto shares = LetterShares(level);
    double u = rng.Unit();
    for (int k = 0; k < kLetterKinds; ++k) {
        if (u < shares[k]) return kFirstLetters + k;
        u -= shares[k];
    }
    for (int k = kLetterKinds - 1; k >= 0; --k) {
        if (shares[k] > 0) return kFirstLetters + k;
    }
    return kFirstLetters;
}

std::vector<int> PartSizes(int total, Rng& rng) {
    std::vector<int> sizes;
    int rest = total;
    while (rest > 40) {
        const int k = static_cast<int>(sizes.size());
        const int s = k < 5 ? 10 : (k < 10 ? rng.Range(12, 15) : rng.Range(14, 20));
        sizes.push_back(s);
        rest -= s;
    }
    if (rest > 20) {
        sizes.push_back(rest / 2);
        sizes.push_back(rest - rest / 2);
    } else {
        sizes.push_back(rest);
    }
    return sizes;
}

// The rarest rank an answer may have at a level: everyday words only at first, rarer ones as the
// game goes on; linear between the knots, in steps of kRankStep (so that it changes every few dozen
// levels, not at every one). The first levels stay within kFirstLevelsRankLimit and all within
// kAnswerRankLimit (the content checks hold the catalogue to both).
struct RankKnot {
    int level;
    int rank;
};
constexpr int kRankStep = 500;
constexpr RankKnot kRankPlan[] = {
    {1, 4000},
    {kFirstLevels, kFirstLevelsRankLimit},
    {1200, 20000},
    {2400, kAnswerRankLimit},
};

int RankLimit(int level) {
    if (level <= kRankPlan[0].level) return kRankPlan[0].rank;
    for (std::size_t i = 1; i < std::size(kRankPlan); ++i) {
        const RankKnot& a = kRankPlan[i - 1];
        const RankKnot& b = kRankPlan[i];
        if (level <= b.level) {
            const int rank = a.rank + static_cast<int>(static_cast<long long>(b.rank - a.rank) *
                                                       (level - a.level) / (b.level - a.level));
            return rank / kRankStep * kRankStep;
        }
    }
    return kRankPlan[std::size(kRankPlan) - 1].rank;
}

// One letter multiset the levels can be built on.
struct LetterSet {
    std::string key;  // sorted lower case
    int letters = 0;
    std::vector<const Word*> candidates;  // possible answers, most frequent first
    std::vector<int> ranks;               // their ranks
    std::vector<const Word*> all;         // every dictionary word of the letters
};

// What changes of a letter set while levels are built; kept apart and small, because every level
// looks at every set of its letter count.
struct SetState {
    int bestFullRank = 0;  // rank of the set's most frequent full-length answer
    int uses = 0;
    int lastUsed = -1000000;
    bool banned = false;   // never to be drawn (a daily pool keeps off the chapters' sets)
    int withinLimit = -1;  // the last rank limit asked about, and how many candidates rank within it
    int within = 0;
    std::array<int, kMostAnswers> topRanks{};  // ranks of the most frequent candidates (for the weight)
};

class LevelBuilder {
  public:
    LevelBuilder(const Dictionary& dict, Rng& rng) : dict_(dict), rng_(rng) {
        std::set<std::string> keys;
        for (const Word& w : dict.Words()) {
            if (IsCandidate(w)) keys.insert(SortedLower(w.text));
        }
        for (const std::string& key : keys) {
            LetterSet s;
            SetState state;
            s.key = key;
            s.letters = static_cast<int>(key.size());
            s.all = dict.SubWords(key);
            for (const Word* w : s.all) {
                if (!IsCandidate(*w)) continue;
                s.candidates.push_back(w);
                if (static_cast<int>(w->text.size()) == s.letters &&
                    (state.bestFullRank == 0 || w->answerRank < state.bestFullRank))
                    state.bestFullRank = w->answerRank;
            }
            if (static_cast<int>(s.candidates.size()) < MinAnswers(s.letters)) continue;
            std::stable_sort(s.candidates.begin(), s.candidates.end(),
                             [](const Word* a, const Word* b) { return a->answerRank < b->answerRank; });
            for (const Word* w : s.candidates) s.ranks.push_back(w->answerRank);
            for (std::size_t k = 0; k < state.topRanks.size(); ++k)
                state.topRanks[k] = k < s.ranks.size() ? s.ranks[k] : s.ranks.back();
            sets_[s.letters - kFirstLetters].push_back(std::move(s));
            states_[key.size() - kFirstLetters].push_back(state);
        }
    }

    // Every letter set is drawn at most once from now on.
    void NeverRepeat() { neverRepeat_ = true; }
    // Keeps the set of `letters` (any order, any case) out of every later level.
    void Ban(std::string_view letters) {
        const std::string key = SortedLower(std::string(letters));
        if (key.size() < kFirstLetters || key.size() > kLastLetters) return;
        auto& sets = sets_[key.size() - kFirstLetters];
        const auto it = std::lower_bound(sets.begin(), sets.end(), key,
                                         [](const LetterSet& s, const std::string& k) { return s.key < k; });
        if (it != sets.end() && it->key == key)
            states_[key.size() - kFirstLetters][static_cast<std::size_t>(it - sets.begin())].banned = true;
    }

    // Level `index` of the output, with the rank limit and answer target of level `planLevel` of the
    // chapters' plan.
    Level Build(int index, int letters) { return Build(index, letters, index + 1); }
    Level Build(int index, int letters, int planLevel) {
        const int levelNumber = planLevel;
        const int rankLimit = RankLimit(levelNumber);
        // Prefer the planned letter count; should it have run out, the nearest one.
        const int order[] = {0, -1, 1, -2, 2, -3, 3, -4, 4, -5, 5};
        // A little spread, so that neighbouring levels don't all ask for the same number of words.
        constexpr int kSpread[] = {-1, 0, 0, 1};
        const int spread = kSpread[rng_.Below(std::size(kSpread))];
        for (int delta : order) {
            const int n = letters + delta;
            if (n < kFirstLetters || n > kLastLetters) continue;
            const int target =
                std::clamp(AnswerTarget(n, levelNumber) + spread, MinAnswers(n), MaxAnswers(n));
            if (auto level = TryLetters(index, n, target, rankLimit)) return *level;
        }
        throw std::runtime_error("no letter set left for level " + std::to_string(levelNumber));
    }

  private:
    static bool IsCandidate(const Word& w) {
        return w.common && w.rank != kUnranked && w.answerRank <= kAnswerRankLimit;
    }

    int Within(int kind, std::size_t i, int rankLimit) {
        SetState& st = states_[kind][i];
        if (st.withinLimit != rankLimit) {
            const std::vector<int>& r = sets_[kind][i].ranks;
            st.withinLimit = rankLimit;
            st.within = static_cast<int>(std::upper_bound(r.begin(), r.end(), rankLimit) - r.begin());
        }
        return st.within;
    }

    std::optional<Level> TryLetters(int index, int n, int target, int rankLimit) {
        const int kind = n - kFirstLetters;
        auto& states = states_[kind];
        // Sets that can make a level here: out of the repeat window, with a full-length answer and
        // enough answers within the rank limit. Of those, the ones that come close to the target
        // (at most kShortfall answers short), used least, and short by the fewest answers: a fresh
        // puzzle with one answer less beats one the player has seen before.
        std::vector<std::size_t> pool;
        std::tuple<bool, int, int> best{true, 1 << 30, 1 << 30};  // (too short, uses, shortfall)
        for (std::size_t i = 0; i < states.size(); ++i) {
            const SetState& st = states[i];
            if (st.banned || (neverRepeat_ && st.uses > 0)) continue;
            if (index - st.lastUsed < kLetterSetWindow || st.bestFullRank > rankLimit) continue;
            const int within = Within(kind, i, rankLimit);
            if (within < MinAnswers(n)) continue;
            const int shortfall = std::max(0, target - within);
            const std::tuple<bool, int, int> tier{shortfall > kShortfall, st.uses, shortfall};
            if (tier < best) {
                best = tier;
                pool.clear();
            }
            if (tier == best) pool.push_back(i);
        }
        // Sets whose words are well known are drawn more often, so the everyday sets come first and the
        // rarer ones later in the game.
        std::vector<double> weights;
        weights.reserve(pool.size());
        for (std::size_t i : pool) weights.push_back(PickWeight(kind, i, target, rankLimit));
        while (!pool.empty()) {
            double total = 0;
            for (double w : weights) total += w;
            double u = rng_.Unit() * total;
            std::size_t pick = pool.size() - 1;
            for (std::size_t i = 0; i < pool.size(); ++i) {
                if (u < weights[i]) {
                    pick = i;
                    break;
                }
                u -= weights[i];
            }
            const std::size_t i = pool[pick];
            const LetterSet& s = sets_[kind][i];
            std::vector<std::string> answers = PickAnswers(kind, i, target, rankLimit);
            std::string wheel = ShuffleLetters(s);
            if (static_cast<int>(answers.size()) >= MinAnswers(n) && !wheel.empty()) {
                states[i].uses += 1;
                states[i].lastUsed = index;
                return MakeLevel(index, s, std::move(answers), std::move(wheel));
            }
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
            weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        return std::nullopt;
    }

    // (limit / r)^2, where r is the rank of the rarest word the level would need if it took the most
    // frequent ones: its target-th candidate, or its best full-length word if that is rarer.
    double PickWeight(int kind, std::size_t i, int target, int rankLimit) {
        const int k = std::min(target, Within(kind, i, rankLimit));
        const SetState& st = states_[kind][i];
        const int r = std::max({1, st.topRanks[static_cast<std::size_t>(k) - 1], st.bestFullRank});
        const double q = static_cast<double>(rankLimit) / r;
        return q * q;
    }

    std::vector<std::string> PickAnswers(int kind, std::size_t i, int target, int rankLimit) {
        const LetterSet& s = sets_[kind][i];
        std::vector<AnswerCandidate> offer;
        const int within = Within(kind, i, rankLimit);
        offer.reserve(static_cast<std::size_t>(within));
        for (int k = 0; k < within; ++k) offer.push_back({s.candidates[k]->text, s.candidates[k]->answerRank});
        return ChooseAnswers(offer, s.letters, target);
    }

    // The wheel text: the letters in an order that spells no word of the same length and shows no
    // blocked word; empty when no such order turns up.
    std::string ShuffleLetters(const LetterSet& s) {
        std::string letters = s.key;
        for (int attempt = 0; attempt < 200; ++attempt) {
            rng_.Shuffle(letters);
            if (dict_.Find(letters) != nullptr) continue;
            if (Blocklist().MatchesInside(letters)) continue;
            return ToUpper(letters);
        }
        return {};
    }

    Level MakeLevel(int index, const LetterSet& s, std::vector<std::string> answers, std::string wheel) {
        Level level;
        level.id = index + 1;
        level.letters = std::move(wheel);
        const std::set<std::string> chosen(answers.begin(), answers.end());
        for (const Word* w : s.all) {
            std::string upper = ToUpper(w->text);
            if (chosen.count(upper) == 0) level.validWords.push_back(std::move(upper));
        }
        level.answers = std::move(answers);
        return level;
    }

    const Dictionary& dict_;
    Rng& rng_;
    std::array<std::vector<LetterSet>, kLetterKinds> sets_;
    std::array<std::vector<SetState>, kLetterKinds> states_;  // beside sets_, index for index
    bool neverRepeat_ = false;
};

// The daily puzzles' letter counts: mostly six and seven, now and then a quicker five.
int DailyLetters(Rng& rng) {
    const double u = rng.Unit();
    return u < 0.15 ? 5 : (u < 0.6 ? 6 : 7);
}

}  // namespace

Catalogue GenerateDaily(const Dictionary& dict, const Catalogue& chapters, const DailyOptions& options) {
    if (options.days < kMinDailyDays || options.days > kMaxDailyDays) {
        throw std::invalid_argument("the daily pool must hold between " + std::to_string(kMinDailyDays) + " and " +
                                    std::to_string(kMaxDailyDays) + " puzzles");
    }
    Rng planRng(options.seed ^ 0x6461696C79ULL);
    Rng levelRng(options.seed ^ 0x706F6F6CULL);
    LevelBuilder builder(dict, levelRng);
    builder.NeverRepeat();
    for (const Level& l : chapters.levels) builder.Ban(l.letters);

    Catalogue pool;
    pool.version = "1.0";
    for (int i = 0; i < options.days; ++i) {
        pool.levels.push_back(builder.Build(i, DailyLetters(planRng), kDailyPlanLevel));
        pool.allWordsAmount += static_cast<int>(pool.levels.back().answers.size());
    }
    pool.totalLevels = options.days;
    pool.parts.push_back({"Daily", 1, options.days});
    return pool;
}

int MinAnswers(int letters) {
    return kMinAnswers[std::clamp(letters, kFirstLetters, kLastLetters) - kFirstLetters];
}

int MaxAnswers(int letters) {
    return kAnswerRamp[std::clamp(letters, kFirstLetters, kLastLetters) - kFirstLetters].hi;
}

int AnswerTarget(int letters, int levelNumber) {
    const AnswerRamp& r = kAnswerRamp[std::clamp(letters, kFirstLetters, kLastLetters) - kFirstLetters];
    const double t =
        std::clamp(static_cast<double>(levelNumber - r.fromLevel) / (r.toLevel - r.fromLevel), 0.0, 1.0);
    return r.lo + static_cast<int>(std::lround((r.hi - r.lo) * t));
}

Generated Generate(const Dictionary& dict, const GenOptions& options) {
    if (options.levels < kMinLevels || options.levels > kMaxLevels) {
        throw std::invalid_argument("the level count must be between " + std::to_string(kMinLevels) +
                                    " and " + std::to_string(kMaxLevels));
    }
    // Separate streams, so that tuning one part of the plan leaves the others as they were.
    Rng planRng(options.seed);
    Rng nameRng(options.seed ^ 0x6E616D6573ULL);
    Rng levelRng(options.seed ^ 0x6C6576656C73ULL);

    Generated out;
    Catalogue& cat = out.catalogue;
    cat.version = "1.0";
    const std::vector<int> sizes = PartSizes(options.levels, planRng);
    const std::vector<std::string> names =
        MakeSubChapterNames(static_cast<int>(sizes.size()), kSubChaptersPerChapter, nameRng);

    // Letter counts: drawn per level from the plan, then ordered within each sub-chapter so that a
    // sub-chapter opens easy and closes hard.
    std::vector<int> letters;
    letters.reserve(options.levels);
    for (int i = 0; i < options.levels; ++i) letters.push_back(DrawLetters(i + 1, planRng));
    int start = 0;
    for (std::size_t p = 0; p < sizes.size(); ++p) {
        std::sort(letters.begin() + start, letters.begin() + start + sizes[p]);
        start += sizes[p];
        cat.parts.push_back({names[p], static_cast<int>(p) + 1, sizes[p]});
    }

    LevelBuilder builder(dict, levelRng);
    for (int i = 0; i < options.levels; ++i) {
        cat.levels.push_back(builder.Build(i, letters[i]));
        cat.allWordsAmount += static_cast<int>(cat.levels.back().answers.size());
    }
    cat.totalLevels = options.levels;

    for (const Word& w : dict.Words()) out.extra.push_back(ToUpper(w.text));
    std::sort(out.extra.begin(), out.extra.end());
    return out;
}

}  // namespace levelgen
