#pragma once
#include <string>
#include <string_view>

// Small text helpers shared by every layer; UTF-8 walking is in engine/ui/Utf8.h.
namespace engine::text {

// Without leading and trailing ASCII white space (space, tab, CR, LF, FF, VT).
std::string_view Trim(std::string_view s);
// ASCII letters changed case; every other byte (other scripts, UTF-8 sequences) unchanged.
std::string AsciiUpper(std::string s);
std::string AsciiLower(std::string s);
// Upper case of a Latin-1 letter (a-z, à-þ but ÷); any other code point unchanged.
char32_t UpperLatin1(char32_t c);

}  // namespace engine::text
