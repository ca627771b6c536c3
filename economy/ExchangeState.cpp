/*
 * Turns a total in whole cents into the texts and flags of the withdrawal dialog, and checks what
 * is typed into its payout form. ExchangeState::For is a pure function of the total, so it can be
 * called again after any change. SubmitPayoutForm rests on IsValidEmail alone and keeps nothing of
 * the address.
 */
#include "economy/ExchangeState.h"

#include <cmath>

#include "core/Cash.h"
#include "core/Global.h"
#include "engine/core/TextUtil.h"

namespace economy {

ExchangeState ExchangeState::For(int64_t totalCents) {
    ExchangeState s;
    const std::string dollars = core::Global::GetCashStr(core::cash::FromCents(totalCents));
    s.cashText = dollars;
    s.cashDescText = "You have " + dollars + ".";
    // Tokens of a two-decimal total, exactly: one cent is 10,000 tokens.
    s.tokensText = "(You have " + std::to_string(totalCents * 10000) + " Tokens)";
    if (totalCents >= 10000) {
        s.stage = Stage::Withdrawable;
        s.tipLab = s.tipLab1 = true;
        s.tokenOffersActive = true;
        // Returning here leaves helpBtn and tipsCash95 without a value, which differs from false.
        return s;
    }
    // 4999 cents is Below50, 5000 up to 9999 is Below100.
    s.stage = totalCents >= 5000 ? Stage::Below100 : Stage::Below50;
    s.descLab = s.cashDescLab = true;
    s.cashStrLab = totalCents >= 9000;
    // Strictly above, unlike the other limits: 9500 cents leaves it false, 9501 sets it.
    s.tipsCash95 = totalCents > 9500;
    s.tokenOffersActive = totalCents >= 5000;
    s.helpBtn = s.tokenOffersActive;
    return s;
}

std::string TaskTokensText(double tokens, bool* valid) {
    // The upper bound keeps the cast to long long in range, and NaN or infinity would make that
    // cast undefined.
    const bool ok = std::isfinite(tokens) && tokens >= 0 && tokens < 1e15;
    if (valid) *valid = ok;
    const std::string digits = std::to_string(ok ? static_cast<long long>(tokens) : 0LL);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: for "1500"
        // that is at i = 1, with three left, giving "1,500". The test on i keeps "150" from
        // starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return "Tokens from tasks: " + grouped + " (a million make $1 of score)";
}

namespace {
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

bool IsValidEmail(std::string_view address) {
    const std::string_view text = engine::text::Trim(address);
    if (text.size() > 254) return false;
    const size_t at = text.find('@');
    // Exactly one '@' passes, so the split below is unambiguous.
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view local = text.substr(0, at), domain = text.substr(at + 1);
    if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
        local.find("..") != std::string_view::npos)
        return false;
    for (char c : local)
        if (!IsAlnum(c) && std::string_view(".!#$%&'*+/=?^_`{|}~-").find(c) == std::string_view::npos) return false;
    // Domain: labels of letters, digits and inner hyphens; at least two; the last of letters only.
    size_t start = 0;
    int labels = 0;
    std::string_view last;
    // The bound includes size() so that an empty domain or a trailing dot still yields one more,
    // empty label, which is refused. After the last label, start is size() + 1 and the loop ends.
    while (start <= domain.size()) {
        size_t end = domain.find('.', start);
        if (end == std::string_view::npos) end = domain.size();
        const std::string_view label = domain.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!IsAlnum(c) && c != '-') return false;
        last = label;
        ++labels;
        start = end + 1;
    }
    // "localhost" fails for having one label, "a.b" for its one-letter ending.
    if (labels < 2 || last.size() < 2) return false;
    for (char c : last)
        if (!IsAlpha(c)) return false;
    return true;
}

PayoutFormReply SubmitPayoutForm(std::string_view address) {
    if (!IsValidEmail(address))
        return {false, "Please enter a valid e-mail address, like name@example.com."};
    return {true,
            "Thank you! This edition of the game makes no payouts: your cash balance is the game's score, "
            "and nothing was sent."};
}

}  // namespace economy
