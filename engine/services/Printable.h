#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// Outside text made safe for one log line: control bytes as \xNN, cut at `limit` bytes.
inline std::string Printable(std::string_view text, std::size_t limit = 300) {
    std::string out;
    for (const char c : text.substr(0, limit)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    if (text.size() > limit) out += "...";
    return out;
}

}  // namespace engine
