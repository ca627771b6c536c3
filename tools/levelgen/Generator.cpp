#include "tools/levelgen/Generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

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

// Share of levels with 3..8 letters at a level number; linear between the knots. The wheel grows
// from 3 letters to 7 over the first thousand levels; late in the game an 8 comes now and then, and
// a 6 now and then as a breather.
struct LetterKnot {
    int level;
    std::array<double, kLetterKinds> share;  // 3, 4, 5, 6, 7, 8 letters
};
constexpr LetterKnot kLetterPlan[] = {
    {1, {1, 0, 0, 0, 0, 0}},
    {6, {1, 0, 0, 0, 0, 0}},
    {12, {0.2, 0.8, 0, 0, 0, 0}},
    {20, {0, 1, 0, 0, 0, 0}},
    {40, {0, 0.8, 0.2, 0, 0, 0}},
    {80, {0, 0.2, 0.8, 0, 0, 0}},
    {160, {0, 0, 0.8, 0.2, 0, 0}},
    {320, {0, 0, 0.3, 0.7, 0, 0}},
    {600, {0, 0, 0.1, 0.7, 0.2, 0}},
    {1000, {0, 0, 0, 0.35, 0.65, 0}},
    {1500, {0, 0, 0, 0.15, 0.8, 0.05}},
    {3000, {0, 0, 0, 0.1, 0.8, 0.1}},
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

// One letter multiset the levels can be built on.
struct LetterSet {
    std::string key;  // sorted lower case
    int letters = 0;
    std::vector<const Word*> common;  // possible answers, by (length, text)
    std::vector<const Word*> all;     // every dictionary word of the letters
    double pickWeight = 0;            // favours sets whose full-length word is well known
    int uses = 0;
    int lastUsed = -1000000;
};

class LevelBuilder {
  public:
    LevelBuilder(const Dictionary& dict, Rng& rng) : dict_(dict), rng_(rng) {
        std::set<std::string> keys;
        for (const Word& w : dict.Words()) {
            if (w.common) keys.insert(SortedLower(w.text));
        }
        for (const std::string& key : keys) {
            LetterSet s;
            s.key = key;
            s.letters = static_cast<int>(key.size());
            s.all = dict.SubWords(key);
            int best = 0;
            for (const Word* w : s.all) {
                if (!w->common) continue;
                s.common.push_back(w);
                if (static_cast<int>(w->text.size()) == s.letters) best = std::max(best, w->weight);
            }
            if (static_cast<int>(s.common.size()) < MinAnswers(s.letters)) continue;
            s.pickWeight = static_cast<double>(best) * best;
            sets_[s.letters - kFirstLetters].push_back(std::move(s));
        }
    }

    Level Build(int index, int letters) {
        const int levelNumber = index + 1;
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
            if (auto level = TryLetters(index, n, target)) return *level;
        }
        throw std::runtime_error("no letter set left for level " + std::to_string(levelNumber));
    }

  private:
    std::optional<Level> TryLetters(int index, int n, int target) {
        auto& sets = sets_[n - kFirstLetters];
        std::vector<LetterSet*> pool;
        int fewestUses = 1 << 30;
        for (auto& s : sets) {
            if (index - s.lastUsed < kLetterSetWindow) continue;
            if (s.uses < fewestUses) {
                fewestUses = s.uses;
                pool.clear();
            }
            if (s.uses == fewestUses) pool.push_back(&s);
        }
        // Rich sets first: those that can give the target number of answers.
        std::vector<LetterSet*> rich;
        for (LetterSet* s : pool) {
            if (static_cast<int>(s->common.size()) >= target) rich.push_back(s);
        }
        std::vector<LetterSet*>& candidates = rich.empty() ? pool : rich;
        while (!candidates.empty()) {
            double total = 0;
            for (const LetterSet* s : candidates) total += s->pickWeight;
            double u = rng_.Unit() * total;
            std::size_t pick = candidates.size() - 1;
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                if (u < candidates[i]->pickWeight) {
                    pick = i;
                    break;
                }
                u -= candidates[i]->pickWeight;
            }
            LetterSet* s = candidates[pick];
            std::vector<std::string> answers = PickAnswers(*s, target);
            std::string wheel = ShuffleLetters(*s);
            if (static_cast<int>(answers.size()) >= MinAnswers(n) && !wheel.empty()) {
                s->uses += 1;
                s->lastUsed = index;
                return MakeLevel(index, *s, std::move(answers), std::move(wheel));
            }
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        return std::nullopt;
    }

    // Full-length words first, then one word of each shorter length in turn (longest first), so the
    // board gets a mix of lengths; within a length, better-known words first, plurals of a word that
    // is also on offer last.
    std::vector<std::string> PickAnswers(const LetterSet& s, int target) {
        const int n = s.letters;
        std::set<std::string> offered;
        for (const Word* w : s.common) offered.insert(w->text);
        std::vector<std::vector<std::pair<int, const Word*>>> byLength(n + 1);
        for (const Word* w : s.common) {
            const std::string& t = w->text;
            // The full-length word is the level's headline: the best-known one wins almost always.
            const int weight = static_cast<int>(t.size()) == n ? 3 * w->weight : w->weight;
            int score = weight + static_cast<int>(rng_.Below(30));
            const bool plural = (t.back() == 's' && offered.count(t.substr(0, t.size() - 1)) != 0) ||
                                (t.size() > 4 && t.compare(t.size() - 2, 2, "es") == 0 &&
                                 offered.count(t.substr(0, t.size() - 2)) != 0);
            if (plural) score -= 45;
            byLength[t.size()].emplace_back(score, w);
        }
        for (auto& bucket : byLength) {
            std::sort(bucket.begin(), bucket.end(), [](const auto& a, const auto& b) {
                if (a.first != b.first) return a.first > b.first;
                return a.second->text < b.second->text;
            });
        }
        std::vector<std::string> answers;
        auto sorted = [](std::vector<std::string> v) {
            std::sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {
                if (a.size() != b.size()) return a.size() < b.size();
                return a < b;
            });
            return v;
        };
        auto tryAdd = [&](const Word* w) {
            std::vector<std::string> next = answers;
            next.push_back(ToUpper(w->text));
            if (!FitsReadably(sorted(next))) return false;
            answers = std::move(next);
            return true;
        };
        const int maxFull = n == kFirstLetters ? target : std::clamp(target / 4, 1, 2);
        int full = 0;
        for (const auto& [score, w] : byLength[n]) {
            if (full >= maxFull || static_cast<int>(answers.size()) >= target) break;
            if (tryAdd(w)) ++full;
        }
        if (full == 0) return {};
        std::vector<std::size_t> next(n + 1, 0);
        bool progress = true;
        while (static_cast<int>(answers.size()) < target && progress) {
            progress = false;
            for (int len = n - 1; len >= kMinWordLength && static_cast<int>(answers.size()) < target; --len) {
                auto& bucket = byLength[len];
                while (next[len] < bucket.size()) {
                    const Word* w = bucket[next[len]++].second;
                    if (tryAdd(w)) {
                        progress = true;
                        break;
                    }
                }
                if (next[len] < bucket.size()) progress = true;
            }
        }
        return sorted(std::move(answers));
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
};

}  // namespace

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
