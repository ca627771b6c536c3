/*
 * Turns the JSON settings text into a ServerConfig, all or nothing: the caller gets a config only
 * after every check has passed, otherwise an empty optional and one reason. Load reads the file
 * and hands its text to Parse, then puts the path in front of Parse's reason. Parse refuses
 * unknown keys first, then copies the values it finds over the built-in defaults and checks them,
 * using small helpers that report through Fail.
 */
#include "server/Config.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

namespace server {
namespace {

using nlohmann::json;

// Returns false so that a bool helper can fail in one statement; callers that return an optional
// ignore the result. A null `error` drops the message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// True only if the entire text is one decimal number within 32 bits. from_chars stops at the first
// character it can't use, so the comparison with the end refuses "12a"; a leading space or '+'
// fails as well.
bool IsWholeNumber(std::string_view text, bool allowNegative) {
    if (text.empty()) return false;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && (allowNegative || value >= 0) &&
           value >= -2147483648LL && value <= 2147483647LL;
}

// Keeps empty pieces, so a stray bar changes the count: "1|2|" gives "1", "2" and "". The pieces
// are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        pieces.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return pieces;
        start = bar + 1;
    }
}

// Accepts 20 as well as "20" and stores both as the text "20". A missing key is no error and
// leaves the default in `out`.
bool ReadText(const json& tree, const char* key, std::string& out, std::string* error) {
    const auto it = tree.find(key);
    if (it == tree.end()) return true;
    if (it->is_string()) {
        out = it->get<std::string>();
    } else if (it->is_number_integer()) {
        out = it->dump();
    } else {
        return Fail(error, std::string("'") + key + "' must be a text or a whole number");
    }
    if (out.size() > 512) return Fail(error, std::string("'") + key + "' is longer than 512 characters");
    return true;
}

}  // namespace

std::optional<ServerConfig> ServerConfig::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot read " + path);
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string reason;
    auto config = Parse(text, &reason);
    if (!config) Fail(error, path + ": " + reason);
    return config;
}

std::optional<ServerConfig> ServerConfig::Parse(std::string_view text, std::string* error) {
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // test catches.
    const json tree = json::parse(text, nullptr, false);
    if (tree.is_discarded() || !tree.is_object()) {
        Fail(error, "not a JSON object");
        return std::nullopt;
    }
    // "comment" is accepted but not read, so the file can carry a note. A new setting must be
    // added here too, or Parse refuses its key.
    static const std::set<std::string> kKeys = {"pid", "open", "open1", "open2", "open3",
                                                "open4", "open9", "white", "comment"};
    for (const auto& [key, value] : tree.items()) {
        if (!kKeys.count(key)) {
            Fail(error, "unknown key '" + key + "'");
            return std::nullopt;
        }
    }
    ServerConfig c;
    for (const auto& [key, out] : {std::pair<const char*, int*>{"pid", &c.pid}, {"open", &c.open}}) {
        const auto it = tree.find(key);
        if (it == tree.end()) continue;
        // 10.0 is refused because JSON stores it as a floating-point number. The range is tested
        // as long long before the value is narrowed to int.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 2147483647LL) {
            Fail(error, std::string("'") + key + "' must be a whole number from 0");
            return std::nullopt;
        }
        *out = it->get<int>();
    }
    // The loop above lets 0 through because it is a valid `open`; `pid` needs this stricter test.
    if (c.pid <= 0) {
        Fail(error, "'pid' must be above 0");
        return std::nullopt;
    }
    for (const auto& [key, out] : {std::pair<const char*, std::string*>{"open1", &c.open1},
                                   {"open2", &c.open2}, {"open3", &c.open3}, {"open4", &c.open4},
                                   {"open9", &c.open9}}) {
        if (!ReadText(tree, key, *out, error)) return std::nullopt;
    }
    // Runs after ReadText, so numbers and texts pass the same check. Negative levels such as "-1"
    // are allowed, and so is the empty text.
    for (const auto& [key, value] : {std::pair<const char*, std::string*>{"open1", &c.open1}, {"open2", &c.open2}}) {
        if (!value->empty() && !IsWholeNumber(*value, true)) {
            Fail(error, std::string("'") + key + "' must be a whole number or empty");
            return std::nullopt;
        }
    }
    // Both "0" and the empty text skip the check. Otherwise "7|1|2|3|100|0" passes with its six
    // pieces, while "7|1|2" fails on the count and "7|1|2|3|-5|0" on the negative piece.
    if (c.open9 != "0" && !c.open9.empty()) {
        const auto pieces = Split(c.open9);
        bool ok = pieces.size() == 6;
        for (std::size_t i = 0; ok && i < pieces.size(); ++i) ok = IsWholeNumber(pieces[i], false);
        if (ok) ok = pieces[0] != "0";
        if (!ok) {
            Fail(error, "'open9' must be \"0\" or six whole numbers \"uid|chapter|sub|level|coins|cash\"");
            return std::nullopt;
        }
    }
    if (const auto it = tree.find("white"); it != tree.end()) {
        if (!it->is_array()) {
            Fail(error, "'white' must be a list of user ids");
            return std::nullopt;
        }
        for (const auto& id : *it) {
            if (!id.is_number_integer() || id.get<long long>() <= 0) {
                Fail(error, "'white' must be a list of user ids above 0");
                return std::nullopt;
            }
            // Ids are kept in 64 bits, and the set merges an id listed twice.
            c.white.insert(id.get<std::int64_t>());
        }
    }
    return c;
}

}  // namespace server
