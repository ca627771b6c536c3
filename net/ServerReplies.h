#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// Readers of the game server's replies. Each answers nothing, with a one-line reason in *error, when
// the body is not a reply of its endpoint: not a JSON object, no integer "code", or (for code 0) a
// key that is missing, of the wrong type or unusable. Otherwise it answers the reply's code and, when
// that is 0, the data. Nothing is applied here; a reply is read whole before anything changes.

// A restore of progress, coins and cash for one user id ("open9").
struct RestoreData {
    int userId = 0;
    int chapter = 0;
    int subChapter = 0;
    int level = 0;
    int32_t coins = 0;
    int cash = 0;  // whole dollars
    bool operator==(const RestoreData&) const = default;
};

struct VersionInfo {
    bool cashOpen = false;
    std::optional<int> rateLimitLevel;        // "open1" when not empty
    std::optional<int> cashDoubleLimitLevel;  // "open2" when not empty
    std::optional<std::vector<std::string>> interstitialAdArray;  // "open3" when not empty
    std::string inviteOpen = "1";              // "open4", "1" when empty
    std::optional<RestoreData> restore;       // "open9" unless empty or "0"
};

struct UserInfo {
    int userId = 0;
    std::string name;
    std::string code;  // the player's own invite code
    bool white = false;
    bool codeUsed = false;  // the player has used somebody's code
    std::optional<std::string> token;  // our server's session token; other servers send none
};

struct FriendEntry {
    std::string username;
    int status = 0;  // non-zero: this friend's reward has been received
    int cid = 0;     // the id to collect it with
    bool operator==(const FriendEntry&) const = default;
};

struct FriendList {
    std::vector<FriendEntry> friends;
    int count = 0;  // friend rewards received so far
};

struct NoData {};

template <class T>
struct ServerReply {
    int code = 0;
    T data{};  // meaningful when code is 0
    bool Ok() const { return code == 0; }
};

// "addmail", "checkcode", "use": {"code": int}.
std::optional<ServerReply<NoData>> ReadCodeReply(std::string_view body, std::string* error = nullptr);
// "proinfo".
std::optional<ServerReply<VersionInfo>> ReadVersionReply(std::string_view body, std::string* error = nullptr);
// "userinfo".
std::optional<ServerReply<UserInfo>> ReadUserReply(std::string_view body, std::string* error = nullptr);
// "friend".
std::optional<ServerReply<FriendList>> ReadFriendReply(std::string_view body, std::string* error = nullptr);

// "open9": true with `out` empty for no restore ("" or "0"), true with the restore for six integers
// joined by "|" (user id above 0, the others 0 or more), false (reason in *error) for anything else.
bool ParseRestore(std::string_view text, std::optional<RestoreData>& out, std::string* error = nullptr);

}  // namespace net
