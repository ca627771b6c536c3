#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace economy {

// What the withdrawal dialog's overview shows for a total: the three states (below $50, $50 to below
// $100, $100 and more) and their optional lines. Thresholds are whole cents.
struct ExchangeState {
    enum class Stage { Below50, Below100, Withdrawable };

    Stage stage = Stage::Below50;
    // Total texts: "$ 12.30", "You have $ 12.30.", "(You have 12300000 Tokens)".
    std::string cashText, cashDescText, tokensText;
    // Elements of the overview; the rest (CashPanel, the token offers' presence) are always shown.
    bool descLab = false, cashDescLab = false, cashStrLab = false, tipLab = false, tipLab1 = false;
    // The token offers can be seen and pressed.
    bool tokenOffersActive = false;
    // Unset: left as it is (the withdrawable state does not touch them).
    std::optional<bool> helpBtn, tipsCash95;

    static ExchangeState For(int64_t totalCents);
    // The payout page opens from $100.00 on.
    static bool CanWithdraw(int64_t totalCents) { return totalCents >= 10000; }
};

// The offer walls' own balance, which the cash total counts in: "Tokens from tasks: 1,500 (a million
// make $1 of score)". A stored value that is not a finite count >= 0 reads as 0 (false in `valid`).
std::string TaskTokensText(double tokens, bool* valid = nullptr);

inline constexpr std::string_view kNeedAtLeast100 = "Need at least $100 to withdraw";

// An e-mail address a person could type for a payout contact: one '@', a local part of allowed
// characters, a domain of dot-separated labels ending in letters. Spaces around are trimmed.
bool IsValidEmail(std::string_view address);

// What the payout form answers when sent: it sends nothing, for this edition pays nothing.
struct PayoutFormReply {
    bool accepted = false;
    std::string message;
};
PayoutFormReply SubmitPayoutForm(std::string_view address);

}  // namespace economy
