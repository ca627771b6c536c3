/*
 * Splits a URL-encoded form body into decoded name and value pairs, and holds the checks that
 * single values must pass. Form::Parse refuses the whole body at the first malformed, repeated or
 * surplus field, so a caller never sees half a form. The functions in `field` work on text already
 * decoded and know nothing of the form; some only answer yes or no, others return the number or a
 * normalized spelling.
 */
#include "server/Form.h"

#include <cctype>

namespace server {
namespace {

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the encoding byte by byte: '+' is a space and "%41" is 4 * 16 + 1 = 65, 'A'. An escape
// cut short, such as "%4" at the end, fails. The result may hold any byte, even zero or broken
// UTF-8, so the meaning of a value is left to the field checks.
bool Decode(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            if (i + 2 >= text.size()) return false;
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}

}  // namespace

std::optional<Form> Form::Parse(std::string_view body, std::string* error) {
    Form form;
    // An empty body is a valid form without fields; without this line the loop would report an
    // empty field.
    if (body.empty()) return form;
    std::size_t start = 0;
    // The `<=` lets a trailing '&' be noticed: in "a=1&" the start then equals the size, and the
    // empty rest is refused.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) {
            Fail(error, "an empty field");
            return std::nullopt;
        }
        // Only the first '=' separates, so "a=b=c" gives the value "b=c". A field without '=' gets
        // an empty value.
        const std::size_t eq = pair.find('=');
        std::string name, value;
        if (!Decode(pair.substr(0, eq), name) ||
            (eq != std::string_view::npos && !Decode(pair.substr(eq + 1), value))) {
            Fail(error, "a bad %-escape");
            return std::nullopt;
        }
        if (name.empty()) {
            Fail(error, "a field without a name");
            return std::nullopt;
        }
        // Compares decoded names, so "a=1&%61=2" counts as the same field twice.
        if (form.Find(name)) {
            Fail(error, "the field '" + name.substr(0, 32) + "' twice");
            return std::nullopt;
        }
        if (form.fields.size() == kMaxFields) {
            Fail(error, "too many fields");
            return std::nullopt;
        }
        form.fields.emplace_back(std::move(name), std::move(value));
        if (end == body.size()) break;
    }
    return form;
}

// Null means the field is absent, while a field sent empty gives a pointer to an empty text. The
// pointer leads into `fields` and holds only while the form lives unchanged.
const std::string* Form::Find(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) return &value;
    }
    return nullptr;
}

namespace field {

std::optional<std::int64_t> PositiveId(std::string_view text) {
    // Eighteen digits stay below the 64-bit limit of about 9.2e18, so the sum can't overflow.
    // Leading zeros are accepted: "007" is 7.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value <= 0) return std::nullopt;
    return value;
}

// Unlike PositiveId it accepts 0. Nine digits reach at most 999999999, which fits an int, so `max`
// can be compared after the loop.
std::optional<int> SmallNumber(std::string_view text, int max) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max) return std::nullopt;
    return value;
}

bool DeviceId(std::string_view text) {
    if (text.empty() || text.size() > 128) return false;
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != ':' && c != '-') return false;
    }
    return true;
}

// Upper-case digits are refused, not folded as in RequestId.
bool Token(std::string_view text) {
    if (text.size() != 64) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Returns the id in lower case, so two spellings of one id compare equal.
std::optional<std::string> RequestId(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    std::string id;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return id;
}

std::optional<std::string> InviteCode(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    std::string code;
    for (const char c : text) {
        // isalnum depends on the locale and may accept bytes from 0x80 up; the second test keeps
        // the code to ASCII.
        if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return code;
}

// Accepts non-empty UTF-8 of at most kMaxMail bytes, with tab and line breaks as the only control
// characters. Each round checks one character and moves past it.
bool MailText(std::string_view text) {
    if (text.empty() || text.size() > kMaxMail) return false;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
            ++i;
            continue;
        }
        // UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
        int length = 0;
        char32_t cp = 0;
        // The first byte gives the length and the top bits. 0xc0 and 0xc1 could only start
        // overlong forms, and 0xf5 upwards would exceed the Unicode range, so they fall through to
        // the refusal.
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
            cp = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            cp = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Must come before the loop, which reads the following bytes without a bounds check.
        if (i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            // Each following byte adds six bits: c3 a9 starts with 3 and becomes 3 * 64 + 0x29 =
            // 0xe9.
            cp = (cp << 6) | (next & 0x3f);
        }
        // Some sequences have valid bytes but a forbidden value: e0 80 80 gives 0, ed a0 80 the
        // surrogate 0xd800, and f4 90 80 80 gives 0x110000. Two-byte forms need no test, since
        // 0xc2 already starts at 0x80.
        if ((length == 3 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))) ||
            (length == 4 && (cp < 0x10000 || cp > 0x10ffff))) {
            return false;
        }
        if (cp >= 0x80 && cp < 0xa0) return false;  // C1 controls
        i += length;
    }
    return true;
}

}  // namespace field
}  // namespace server
