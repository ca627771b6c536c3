#pragma once
#include <cstdint>
#include <string>

namespace engine::utf8 {

// Decodes the code point at byte i and moves i past it; false (i moved by one byte) on a malformed
// sequence, overlong forms and surrogates included.
bool Next(const std::string& s, size_t& i, uint32_t* codePoint);
size_t Count(const std::string& s);
// Byte index of the code point before / after byte i (clamped to the string).
size_t Prev(const std::string& s, size_t i);
size_t After(const std::string& s, size_t i);
std::string Encode(uint32_t codePoint);

}  // namespace engine::utf8
