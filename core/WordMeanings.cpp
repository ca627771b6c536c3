/*
 * Packs words and their meanings into one block of bytes and answers lookups straight from it.
 * Serialize folds, sorts and writes; Parse checks such a block and keeps it; Find searches the
 * word table and decodes a text only on a hit. Writer and lookup share Upper, because the search
 * needs stored words and key folded alike. The private readers do no range checks and lean on
 * those Parse has made.
 */
#include "core/WordMeanings.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace core {
namespace {
constexpr char kMagic[4] = {'Z', 'C', 'W', 'M'};
constexpr std::uint32_t kVersion = 1;
// 20 bytes: the magic, then version at 4, word count at 8, text count at 12 and pool size at 16,
// where Parse reads them.
constexpr std::size_t kHeader = 4 + 4 * 4;
// Nothing escapes these bytes, so a base form, word class or gloss must not contain them.
constexpr char kFieldSep = '\x1f', kSenseSep = '\x1e';

// Low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Folds ASCII letters only, whatever the locale; all other bytes pass through unchanged.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string EncodeText(const WordMeaning& m) {
    std::string text = m.baseForm;
    for (const WordSense& s : m.senses) {
        text += kFieldSep;
        text += s.partOfSpeech;
        text += kSenseSep;
        text += s.gloss;
    }
    return text;
}

WordMeaning DecodeText(std::string_view text) {
    WordMeaning m;
    std::size_t at = text.find(kFieldSep);
    m.baseForm = std::string(text.substr(0, at));
    while (at != std::string_view::npos) {
        const std::size_t start = at + 1;
        at = text.find(kFieldSep, start);
        const std::string_view field = text.substr(start, at == std::string_view::npos ? at : at - start);
        const std::size_t sep = field.find(kSenseSep);
        // `at` has already moved on, so a field without a sense separator is dropped and the loop
        // still advances.
        if (sep == std::string_view::npos) continue;
        m.senses.push_back({std::string(field.substr(0, sep)), std::string(field.substr(sep + 1))});
    }
    return m;
}
}  // namespace

std::vector<std::uint8_t> WordMeanings::Serialize(std::vector<std::pair<std::string, WordMeaning>> entries) {
    // Words that differ only in case become equal here, and Parse refuses equal neighbours.
    for (auto& e : entries) e.first = Upper(e.first);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string pool;
    std::map<std::string, std::uint32_t> textIndex;
    std::vector<std::uint32_t> textOffsets;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> words;
    for (const auto& [word, meaning] : entries) {
        const std::uint32_t wordOffset = static_cast<std::uint32_t>(pool.size());
        pool += word;
        pool += '\0';
        const std::string text = EncodeText(meaning);
        // The proposed index is the next free one. A known text keeps its first index and adds
        // nothing to the pool, so two words with the same meaning share one entry.
        auto [it, added] = textIndex.emplace(text, static_cast<std::uint32_t>(textOffsets.size()));
        if (added) {
            textOffsets.push_back(static_cast<std::uint32_t>(pool.size()));
            pool += text;
            pool += '\0';
        }
        words.emplace_back(wordOffset, it->second);
    }
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    PutU32(out, kVersion);
    PutU32(out, static_cast<std::uint32_t>(words.size()));
    PutU32(out, static_cast<std::uint32_t>(textOffsets.size()));
    PutU32(out, static_cast<std::uint32_t>(pool.size()));
    for (const auto& [w, t] : words) {
        PutU32(out, w);
        PutU32(out, t);
    }
    for (std::uint32_t t : textOffsets) PutU32(out, t);
    out.insert(out.end(), pool.begin(), pool.end());
    return out;
}

std::uint32_t WordMeanings::ReadU32(std::size_t at) const {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(bytes_[at + i]) << (8 * i);
    return v;
}

std::string_view WordMeanings::PoolString(std::uint32_t offset) const {
    // Parse checked that the pool ends in a NUL, so every offset inside it is terminated.
    return std::string_view(reinterpret_cast<const char*>(bytes_.data() + pool_ + offset));
}

bool WordMeanings::Parse(std::vector<std::uint8_t> bytes, std::string* error) {
    // Drops the bytes as well, so a failed Parse leaves Loaded() false even when an earlier one
    // had succeeded.
    auto fail = [&](const std::string& why) {
        *this = WordMeanings();
        if (error) *error = why;
        return false;
    };
    *this = WordMeanings();
    bytes_ = std::move(bytes);
    if (bytes_.size() < kHeader || std::memcmp(bytes_.data(), kMagic, 4) != 0)
        return fail("not a meanings file");
    if (ReadU32(4) != kVersion)
        return fail("meanings file version " + std::to_string(ReadU32(4)) + " is not 1");
    // Held in 64 bits so the table sizes cannot wrap. The sum must match exactly: 2 words, 1 text
    // and a pool of 20 bytes make 20 + 16 + 4 + 20 = 60.
    const std::uint64_t words = ReadU32(8), texts = ReadU32(12), poolSize = ReadU32(16);
    if (kHeader + words * 8 + texts * 4 + poolSize != bytes_.size())
        return fail("meanings file size " + std::to_string(bytes_.size()) + " does not match its header");
    if (words == 0) return fail("meanings file holds no words");
    if (bytes_.back() != 0) return fail("meanings file's text pool is not terminated");
    wordTable_ = kHeader;
    textTable_ = wordTable_ + words * 8;
    pool_ = textTable_ + texts * 4;
    for (std::uint64_t i = 0; i < texts; ++i)
        if (ReadU32(textTable_ + i * 4) >= poolSize) return fail("a meaning text lies outside the pool");
    std::string_view previous;
    for (std::uint64_t i = 0; i < words; ++i) {
        const std::uint32_t at = ReadU32(wordTable_ + i * 8);
        if (at >= poolSize) return fail("a word lies outside the pool");
        if (ReadU32(wordTable_ + i * 8 + 4) >= texts) return fail("a word points at no meaning text");
        const std::string_view word = PoolString(at);
        // Strictly rising order is what Find's binary search relies on.
        if (i > 0 && !(previous < word)) return fail("the words are not sorted");
        previous = word;
    }
    // Set last, so Loaded() turns true only after every check has passed.
    wordCount_ = static_cast<std::uint32_t>(words);
    textCount_ = static_cast<std::uint32_t>(texts);
    return true;
}

std::optional<WordMeaning> WordMeanings::Find(std::string_view word) const {
    if (!Loaded() || word.empty()) return std::nullopt;
    const std::string key = Upper(word);
    std::uint32_t lo = 0, hi = wordCount_;
    // Ends with lo at the first word not below the key. With CAT, DOG, SUN and key DOG: mid 1
    // gives hi = 1, mid 0 gives lo = 1, and row 1 is then compared for equality.
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        const std::string_view at = PoolString(ReadU32(wordTable_ + std::size_t(mid) * 8));
        if (at < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == wordCount_) return std::nullopt;
    const std::size_t row = wordTable_ + std::size_t(lo) * 8;
    if (PoolString(ReadU32(row)) != key) return std::nullopt;
    // Row to text index, text index to pool offset, offset to text. The result holds its own
    // strings, so it outlives the bytes.
    return DecodeText(PoolString(ReadU32(textTable_ + std::size_t(ReadU32(row + 4)) * 4)));
}

}  // namespace core
