#pragma once
#include <string>
#include <string_view>

namespace server {

// Session tokens: 32 random bytes as 64 hex digits. The database keeps only their SHA-256, so a
// copy of it does not let anyone act for a user.
std::string NewToken();
std::string HashToken(std::string_view token);
// Constant-time comparison of two hashes (false for different lengths).
bool SameHash(std::string_view a, std::string_view b);
// A random invite code: eight characters of upper-case letters and digits without the look-alikes
// 0/O and 1/I.
std::string NewInviteCode();
inline constexpr std::string_view kInviteAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

}  // namespace server
