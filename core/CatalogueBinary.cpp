#include "core/CatalogueBinary.h"

#include <cstring>

#include "core/AESEncryptTool.h"
#include "core/CatalogueReader.h"
#include "engine/core/Log.h"
#include "engine/services/Resources.h"

namespace core {
namespace {

constexpr char kLevelsMagic[4] = {'Z', 'C', 'P', 'L'};
constexpr char kExtraMagic[4] = {'Z', 'C', 'P', 'X'};
// Shared by both packed forms. Reader::Magic refuses any other number, so a change to the order or
// width of the fields needs a new value here, or old data would be read with the wrong layout.
constexpr std::uint32_t kFormatVersion = 1;

class Writer {
  public:
    void Magic(const char (&magic)[4]) {
        bytes_.insert(bytes_.end(), magic, magic + 4);
        U32(kFormatVersion);
    }
    void U32(std::uint32_t v) {
        // Shifting fixes the byte order whatever the machine's own is: 258 is written as 2, 1, 0,
        // 0.
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Negative numbers travel as their two's complement bits, -1 as four bytes of 255, and
    // Reader::I32 casts them back.
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Str(std::string_view s) {
        // The length goes first and no terminator follows, so a string may hold any bytes, zero
        // included.
        U32(static_cast<std::uint32_t>(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    void Words(const std::vector<std::string>& words) {
        U32(static_cast<std::uint32_t>(words.size()));
        for (const auto& w : words) Str(w);
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Reads front to back; the first problem stops it and is kept with the member it was reading.
class Reader {
  public:
    Reader(std::span<const std::uint8_t> bytes, std::string_view what) : bytes_(bytes), what_(what) {}

    bool Magic(const char (&magic)[4]) {
        if (bytes_.size() < 8 || std::memcmp(bytes_.data(), magic, 4) != 0)
            return Fail(
                "", engine::Cat("not a packed ", what_, " (no '", std::string_view(magic, 4), "' header)"));
        pos_ = 4;
        std::uint32_t version = 0;
        U32(version, "version");
        if (version != kFormatVersion)
            return Fail("", engine::Cat("format version ", version, ", this build reads ", kFormatVersion));
        return true;
    }
    bool U32(std::uint32_t& v, std::string_view member) {
        if (left() < 4) return Fail(member, engine::Cat(left(), " bytes left, a number wants 4"));
        v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += 4;
        return true;
    }
    bool I32(std::int32_t& v, std::string_view member) {
        std::uint32_t u = 0;
        if (!U32(u, member)) return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool Str(std::string& s, std::string_view member) {
        std::uint32_t size = 0;
        if (!U32(size, member)) return false;
        if (size > left()) return Fail(member, engine::Cat(left(), " bytes left, the string wants ", size));
        s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
        pos_ += size;
        return true;
    }
    // A count of items each at least `minItemBytes` long, so a hostile count cannot reserve more
    // than the bytes that follow could fill.
    bool Count(std::uint32_t& n, std::size_t limit, std::size_t minItemBytes, std::string_view member) {
        if (!U32(n, member)) return false;
        if (n > limit) return Fail(member, engine::Cat(n, " items, more than the limit of ", limit));
        if (n > left() / minItemBytes)
            return Fail(member, engine::Cat(n, " items cannot fit in the ", left(), " bytes left"));
        return true;
    }
    bool StrView(std::string_view& s, std::string_view member) {
        std::uint32_t size = 0;
        if (!U32(size, member)) return false;
        if (size > left()) return Fail(member, engine::Cat(left(), " bytes left, the string wants ", size));
        s = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
        pos_ += size;
        return true;
    }
    // The same checks as Words, keeping only where the words start.
    bool WordsView(PackedWords& words, std::size_t& total, std::string_view member) {
        std::uint32_t n = 0;
        if (!Count(n, kMaxCatalogueWords - total, 4, member)) return false;
        total += n;
        const std::uint8_t* first = bytes_.data() + pos_;
        std::string_view skipped;
        for (std::uint32_t i = 0; i < n; ++i)
            if (!StrView(skipped, member)) return false;
        words = PackedWords(first, n);
        return true;
    }
    bool Words(std::vector<std::string>& words, std::size_t& total, std::string_view member) {
        std::uint32_t n = 0;
        if (!Count(n, kMaxCatalogueWords - total, 4, member)) return false;
        total += n;
        words.resize(n);
        for (auto& w : words)
            if (!Str(w, member)) return false;
        return true;
    }
    bool End() {
        if (left() != 0) return Fail("", engine::Cat(left(), " bytes after the end"));
        return true;
    }
    bool Fail(std::string_view member, std::string_view why) {
        if (error_.empty())
            error_ = member.empty() ? engine::Cat("packed ", what_, ": ", why)
                                    : engine::Cat("packed ", what_, ": ", member, ": ", why);
        return false;
    }
    const std::string& error() const { return error_; }

  private:
    // Each read checks this before it moves pos_, so pos_ stays within the size and the
    // subtraction cannot wrap below zero.
    std::size_t left() const { return bytes_.size() - pos_; }
    std::span<const std::uint8_t> bytes_;
    std::string_view what_;
    std::size_t pos_ = 0;
    std::string error_;
};

bool Report(const Reader& r, std::string* error) {
    if (error) *error = r.error();
    return false;
}

}  // namespace

std::vector<std::uint8_t> PackLevelData(const LevelData& data) {
    Writer w;
    w.Magic(kLevelsMagic);
    w.Str(data.version);
    w.I32(data.total_levels);
    w.I32(data.all_words_amount);
    w.U32(static_cast<std::uint32_t>(data.parts.size()));
    for (const auto& p : data.parts) {
        w.Str(p.name);
        w.I32(p.id);
        w.I32(p.num_levels);
    }
    w.U32(static_cast<std::uint32_t>(data.levels.size()));
    for (const auto& l : data.levels) {
        w.Str(l.letters);
        w.I32(l.id);
        w.Words(l.answers);
        w.Words(l.validWords);
    }
    return w.Take();
}

bool UnpackLevelData(std::span<const std::uint8_t> bytes, LevelData& out, std::string* error) {
    Reader r(bytes, "catalogue");
    if (!r.Magic(kLevelsMagic) || !r.Str(out.version, "version") ||
        !r.I32(out.total_levels, "total_levels") || !r.I32(out.all_words_amount, "all_words_amount"))
        return Report(r, error);
    std::uint32_t n = 0;
    // Even a part with an empty name takes 12 bytes: the name's length, id and num_levels.
    if (!r.Count(n, kMaxCatalogueParts, 12, "parts")) return Report(r, error);
    out.parts.assign(n, {});
    for (std::uint32_t i = 0; i < n; ++i) {
        auto& p = out.parts[i];
        const std::string at = engine::Cat("parts[", i, "]");
        if (!r.Str(p.name, at) || !r.I32(p.id, at) || !r.I32(p.num_levels, at)) return Report(r, error);
    }
    // 16 bytes is the least a level takes: the length of letters, the id and the counts of its two
    // lists.
    if (!r.Count(n, kMaxCatalogueLevels, 16, "levels")) return Report(r, error);
    out.levels.assign(n, {});
    // Declared outside the loop so that the word limit covers the answers and valid words of all
    // levels together.
    std::size_t words = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        auto& l = out.levels[i];
        if (!r.Str(l.letters, "levels[].letters") || !r.I32(l.id, "levels[].id") ||
            !r.Words(l.answers, words, "levels[].answers") ||
            !r.Words(l.validWords, words, "levels[].validWords")) {
            // The member text carries no index, so the entry number is added here, on failure
            // only, instead of being built for each level.
            if (error) *error = engine::Cat(r.error(), " (entry ", i, ")");
            return false;
        }
    }
    if (!r.End()) return Report(r, error);
    return true;
}

bool IndexPackedLevelData(std::span<const std::uint8_t> bytes, PackedCatalogueIndex& out, std::string* error) {
    Reader r(bytes, "catalogue");
    if (!r.Magic(kLevelsMagic) || !r.StrView(out.version, "version") ||
        !r.I32(out.total_levels, "total_levels") || !r.I32(out.all_words_amount, "all_words_amount"))
        return Report(r, error);
    std::uint32_t n = 0;
    if (!r.Count(n, kMaxCatalogueParts, 12, "parts")) return Report(r, error);
    out.parts.assign(n, {});
    for (std::uint32_t i = 0; i < n; ++i) {
        auto& p = out.parts[i];
        std::string_view name;
        if (!r.StrView(name, "parts[]") || !r.I32(p.id, "parts[]") || !r.I32(p.num_levels, "parts[]")) {
            if (error) *error = engine::Cat(r.error(), " (entry ", i, ")");
            return false;
        }
        p.name = name;
    }
    if (!r.Count(n, kMaxCatalogueLevels, 16, "levels")) return Report(r, error);
    out.levels.assign(n, {});
    std::size_t words = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        auto& l = out.levels[i];
        if (!r.StrView(l.letters, "levels[].letters") || !r.I32(l.id, "levels[].id") ||
            !r.WordsView(l.answers, words, "levels[].answers") ||
            !r.WordsView(l.validWords, words, "levels[].validWords")) {
            if (error) *error = engine::Cat(r.error(), " (entry ", i, ")");
            return false;
        }
    }
    if (!r.End()) return Report(r, error);
    return true;
}

std::vector<std::uint8_t> PackExtraData(const ExtraData& data) {
    Writer w;
    w.Magic(kExtraMagic);
    w.Str(data.data);
    return w.Take();
}

bool UnpackExtraData(std::span<const std::uint8_t> bytes, ExtraData& out, std::string* error) {
    Reader r(bytes, "dictionary");
    if (!r.Magic(kExtraMagic) || !r.Str(out.data, "data") || !r.End()) return Report(r, error);
    return true;
}

namespace {
// A packed resource, deciphered; nothing when it is absent (older data) or does not decipher
// (logged), and the caller reads the JSON form instead.
std::optional<AESEncrypt::AESEncryptTool::Bytes> LoadPackedBytes(std::string_view name, std::size_t maxBytes) {
    if (!engine::Resources::ResolvePath(name)) return std::nullopt;
    std::string why;
    std::optional<AESEncrypt::AESEncryptTool::Bytes> plain;
    {
        const auto bytes = engine::Resources::LoadBytes(name, std::uintmax_t{maxBytes} + 16, &why);
        if (bytes) plain = AESEncrypt::AESEncryptTool::Instance().Decipher(*bytes, &why);
    }  // the enciphered copy goes before the caller reads the plain one
    if (plain) return plain;
    engine::Log::Warning(
        engine::Cat("Catalogue: '", name, "' cannot be used (", why, "); reading the JSON form"));
    return std::nullopt;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> LoadPackedLevelBytes() {
    return LoadPackedBytes(kPackedLevelsResource, kMaxCatalogueBytes);
}

std::optional<ExtraData> LoadPackedExtraData() {
    auto plain = LoadPackedBytes(kPackedExtraResource, kMaxCatalogueBytes);
    if (!plain) return std::nullopt;
    ExtraData out;
    std::string why;
    if (UnpackExtraData(*plain, out, &why)) return out;
    engine::Log::Warning(
        engine::Cat("Catalogue: '", kPackedExtraResource, "' cannot be used (", why, "); reading the JSON form"));
    return std::nullopt;
}

}  // namespace core
