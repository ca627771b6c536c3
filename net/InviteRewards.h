#pragma once

#include "core/PlayState.h"
#include "net/GameData.h"

namespace net {

// The cash rules of invites, apart from the screens that show them: $1 for a typed code the server
// accepted, and a reward for each friend who used the player's code. Every amount is paid only
// while the stored cash stays within its limit; toasts are the caller's.
class InviteRewards {
  public:
    static constexpr double kCodeReward = 1.0;
    static constexpr double kCodeCashLimit = 90.0;     // a code pays only up to this much cash
    static constexpr double kCollectCashLimit = 95.0;  // friend rewards stop above this
    static constexpr int kFullRewardCount = 5;         // rewards paid $1 before they drop to $0.1

    // The server accepted the player's typed code: it counts as used from now on (stored), and $1
    // is paid unless the stored cash is above $90. Answers what was paid.
    static double OnCodeAccepted(GameData& data, core::PlayState& play);
    // A friend row's amount, decided when the row is built: $1, or $0.1 (single precision, as the
    // dialog shows it) once more than five rewards were received.
    static double FriendRewardAmount(int useCount);
    // Whether a collect may be asked for: the stored cash is at most $95.
    static bool CanCollect(const core::PlayState& play);
    // The server confirmed a collect: pays `amount` unless the stored cash is above $95. Answers
    // what was paid.
    static double OnRewardCollected(double amount, core::PlayState& play);
};

}  // namespace net
