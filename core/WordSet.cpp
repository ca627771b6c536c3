/*
 * Keeps all words in one text buffer and finds them through a hash table with linear probing.
 * Slots hold offsets rather than pointers, so they stay right when the buffer grows or the set is
 * moved. Grow must make room before Place runs, since Place itself never enlarges the table and
 * both probing loops stop only at a match or an empty slot.
 */
#include "core/WordSet.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace core {

uint32_t WordSet::Hash(std::string_view word) {
    // FNV-1a: short words, one pass, good enough spread for a power-of-two table.
    uint32_t h = 2166136261u;
    for (unsigned char c : word) {
        h ^= c;
        h *= 16777619u;
    }
    // 0 marks an empty slot, so a word that hashes to 0 is stored under 1.
    return h == 0 ? 1 : h;
}

WordSet::WordSet(std::initializer_list<std::string_view> words) {
    for (std::string_view w : words) insert(w);
}

WordSet WordSet::FromJoined(std::string text, char separator) {
    if (text.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("word list over 4 GiB");
    WordSet set;
    set.text_ = std::move(text);
    const std::string_view all(set.text_);
    // One more piece than separators, counted up front so the table is sized once. An empty text
    // still yields one piece, the empty word.
    set.Grow(static_cast<std::size_t>(std::count(all.begin(), all.end(), separator)) + 1);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = all.find(separator, start);
        const std::size_t stop = end == std::string_view::npos ? all.size() : end;
        // A repeated piece is not placed again; its characters merely stay in the buffer.
        set.Place(static_cast<uint32_t>(start), static_cast<uint32_t>(stop - start),
                  Hash(all.substr(start, stop - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return set;
}

const WordSet::Slot* WordSet::Find(std::string_view word, uint32_t hash) const {
    // Without slots the mask below would wrap around and index nothing valid.
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.hash == 0) return nullptr;
        // The cheap hash and length tests spare most text comparisons.
        if (s.hash == hash && s.length == word.size() && At(s) == word) return &s;
    }
}

bool WordSet::contains(std::string_view word) const {
    return Find(word, Hash(word)) != nullptr;
}

bool WordSet::Place(uint32_t offset, uint32_t length, uint32_t hash) {
    const std::size_t mask = slots_.size() - 1;
    const std::string_view word = std::string_view(text_).substr(offset, length);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.hash == 0) {
            s = {offset, length, hash};
            ++size_;
            return true;
        }
        if (s.hash == hash && s.length == length && At(s) == word) return false;
    }
}

void WordSet::Grow(std::size_t minimumWords) {
    std::size_t n = 16;
    while (n < minimumWords * 2) n *= 2;
    if (n <= slots_.size()) return;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(n, Slot{});
    // Place counts each word again as it is moved over.
    size_ = 0;
    for (const Slot& s : old)
        if (s.hash != 0) Place(s.offset, s.length, s.hash);
}

bool WordSet::insert(std::string_view word) {
    const uint32_t hash = Hash(word);
    // Looked up before anything is appended, so a duplicate leaves the buffer as it was.
    if (Find(word, hash)) return false;
    if (text_.size() + word.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("word list over 4 GiB");
    Grow(size_ + 1);
    const auto offset = static_cast<uint32_t>(text_.size());
    text_.append(word);
    return Place(offset, static_cast<uint32_t>(word.size()), hash);
}

void WordSet::clear() {
    text_.clear();
    slots_.clear();
    size_ = 0;
}

// The views point into text_; an insert that reallocates it, or clear, invalidates them.
std::vector<std::string_view> WordSet::words() const {
    std::vector<std::string_view> out;
    out.reserve(size_);
    for (const Slot& s : slots_)
        if (s.hash != 0) out.push_back(At(s));
    return out;
}

bool WordSet::operator==(const WordSet& other) const {
    if (size_ != other.size_) return false;
    // With equal sizes and no duplicates, finding each word of one set in the other is enough;
    // slot order and table size do not matter.
    for (const Slot& s : slots_)
        if (s.hash != 0 && !other.Find(At(s), s.hash)) return false;
    return true;
}

}  // namespace core
