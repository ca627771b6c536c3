/*
 * Turns the embedded list texts into sorted word sets and answers whether a word, or a piece of a
 * longer text, is in them. Parse and With fill the two entry vectors and end with Tidy, since
 * Matches searches them by bisection and needs them sorted. The four list getters build their list
 * on first call and hand out the same object after that. Blocklist and NotAnswers draw on
 * RatedProfanity and ProfanityExceptions, which depend on neither, so the first calls cannot loop.
 */
#include "tools/levelgen/WordFilter.h"

#include <algorithm>

namespace levelgen {

// Generated at build time from the list files (EmbedLists.cmake).
namespace embedded {
extern const std::string_view kBlocklist;
extern const std::string_view kNotAnswers;
extern const std::string_view kProfanityExceptions;
extern const std::string_view kRatedProfanity;
}  // namespace embedded

namespace {

// all_of is true for an empty range, so the emptiness test is what rejects "".
bool PlainLower(std::string_view w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Rated entries of at least minRating that can be words of the game (a-z only), less the exceptions.
std::vector<std::string> RatedAtLeast(int minRating) {
    std::vector<std::string> out;
    for (const RatedWord& r : RatedProfanity()) {
        // A threshold of 1 takes in ratings 1 and 2, so every word that Blocklist gets from the
        // rated list also gets into NotAnswers.
        if (r.rating >= minRating && PlainLower(r.word) && !ProfanityExceptions().Matches(r.word))
            out.push_back(r.word);
    }
    return out;
}

}  // namespace

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string ToUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

WordFilter WordFilter::Parse(std::string_view text) {
    WordFilter f;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Moved on before the continue below, which would otherwise loop forever on a blank line.
        // A last line without a newline sets pos to size + 1 and ends the loop.
        pos = end + 1;
        // Comments go before the trimming, so "stem* # note" ends in '*' and counts as a prefix.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty()) continue;
        if (line.back() == '*') {
            line.remove_suffix(1);
            // A lone "*" is dropped, because every word starts with the empty prefix.
            if (!line.empty()) f.prefixes_.push_back(ToLower(line));
        } else {
            f.exact_.push_back(ToLower(line));
        }
    }
    f.Tidy();
    return f;
}

WordFilter WordFilter::With(const std::vector<std::string>& exact) const {
    WordFilter f = *this;
    for (const auto& w : exact) f.exact_.push_back(ToLower(w));
    // The added words land behind the sorted ones, so sort again.
    f.Tidy();
    return f;
}

void WordFilter::Tidy() {
    for (auto* v : {&exact_, &prefixes_}) {
        std::sort(v->begin(), v->end());
        // unique removes only neighbouring duplicates and so relies on the sort above.
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
}

std::vector<RatedWord> ParseRatedWords(std::string_view text) {
    std::vector<RatedWord> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r' ||
                                 line.back() == ',')) {
            line.remove_suffix(1);
        }
        std::string word;
        if (!line.empty() && (line.front() == '\'' || line.front() == '"')) {
            const std::size_t close = line.find(line.front(), 1);
            if (close == std::string_view::npos) continue;
            word = line.substr(1, close - 1);
            line.remove_prefix(close + 1);
        } else {
            std::size_t n = 0;
            while (n < line.size() && ((line[n] >= 'a' && line[n] <= 'z') || (line[n] >= '0' && line[n] <= '9')))
                ++n;
            word = line.substr(0, n);
            line.remove_prefix(n);
        }
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        if (word.empty() || line.size() < 2 || line.front() != ':') continue;
        line.remove_prefix(1);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        // Exactly one digit may remain: `'two words': 1,` has lost its comma, key and colon by now
        // and leaves "1", while "12" or "2 x" is skipped.
        if (line.size() != 1 || line[0] < '0' || line[0] > '2') continue;
        out.push_back({ToLower(word), line[0] - '0'});
    }
    return out;
}

bool WordFilter::Matches(std::string_view word) const {
    const std::string w = ToLower(word);
    if (std::binary_search(exact_.begin(), exact_.end(), w)) return true;
    // The greatest prefix entry not above w is the only candidate among entries that are not
    // themselves prefixes of one another; check a few neighbours to cover nested stems.
    auto it = std::upper_bound(prefixes_.begin(), prefixes_.end(), w);
    // With the stems "ab" and "abc", the word "abz" first meets "abc", fails, and steps back to
    // "ab", which matches.
    while (it != prefixes_.begin()) {
        --it;
        if (w.compare(0, it->size(), *it) == 0) return true;
        // The entries are sorted, so once the first letter differs no earlier one can match.
        if (w.compare(0, 1, *it, 0, 1) != 0) break;
    }
    return false;
}

bool WordFilter::MatchesInside(std::string_view text, std::size_t minLength) const {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Five letters with minLength 3 give six pieces: three from the first letter, two from the
        // second, one from the third. An exact entry shorter than minLength is never found here.
        for (std::size_t n = minLength; i + n <= text.size(); ++n) {
            if (Matches(text.substr(i, n))) return true;
        }
    }
    return false;
}

const WordFilter& Blocklist() {
    static const WordFilter list = WordFilter::Parse(embedded::kBlocklist).With(RatedAtLeast(2));
    return list;
}

const WordFilter& NotAnswers() {
    static const WordFilter list = WordFilter::Parse(embedded::kNotAnswers).With(RatedAtLeast(1));
    return list;
}

const std::vector<RatedWord>& RatedProfanity() {
    static const std::vector<RatedWord> list = ParseRatedWords(embedded::kRatedProfanity);
    return list;
}

const WordFilter& ProfanityExceptions() {
    static const WordFilter list = WordFilter::Parse(embedded::kProfanityExceptions);
    return list;
}

}  // namespace levelgen
