#include "tools/levelgen/AnswerChoice.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "tools/levelgen/BoardLayout.h"
#include "tools/levelgen/WordFilter.h"

namespace levelgen {

namespace {

constexpr int kCostPerLetter = 16;  // one letter more = half the frequency
// A plural (or -s verb form) of another candidate costs as much as a word four times rarer, so a
// board does not show CAT and CATS while another word is on offer.
constexpr int kPluralCost = 32;

bool IsPluralOfAnother(const std::string& t, const std::set<std::string>& offered) {
    if (t.size() > 3 && t.back() == 's' && offered.count(t.substr(0, t.size() - 1)) != 0) return true;
    return t.size() > 4 && t.compare(t.size() - 2, 2, "es") == 0 && offered.count(t.substr(0, t.size() - 2)) != 0;
}

void BoardOrder(std::vector<std::string>& v) {
    std::sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return a.size() < b.size();
        return a < b;
    });
}

}  // namespace

int RarityCost(int rank) {
    if (rank <= 1) return 0;
    // Integer part: the position of the highest bit. Fraction: four bits by repeated squaring of the
    // mantissa in 1.31 fixed point.
    const auto x = static_cast<std::uint64_t>(rank);
    int whole = 63;
    while ((x >> whole) == 0) --whole;
    std::uint64_t m = (x << 31) >> whole;  // in [2^31, 2^32): 1.xxx
    int frac = 0;
    for (int bit = 8; bit >= 1; bit /= 2) {
        m = (m * m) >> 31;
        if (m >= (std::uint64_t{1} << 32)) {
            m >>= 1;
            frac += bit;
        }
    }
    return whole * 16 + frac;
}

std::vector<std::string> ChooseAnswers(const std::vector<AnswerCandidate>& candidates, int letters,
                                       int target) {
    std::set<std::string> offered;
    for (const auto& c : candidates) offered.insert(c.text);
    struct Scored {
        int cost;
        const AnswerCandidate* c;
    };
    std::vector<Scored> order;
    order.reserve(candidates.size());
    for (const auto& c : candidates) {
        int cost = RarityCost(c.rank) - kCostPerLetter * static_cast<int>(c.text.size());
        if (IsPluralOfAnother(c.text, offered)) cost += kPluralCost;
        order.push_back({cost, &c});
    }
    std::sort(order.begin(), order.end(), [](const Scored& a, const Scored& b) {
        if (a.cost != b.cost) return a.cost < b.cost;
        return a.c->text < b.c->text;
    });

    const bool anyShorter = std::any_of(candidates.begin(), candidates.end(), [&](const AnswerCandidate& c) {
        return static_cast<int>(c.text.size()) < letters;
    });
    const int maxFull = anyShorter ? std::max(1, target - 1) : target;
    const int maxPerShorterLength = (target + 1) / 2;

    std::vector<std::string> answers;
    std::vector<int> perLength(static_cast<std::size_t>(letters) + 1, 0);
    std::vector<bool> taken(order.size(), false);
    auto tryAdd = [&](std::size_t i) {
        std::vector<std::string> next = answers;
        next.push_back(ToUpper(order[i].c->text));
        BoardOrder(next);
        if (!FitsReadably(next)) return false;
        answers = std::move(next);
        taken[i] = true;
        ++perLength[order[i].c->text.size()];
        return true;
    };
    auto length = [&](std::size_t i) { return static_cast<int>(order[i].c->text.size()); };

    // The headline: the cheapest full-length word that fits.
    for (std::size_t i = 0; i < order.size() && answers.empty(); ++i) {
        if (length(i) == letters) tryAdd(i);
    }
    if (answers.empty()) return {};

    // Then the cheapest words; first with every length held to its share, then without the shares of
    // the shorter lengths should that leave the board short.
    for (const bool shares : {true, false}) {
        for (std::size_t i = 0; i < order.size() && static_cast<int>(answers.size()) < target; ++i) {
            if (taken[i]) continue;
            const int len = length(i);
            if (len == letters ? perLength[len] >= maxFull : shares && perLength[len] >= maxPerShorterLength)
                continue;
            tryAdd(i);
        }
    }
    return answers;
}

}  // namespace levelgen
