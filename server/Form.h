#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// An application/x-www-form-urlencoded body, read strictly: a field named twice, a bad %-escape, an
// empty name or more than kMaxFields fields make the whole form unusable.
struct Form {
    static constexpr std::size_t kMaxFields = 16;
    std::vector<std::pair<std::string, std::string>> fields;

    static std::optional<Form> Parse(std::string_view body, std::string* error);
    const std::string* Find(std::string_view name) const;
};

// Checks of single field values; each answers nothing for a value it refuses.
namespace field {
// Decimal, no sign, 1 to 18 digits, above 0.
std::optional<std::int64_t> PositiveId(std::string_view text);
// Decimal, no sign, at most `max`.
std::optional<int> SmallNumber(std::string_view text, int max);
// A device id: 1 to 128 of A-Z a-z 0-9 . _ : -
bool DeviceId(std::string_view text);
// A session token: 64 lower-case hex digits.
bool Token(std::string_view text);
// A request id: 32 hex digits of either case; answered in lower case.
std::optional<std::string> RequestId(std::string_view text);
// An invite code as typed: eight ASCII letters or digits; answered in upper case.
std::optional<std::string> InviteCode(std::string_view text);
// Mail text: 1 to kMaxMail bytes of valid UTF-8 without control characters other than tab and new line.
inline constexpr std::size_t kMaxMail = 2000;
bool MailText(std::string_view text);
}  // namespace field

}  // namespace server
