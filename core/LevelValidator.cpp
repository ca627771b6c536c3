#include "core/LevelValidator.h"

#include <cstdio>
#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/Printable.h"

namespace core {
namespace {

// Code points of a UTF-8 text, ASCII letters upper-cased (answers and the wheel compare that way);
// nothing for malformed text.
bool Decode(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xe0) == 0xc0) {
            cp = b & 0x1f, extra = 1;
        } else if ((b & 0xf0) == 0xe0) {
            cp = b & 0x0f, extra = 2;
        } else if ((b & 0xf8) == 0xf0) {
            cp = b & 0x07, extra = 3;
        } else {
            return false;
        }
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3f);
        }
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        if (cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// A letter of any script, as far as we can tell without a character database: ASCII letters, and
// anything beyond ASCII that is not a control, a space, punctuation or a symbol block we know.
bool IsLetter(uint32_t cp) {
    if (cp < 0x80) return cp >= 'A' && cp <= 'Z';
    if (cp < 0xa0) return false;                      // C1 controls
    if (cp <= 0xbf) return cp == 0xaa || cp == 0xb5 || cp == 0xba;  // Latin-1 punctuation and signs
    if (cp == 0xd7 || cp == 0xf7) return false;        // × ÷
    if (cp >= 0x2000 && cp <= 0x2bff) return false;    // punctuation, symbols, arrows, shapes
    if (cp >= 0x3000 && cp <= 0x303f) return false;    // CJK punctuation
    if (cp >= 0xe000 && cp <= 0xf8ff) return false;    // private use
    if (cp >= 0xfe00 && cp <= 0xfe0f) return false;    // variation selectors
    if (cp == 0xfeff || (cp >= 0xfff0 && cp <= 0xffff)) return false;  // byte-order mark, specials
    if (cp >= 0x1f000 && cp <= 0x1faff) return false;  // emoji and pictographs
    return true;
}

std::string Quote(std::string_view text) {
    // Appended rather than "'" + text: GCC 12 at -O3 warns falsely on the prepend (bug 105329).
    std::string quoted(1, '\'');
    quoted += engine::Printable(text, 40);
    quoted += '\'';
    return quoted;
}

// The text's letters, or a reason it has none that can be played.
std::string Letters(std::string_view text, const char* what, std::vector<uint32_t>& out) {
    if (!Decode(text, out)) return engine::Cat(what, " ", Quote(text), " is not valid UTF-8");
    for (const uint32_t cp : out) {
        if (!IsLetter(cp)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            return engine::Cat(what, " ", Quote(text), " holds a character that is not a letter (", code, ")");
        }
    }
    return {};
}

// Index of an ASCII letter in either case, or -1: the common catalogue is all ASCII.
int AsciiIndex(char c) {
    const unsigned u = static_cast<unsigned char>(c) | 0x20u;
    return u >= 'a' && u <= 'z' ? static_cast<int>(u - 'a') : -1;
}

bool SameAsciiLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((static_cast<unsigned char>(a[i]) | 0x20u) != (static_cast<unsigned char>(b[i]) | 0x20u)) return false;
    return true;
}

// True when the level is sound and all ASCII, checked on the bytes with no decoding; anything
// else (another script, or any fault) goes through the full check, which also words the reason.
bool PlainLevelIsSound(std::string_view letters, std::span<const std::string_view> answers, int maxLetters) {
    if (letters.empty() || letters.size() > static_cast<std::size_t>(maxLetters) || answers.empty()) return false;
    int available[26] = {};
    for (const char c : letters) {
        const int i = AsciiIndex(c);
        if (i < 0) return false;
        ++available[i];
    }
    for (std::size_t a = 0; a < answers.size(); ++a) {
        const std::string_view text = answers[a];
        if (text.empty() || text.size() > static_cast<std::size_t>(maxLetters)) return false;
        int needed[26] = {};
        for (const char c : text) {
            const int i = AsciiIndex(c);
            if (i < 0 || ++needed[i] > available[i]) return false;
        }
        for (std::size_t b = 0; b < a; ++b)
            if (SameAsciiLetters(answers[b], text)) return false;
    }
    return true;
}
}  // namespace

// How many of each letter a text has: ASCII letters in a table, the rest in a short list.
struct LetterCounts {
    int ascii[26] = {};
    std::vector<std::pair<uint32_t, int>> other;

    void Add(uint32_t cp) {
        if (cp >= 'A' && cp <= 'Z') {
            ++ascii[cp - 'A'];
            return;
        }
        for (auto& [letter, count] : other)
            if (letter == cp) return void(++count);
        other.emplace_back(cp, 1);
    }
    int Of(uint32_t cp) const {
        if (cp >= 'A' && cp <= 'Z') return ascii[cp - 'A'];
        for (const auto& [letter, count] : other)
            if (letter == cp) return count;
        return 0;
    }
};

std::string LevelValidator::Check(const Level& level) {
    const std::vector<std::string_view> answers(level.answers.begin(), level.answers.end());
    return Check(level.letters, answers);
}

std::string LevelValidator::Check(const CatalogueLevel& level) {
    const std::vector<std::string_view> answers(level.answers.begin(), level.answers.end());
    return Check(level.letters, answers);
}

std::string LevelValidator::Check(std::string_view levelLetters, std::span<const std::string_view> levelAnswers) {
    if (PlainLevelIsSound(levelLetters, levelAnswers, kMaxLetters)) return {};
    // Reused between calls: the whole catalogue is checked at every start.
    thread_local std::vector<uint32_t> letters, answer;
    thread_local std::vector<std::vector<uint32_t>> seen;
    if (levelLetters.empty()) return "it has no letters";
    if (std::string bad = Letters(levelLetters, "the letters", letters); !bad.empty()) return bad;
    if (static_cast<int>(letters.size()) > kMaxLetters)
        return engine::Cat("it has ", letters.size(), " letters; the wheel holds at most ", kMaxLetters);
    if (levelAnswers.empty()) return "it has no answers";

    LetterCounts available;
    for (const uint32_t cp : letters) available.Add(cp);
    seen.resize(std::max(seen.size(), levelAnswers.size()));
    for (std::size_t a = 0; a < levelAnswers.size(); ++a) {
        const std::string_view text = levelAnswers[a];
        if (text.empty()) return "an answer is empty";
        if (std::string bad = Letters(text, "the answer", answer); !bad.empty()) return bad;
        if (static_cast<int>(answer.size()) > kMaxLetters)
            return engine::Cat("the answer ", Quote(text), " has ", answer.size(), " letters; a board line shows at most ",
                               kMaxLetters);
        LetterCounts needed;
        for (const uint32_t cp : answer) needed.Add(cp);
        for (const uint32_t cp : answer) {
            if (needed.Of(cp) > available.Of(cp))
                return engine::Cat("the answer ", Quote(text), " cannot be spelled from the letters ",
                                   Quote(levelLetters));
        }
        for (std::size_t b = 0; b < a; ++b)
            if (seen[b] == answer) return engine::Cat("the answer ", Quote(text), " is listed twice");
        seen[a] = answer;
    }
    return {};
}

std::vector<LevelValidator::Problem> LevelValidator::CheckAll(std::span<const CatalogueLevel> levels) {
    std::vector<Problem> problems;
    std::vector<std::string_view> answers;  // reused: the whole catalogue is checked at every start
    for (std::size_t i = 0; i < levels.size(); ++i) {
        answers.assign(levels[i].answers.begin(), levels[i].answers.end());
        if (std::string what = Check(levels[i].letters, answers); !what.empty())
            problems.push_back({i, levels[i].id, std::move(what)});
    }
    return problems;
}

std::vector<LevelValidator::Problem> LevelValidator::CheckAll(const std::vector<Level>& levels) {
    std::vector<Problem> problems;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (std::string what = Check(levels[i]); !what.empty()) problems.push_back({i, levels[i].id, std::move(what)});
    }
    return problems;
}

}  // namespace core
