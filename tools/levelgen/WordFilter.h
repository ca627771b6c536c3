#pragma once
// Word lists kept as text files in tools/levelgen/ and compiled into the tool and its checks:
//   blocklist.txt    offensive, vulgar and slur words; never in any output
//   not_answers.txt  real words that may count as bonus words but are never answers
//                    (archaic, interjections, abbreviation-like, sensitive, mild insults)
// Format: one lower-case entry per line; '#' starts a comment; "stem*" matches every word that starts
// with "stem".

#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

class WordFilter {
  public:
    static WordFilter Parse(std::string_view text);

    // Case-insensitive: true when the word equals an entry or starts with a "stem*" entry.
    bool Matches(std::string_view word) const;
    // True when any piece of the text of at least minLength letters matches (used for the wheel text,
    // which must not read as a blocked word either).
    bool MatchesInside(std::string_view text, std::size_t minLength = 3) const;

    const std::vector<std::string>& Exact() const { return exact_; }
    const std::vector<std::string>& Prefixes() const { return prefixes_; }

  private:
    std::vector<std::string> exact_;     // sorted
    std::vector<std::string> prefixes_;  // sorted
};

// The compiled-in lists.
const WordFilter& Blocklist();
const WordFilter& NotAnswers();

// Lower-cases ASCII letters.
std::string ToLower(std::string_view s);
std::string ToUpper(std::string_view s);

}  // namespace levelgen
