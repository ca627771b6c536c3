/*
 * Steps through UTF-8 strings by byte index and encodes single code points. Next does the strict
 * decoding, and Count and After are built on it, so they agree on how malformed bytes are stepped
 * over. Prev only looks at the byte pattern and does not validate.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

// Needs i below s.size(). The output pointer may be null, and it is left unwritten on failure.
bool Next(const std::string& s, size_t& i, uint32_t* codePoint) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b0 = byte(i);
    int extra = 0;
    uint32_t cp = 0, min = 0;
    if (b0 < 0x80) {
        cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        // min is the smallest value that needs this many bytes. C0 80 decodes to 0, which is below
        // 0x80, and is rejected as overlong.
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        // A cut-off or broken sequence gives up only its first byte, so a valid character right
        // after it is still found.
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<size_t>(extra) + 1;
    if (codePoint) *codePoint = cp;
    return true;
}

size_t Count(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        // The result is ignored because Next moves i even on failure, so the loop ends and each
        // malformed step counts as one.
        Next(s, i, nullptr);
        ++n;
    }
    return n;
}

size_t Prev(const std::string& s, size_t i) {
    if (i > s.size()) i = s.size();
    if (i == 0) return 0;
    size_t k = i - 1;
    while (k > 0 && (static_cast<uint8_t>(s[k]) & 0xC0) == 0x80) --k;
    return k;
}

size_t After(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    Next(s, i, nullptr);
    return i;
}

std::string Encode(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // For example, 0xE9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace engine::utf8
