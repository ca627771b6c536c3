#pragma once
// The word material: SCOWL's American English lists (english-words.N plus american-words.N) up to
// size 60, cut to plain lower-case a-z words of 3 to 8 letters, with the blocklist removed.
//
// "Common" words (answers) are those of SCOWL size 35 and below, less not_answers.txt and less
// size-35 inflections that SCOWL derives mechanically and that read oddly (see IsCommon in the .cpp).
// Everything else up to size 60 is a valid or bonus word. Each word also carries its rank in the word
// frequency list; the generator takes answers only among the common words that rank well.
//
// A word that the corpus mostly writes with a capital and that SCOWL also lists as a name or another
// capitalised word ("Peter", "Miller", "Grace") owes much of its count to the name. For choosing
// answers such a word ranks as if it were 4 (SCOWL size 20) or 16 (size 35) times rarer; at size 10
// ("Bill", "Mark") the word itself is everyday and keeps its rank. Words whose count is mostly that of
// a contraction ("don" of "don't", "haven" of "haven't") are never answers above size 10.

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/levelgen/WordFrequency.h"

namespace levelgen {

inline constexpr int kScowlSizes[] = {10, 20, 35, 40, 50, 55, 60};
inline constexpr int kCommonMaxSize = 35;
inline constexpr int kMinWordLength = 3;
inline constexpr int kMaxWordLength = 8;

// A missing or unreadable input; the tool reports it and exits with code 1.
class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Word {
    std::string text;  // lower case
    int size = 0;      // smallest SCOWL size that lists it
    bool common = false;
    int rank = kUnranked;  // place in the word frequency list (1 = most frequent)
    int answerRank = kUnranked;  // the rank answers are chosen by (see above)
};

class Dictionary {
  public:
    // Reads <dir>/english-words.N and <dir>/american-words.N for every N of kScowlSizes, and the
    // capitalised lists (english-upper.N, english-proper-names.N and their american- kin) of those
    // sizes that SCOWL has.
    static Dictionary LoadScowl(const std::filesystem::path& dir, const WordRanks& ranks);
    // For tests and experiments: words with their SCOWL sizes, and capitalised words ("Peter").
    static Dictionary FromSizes(const std::map<std::string, int>& sizes, const WordRanks& ranks,
                                const std::set<std::string>& capitalised = {});

    const std::vector<Word>& Words() const { return words_; }  // sorted by text
    const Word* Find(const std::string& lower) const;
    // Every word spelled from the letter set (its sorted lower-case key), each letter used at most
    // as often as it appears; sorted by (length, text).
    std::vector<const Word*> SubWords(const std::string& key) const;
    // Words whose letters are exactly the key.
    const std::vector<int>* Anagrams(const std::string& key) const;

  private:
    void Build(const std::map<std::string, int>& sizes, const WordRanks& ranks,
               const std::set<std::string>& capitalised);
    std::vector<Word> words_;
    std::map<std::string, std::vector<int>> byKey_;  // sorted letters -> indexes into words_
};

std::string SortedLower(const std::string& word);

}  // namespace levelgen
