/*
 * Turns untrusted text into a value tree and builds the error texts for the typed readers in the
 * header. Parse checks size, nesting and NUL bytes before it calls the nlohmann parser, and
 * reports each refusal as an empty result. The json_detail helpers carry a path down through
 * nested values, so an error can name the member that failed.
 */
#include "engine/services/Json.h"

#include "engine/core/Log.h"

namespace engine {

// Only counts, without checking that brackets match; the parser does that later. The text
// {"a":[1,"[["]} gives 2.
int Json::NestingDepth(std::string_view text, int stopAt) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    // The depth grows by one at a time, so this returns exactly stopAt + 1 and
                    // skips the rest of the text.
                    if (deepest > stopAt) return deepest;
                }
                break;
            case ']':
            case '}':
                // Stays at zero on a stray closing bracket; going negative would hide later
                // nesting, as in "]][[", which counts 2.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> Json::Parse(std::string_view text, std::string* error, const Limits& limits) {
    // Comes first, so the scans below run only over text of limited size.
    if (text.size() > limits.maxBytes) {
        if (error)
            *error = Cat("JSON text of ", text.size(), " bytes is over the limit of ", limits.maxBytes);
        return std::nullopt;
    }
    // The pre-scan bounds the tree's depth, so nothing below (parser, readers, destructor) can
    // recurse deeper than the limit whatever the input.
    if (NestingDepth(text, limits.maxDepth) > limits.maxDepth) {
        if (error) *error = Cat("JSON nesting is deeper than the limit of ", limits.maxDepth);
        return std::nullopt;
    }
    // The parser takes a NUL byte for the end of the text, so "123\0garbage" would read as 123. No
    // JSON text holds a raw NUL (not even inside a string), so any is refused.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        if (error) *error = Cat("JSON text has a NUL byte at offset ", nul);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

namespace json_detail {

// The library's type_name says "number" for all numbers; here 1 is an "integer" and 1.5 a
// "number".
const char* TypeName(const nlohmann::json& value) {
    if (value.is_number_integer() || value.is_number_unsigned()) return "integer";
    if (value.is_number_float()) return "number";
    return value.type_name();
}

// Returns false so that a reader can fail with a single return statement. An empty path means the
// top value, which has no member to name.
bool Fail(std::string& error, std::string_view path, std::string_view expected, const nlohmann::json& value) {
    const std::string what = Cat(expected, ", got ", TypeName(value));
    error = path.empty() ? what : Cat("member '", path, "': ", what);
    return false;
}

bool FailRange(std::string& error, std::string_view path, const nlohmann::json& value) {
    const std::string what = Cat("number ", value.dump(), " is out of range");
    error = path.empty() ? what : Cat("member '", path, "': ", what);
    return false;
}

std::string MemberPath(std::string_view parent, std::string_view member) {
    if (parent.empty()) return std::string(member);
    return Cat(parent, ".", member);
}

// Element 2 of "ids" gives "ids[2]"; in a top-level array it is "[2]".
std::string IndexPath(std::string_view parent, std::size_t index) {
    return Cat(parent, "[", index, "]");
}

}  // namespace json_detail
}  // namespace engine
