#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A set of words that is quick to build from one joined text and quick to probe: the words stay in
// one buffer, and an open-addressing table of (offset, length, hash) finds them. No allocation per
// word, which is what made the bonus dictionary slow to build as a set of strings.
class WordSet {
  public:
    WordSet() = default;
    WordSet(std::initializer_list<std::string_view> words);

    // Every `separator`-separated piece of `text`, empty pieces included, once.
    static WordSet FromJoined(std::string text, char separator);

    bool contains(std::string_view word) const;
    std::size_t count(std::string_view word) const { return contains(word) ? 1 : 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear();
    // Adds a word; false when it was there already.
    bool insert(std::string_view word);
    // The words, in no particular order.
    std::vector<std::string_view> words() const;
    // Same members.
    bool operator==(const WordSet& other) const;

  private:
    struct Slot {
        uint32_t offset = 0;
        uint32_t length = 0;
        uint32_t hash = 0;  // 0: empty slot (real hashes are never 0)
    };
    static uint32_t Hash(std::string_view word);
    std::string_view At(const Slot& s) const { return std::string_view(text_).substr(s.offset, s.length); }
    const Slot* Find(std::string_view word, uint32_t hash) const;
    // Places a word already in text_ (offset, length); false when an equal word is in the table.
    bool Place(uint32_t offset, uint32_t length, uint32_t hash);
    void Grow(std::size_t minimumSlots);

    std::string text_;
    std::vector<Slot> slots_;  // size is a power of two, at most half full
    std::size_t size_ = 0;
};

}  // namespace core
