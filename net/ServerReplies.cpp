/*
 * Turns the text of a server reply into typed data, refusing the whole reply at the first value
 * that does not fit. Every endpoint reader starts with ReadEnvelope, which parses the body and
 * takes "code"; a non-zero code ends the reading there, with the data left at its defaults. For
 * code 0 the typed helpers fetch their keys through Member and check each value before writing it
 * to the output. Failures travel outwards as false or an empty optional, with the reason put in
 * *error where the problem was found.
 */
#include "net/ServerReplies.h"

#include <charconv>
#include <limits>

#include "core/RemoteLimits.h"
#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "engine/services/Json.h"

namespace net {
namespace {

using nlohmann::json;

// Replies are small; anything near these limits is not a reply of ours.
constexpr engine::Json::Limits kLimits{.maxBytes = 1u << 20, .maxDepth = 16};
constexpr std::size_t kMaxText = 256;  // names, codes, tokens

// Returns false in every case, so that a check can report and leave in one statement. The error
// pointer may be null, and the message is then dropped.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

const char* TypeOf(const json& v) {
    return engine::json_detail::TypeName(v);
}

// The member `key` of `object`, or nothing (reason in *error) when it is absent or null.
const json* Member(const json& object, const char* key, std::string_view where, std::string* error) {
    const auto it = object.find(key);
    // A JSON null counts as a missing key, so callers check the type of a real value only. The
    // message joins prefix and key: "info." and "name" give no 'info.name'.
    if (it == object.end() || it->is_null()) {
        Fail(error, engine::Cat("no '", where, key, "'"));
        return nullptr;
    }
    // The pointer leads into the caller's tree, so it is valid only while that tree lives
    // unchanged.
    return &*it;
}

bool ReadInt(const json& object, const char* key, std::string_view where, int& out, std::string* error) {
    const json* v = Member(object, key, where, error);
    if (!v) return false;
    // Only numbers written without a fraction or exponent count as integers: 5 passes, 5.0 is
    // refused.
    if (!v->is_number_integer()) {
        return Fail(error, engine::Cat("'", where, key, "' is ", TypeOf(*v), ", not an integer"));
    }
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each
    // kind is compared in its own type before narrowing. 3000000000 is unsigned and above
    // 2147483647, so it is refused instead of being cut down by the get<int> below.
    if (v->is_number_unsigned() ? v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
                                : (v->get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                   v->get<std::int64_t>() > std::numeric_limits<int>::max())) {
        return Fail(error, engine::Cat("'", where, key, "' is out of range"));
    }
    out = v->get<int>();
    return true;
}

bool ReadBool(const json& object, const char* key, std::string_view where, bool& out, std::string* error) {
    const json* v = Member(object, key, where, error);
    if (!v) return false;
    if (!v->is_boolean()) return Fail(error, engine::Cat("'", where, key, "' is ", TypeOf(*v), ", not a boolean"));
    out = v->get<bool>();
    return true;
}

bool ReadString(const json& object, const char* key, std::string_view where, std::string& out,
                std::string* error) {
    const json* v = Member(object, key, where, error);
    if (!v) return false;
    if (!v->is_string()) return Fail(error, engine::Cat("'", where, key, "' is ", TypeOf(*v), ", not a string"));
    // The limit counts bytes, not characters: 256 pass and 257 are refused.
    if (v->get_ref<const std::string&>().size() > kMaxText) {
        return Fail(error, engine::Cat("'", where, key, "' is longer than ", kMaxText, " bytes"));
    }
    out = v->get<std::string>();
    return true;
}

// The switches "open1".."open9" may be texts or numbers; they are used through their text.
bool ReadSwitch(const json& object, const char* key, std::string& out, std::string* error) {
    const json* v = Member(object, key, "", error);
    if (!v) return false;
    // An empty text is accepted here; the caller decides what empty means for each switch.
    if (v->is_string()) {
        out = v->get<std::string>();
    } else if (v->is_number_integer()) {
        // A number becomes the text JSON writes for it: 0 gives "0", which ParseRestore takes as
        // no restore.
        out = v->dump();
    } else if (v->is_number_float()) {
        out = v->dump();
    } else {
        return Fail(error, engine::Cat("'", key, "' is ", TypeOf(*v), ", not a text or a number"));
    }
    return true;
}

// Accepts one whole decimal int with nothing but blanks around it: "12" gives 12 and "-3" gives
// -3, while "", "12a", "+5" and "3000000000" give nothing.
std::optional<int> ToInt(std::string_view text) {
    text = engine::text::Trim(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit and still reports success, so the
    // end is compared as well: "12a" stops after two characters.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Parses the body and reads its "code"; nothing when the body is not a reply at all.
std::optional<json> ReadEnvelope(std::string_view body, int& code, std::string* error) {
    std::string reason;
    auto tree = engine::Json::Parse(body, &reason, kLimits);
    if (!tree) {
        Fail(error, "not JSON: " + reason);
        return std::nullopt;
    }
    if (!tree->is_object()) {
        Fail(error, engine::Cat("the reply is ", TypeOf(*tree), ", not an object"));
        return std::nullopt;
    }
    // A non-zero code is still a successful read; only a "code" that ReadInt refuses makes the
    // reply unreadable.
    if (!ReadInt(*tree, "code", "", code, error)) return std::nullopt;
    return tree;
}

}  // namespace

bool ParseRestore(std::string_view text, std::optional<RestoreData>& out, std::string* error) {
    // Cleared first, so an old value passed in is gone both after "no restore" and after a
    // failure.
    out.reset();
    const std::string_view trimmed = engine::text::Trim(text);
    if (trimmed.empty() || trimmed == "0") return true;
    int values[6] = {};
    std::size_t start = 0;
    for (int i = 0; i < 6; ++i) {
        const std::size_t bar = trimmed.find('|', start);
        const bool last = i == 5;
        // The first five pieces must be followed by a bar and the sixth must not. Five numbers
        // fail at i = 4, where no bar is found, and seven fail at i = 5, where one still is.
        if (last != (bar == std::string_view::npos)) {
            return Fail(error, "'open9' is not six numbers joined by '|'");
        }
        const auto piece = trimmed.substr(start, last ? std::string_view::npos : bar - start);
        const auto value = ToInt(piece);
        if (!value) return Fail(error, engine::Cat("'open9' piece ", i + 1, " is not a whole number"));
        values[i] = *value;
        // On the last round bar is npos and this wraps to 0, which goes unread because the loop
        // ends.
        start = bar + 1;
    }
    if (values[0] <= 0) return Fail(error, "'open9' names no user (user id must be above 0)");
    for (int i = 1; i < 6; ++i) {
        if (values[i] < 0) return Fail(error, engine::Cat("'open9' piece ", i + 1, " is negative"));
    }
    // The pieces come in the order of the fields: "7|2|3|14|500|12" is user 7, chapter 2,
    // sub-chapter 3, level 14, 500 coins and 12 dollars.
    out = RestoreData{values[0], values[1], values[2], values[3], values[4], values[5]};
    return true;
}

std::optional<ServerReply<NoData>> ReadCodeReply(std::string_view body, std::string* error) {
    ServerReply<NoData> reply;
    if (!ReadEnvelope(body, reply.code, error)) return std::nullopt;
    return reply;
}

std::optional<ServerReply<VersionInfo>> ReadVersionReply(std::string_view body, std::string* error) {
    ServerReply<VersionInfo> reply;
    const auto tree = ReadEnvelope(body, reply.code, error);
    if (!tree) return std::nullopt;
    // With a non-zero code the other keys are not required; the caller gets the code and default
    // data.
    if (!reply.Ok()) return reply;

    VersionInfo& info = reply.data;
    int open = 0;
    std::string open1, open2, open3, open4, open9;
    // All six keys must be present, even if a text is empty. The chain stops at the first failure,
    // so *error holds the reason for that one.
    if (!ReadInt(*tree, "open", "", open, error) || !ReadSwitch(*tree, "open1", open1, error) ||
        !ReadSwitch(*tree, "open2", open2, error) || !ReadSwitch(*tree, "open3", open3, error) ||
        !ReadSwitch(*tree, "open4", open4, error) || !ReadSwitch(*tree, "open9", open9, error)) {
        return std::nullopt;
    }
    info.cashOpen = open != 0;
    // Each row ties a key to its text and to the field it fills. The members are references, so
    // writing level.out fills reply.data directly.
    struct Level {
        const char* key;
        const std::string& text;
        std::optional<int>& out;
    } const levels[] = {{"open1", open1, info.rateLimitLevel}, {"open2", open2, info.cashDoubleLimitLevel}};
    for (const Level& level : levels) {
        // Empty leaves the optional unset, which is not the same as a level of 0.
        if (level.text.empty()) continue;
        level.out = ToInt(level.text);
        if (!level.out) {
            Fail(error, engine::Cat("'", level.key, "' is not a whole number"));
            return std::nullopt;
        }
        // An empty answer means the level is accepted; any other text is the reason and refuses
        // the whole reply.
        if (std::string why = core::LevelSwitchRefusal(level.key, *level.out); !why.empty()) {
            Fail(error, std::move(why));
            return std::nullopt;
        }
    }
    if (!open3.empty()) {
        std::vector<std::string> entries;
        std::size_t start = 0;
        // Splits at every bar and keeps empty entries: "a||b" gives "a", "" and "b", and a text
        // without a bar gives one entry.
        for (;;) {
            const std::size_t bar = open3.find('|', start);
            entries.push_back(open3.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        info.interstitialAdArray = std::move(entries);
    }
    info.inviteOpen = open4.empty() ? "1" : open4;
    if (!ParseRestore(open9, info.restore, error)) return std::nullopt;
    return reply;
}

std::optional<ServerReply<UserInfo>> ReadUserReply(std::string_view body, std::string* error) {
    ServerReply<UserInfo> reply;
    const auto tree = ReadEnvelope(body, reply.code, error);
    if (!tree) return std::nullopt;
    if (!reply.Ok()) return reply;

    const json* info = Member(*tree, "info", "", error);
    if (!info) return std::nullopt;
    if (!info->is_object()) {
        Fail(error, engine::Cat("'info' is ", TypeOf(*info), ", not an object"));
        return std::nullopt;
    }
    UserInfo& user = reply.data;
    if (!ReadInt(*info, "userId", "info.", user.userId, error) ||
        !ReadString(*info, "name", "info.", user.name, error) ||
        !ReadString(*info, "code", "info.", user.code, error) ||
        !ReadBool(*info, "white", "info.", user.white, error) ||
        !ReadBool(*info, "isuse", "info.", user.codeUsed, error)) {
        return std::nullopt;
    }
    // Zero is the value UserInfo starts with, and the invite panel reads a user id of 0 as having
    // none, so 0 must not pass as a real id.
    if (user.userId <= 0) {
        Fail(error, "'info.userId' is not above 0");
        return std::nullopt;
    }
    // The token is the one optional key: absent leaves it unset, but one that is present and null,
    // not a string or too long refuses the reply.
    if (info->contains("token")) {
        std::string token;
        if (!ReadString(*info, "token", "info.", token, error)) return std::nullopt;
        user.token = std::move(token);
    }
    return reply;
}

std::optional<ServerReply<FriendList>> ReadFriendReply(std::string_view body, std::string* error) {
    ServerReply<FriendList> reply;
    const auto tree = ReadEnvelope(body, reply.code, error);
    if (!tree) return std::nullopt;
    if (!reply.Ok()) return reply;

    const json* friends = Member(*tree, "friends", "", error);
    if (!friends) return std::nullopt;
    if (!friends->is_array()) {
        Fail(error, engine::Cat("'friends' is ", TypeOf(*friends), ", not an array"));
        return std::nullopt;
    }
    FriendList& list = reply.data;
    // The count is required even when the array is empty, and it is not compared with the array's
    // length.
    if (!ReadInt(*tree, "count", "", list.count, error)) return std::nullopt;
    if (list.count < 0) {
        Fail(error, "'count' is negative");
        return std::nullopt;
    }
    list.friends.reserve(friends->size());
    for (std::size_t i = 0; i < friends->size(); ++i) {
        const json& element = (*friends)[i];
        // The prefix names the row in the reason, as in 'friends[2].cid' is out of range.
        const std::string where = engine::Cat("friends[", i, "].");
        if (!element.is_object()) {
            Fail(error, engine::Cat("'friends[", i, "]' is ", TypeOf(element), ", not an object"));
            return std::nullopt;
        }
        // One bad row refuses the whole reply, so the caller does not get a partial list.
        FriendEntry entry;
        if (!ReadString(element, "username", where, entry.username, error) ||
            !ReadInt(element, "status", where, entry.status, error) ||
            !ReadInt(element, "cid", where, entry.cid, error)) {
            return std::nullopt;
        }
        list.friends.push_back(std::move(entry));
    }
    return reply;
}

}  // namespace net
