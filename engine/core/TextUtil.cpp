/*
 * Works on plain character ranges, so results do not depend on the C locale.
 */
#include "engine/core/TextUtil.h"

namespace engine::text {

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    // For "  ab " the first kept index is 2 and the last 3, giving a length of 2.
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

std::string AsciiUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string AsciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

char32_t UpperLatin1(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    // 0xE9 becomes 0xC9; ß and ÿ fall outside the range because their capitals are not 32 lower.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}

}  // namespace engine::text
