#pragma once
#include <optional>
#include <string>
#include <vector>

namespace net {

// What the game server said about this installation and its switches. One record for the process,
// created on first use; every start begins from these initial values (only the stored user keys and
// a restore survive a restart).
class GameData {
  public:
    static GameData& Instance();

    int ProductId = 10;
    std::string ProductName = "Zentrix Crumbix";
    bool CashOpen = false;
    int UserId = 0;  // 0: no user known, per-user requests are not sent
    std::optional<std::string> UserName;
    std::string InviteCode = "None";
    bool InviteCodeUsed = false;
    bool IsDebug = false;
    int RateLimitLevel = 20;
    int CashDoubleLimitLevel = 20;
    std::vector<std::string> InterstitialAdArray = std::vector<std::string>(11, "1");
    std::string InviteOpen = "1";  // "0" hides the invite entry point
    int MaxPower = 30;
    int Power = 0;
    int VersionCode = 0;

    // Issued with the user data by our server and sent back with every per-user request, so a user
    // id alone does not let anyone act for that user. Memory only: every start asks for a new one.
    std::string SessionToken;
};

}  // namespace net
