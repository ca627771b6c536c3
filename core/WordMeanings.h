#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// One sense of a word: its word class ("noun", "verb", "adjective", "adverb") and a short gloss.
struct WordSense {
    std::string partOfSpeech;
    std::string gloss;
    bool operator==(const WordSense&) const = default;
};

// What a word means: the dictionary form it was found under (empty when it is the word itself) and
// its senses, most common first.
struct WordMeaning {
    std::string baseForm;
    std::vector<WordSense> senses;
    bool operator==(const WordMeaning&) const = default;
};

// The packaged meanings of the catalogue's words: a sorted word table over a pool of deduplicated
// meaning texts, so inflected forms that share a base form share its text. Read-only once parsed;
// lookups are a binary search over the bytes themselves.
//
// Layout (little-endian): "ZCWM" 1, u32 words, u32 texts, u32 pool size; words x {u32 word offset,
// u32 text index}, sorted by word; texts x u32 text offset; the pool of NUL-terminated strings.
// A text is "base\x1fpos\x1egloss\x1fpos\x1egloss..." (base empty when the word is its own base).
class WordMeanings {
  public:
    // Builds the file from (upper-case word, meaning) pairs; words must be unique.
    static std::vector<std::uint8_t> Serialize(std::vector<std::pair<std::string, WordMeaning>> entries);

    // Takes the bytes if their layout holds together (every offset inside the pool, words sorted);
    // on failure keeps nothing and says why in `error`.
    bool Parse(std::vector<std::uint8_t> bytes, std::string* error);

    bool Loaded() const { return wordCount_ > 0; }
    std::uint32_t WordCount() const { return wordCount_; }
    // The meaning of `word` (any case); nothing when the catalogue word has none or is unknown.
    std::optional<WordMeaning> Find(std::string_view word) const;

  private:
    std::string_view PoolString(std::uint32_t offset) const;
    std::uint32_t ReadU32(std::size_t at) const;

    std::vector<std::uint8_t> bytes_;
    std::uint32_t wordCount_ = 0, textCount_ = 0;
    std::size_t wordTable_ = 0, textTable_ = 0, pool_ = 0;
};

}  // namespace core
