#pragma once
// Word lists compiled into the tool and its checks:
//   blocklist.txt              offensive, vulgar and slur words; never in any output
//   not_answers.txt            real words that may count as bonus words but are never answers
//                              (archaic, interjections, abbreviation-like, sensitive, mild insults)
//   data/cuss/index.js         a rated profanity list from the npm registry: rating 2 is blocked,
//                              rating 1 is never an answer
//   profanity_exceptions.txt   entries of that list that are ordinary words; their rating is ignored
// Text format of our lists: one lower-case entry per line; '#' starts a comment; "stem*" matches every
// word that starts with "stem".

#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

class WordFilter {
  public:
    static WordFilter Parse(std::string_view text);

    // This filter with further exact entries.
    WordFilter With(const std::vector<std::string>& exact) const;

    // Case-insensitive: true when the word equals an entry or starts with a "stem*" entry.
    bool Matches(std::string_view word) const;
    // True when any piece of the text of at least minLength letters matches (used for the wheel text,
    // which must not read as a blocked word either).
    bool MatchesInside(std::string_view text, std::size_t minLength = 3) const;

    const std::vector<std::string>& Exact() const { return exact_; }
    const std::vector<std::string>& Prefixes() const { return prefixes_; }

  private:
    void Tidy();
    std::vector<std::string> exact_;     // sorted
    std::vector<std::string> prefixes_;  // sorted
};

struct RatedWord {
    std::string word;  // lower case; may hold spaces or digits
    int rating = 0;    // 0, 1 or 2
};

// The entries of a rated list written as a JavaScript object literal, one `word: 2,` or
// `'two words': 1,` per line. Lines of any other shape, and ratings outside 0..2, are skipped.
std::vector<RatedWord> ParseRatedWords(std::string_view text);

// The compiled-in lists. Blocklist() and NotAnswers() include the rated list as described above.
const WordFilter& Blocklist();
const WordFilter& NotAnswers();
const std::vector<RatedWord>& RatedProfanity();
const WordFilter& ProfanityExceptions();

// Lower-cases ASCII letters.
std::string ToLower(std::string_view s);
std::string ToUpper(std::string_view s);

}  // namespace levelgen
