/*
 * Derives the cash figures from the stored cash and tokens; the limit check and the dollar amount
 * both start from GetTotalCents.
 */
#include "core/Cash.h"
#include "core/Global.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/Utils.h"

namespace core {

double Global::GetCoinOfferWallBalance() { return Prefs::GetDouble(PrefKeys::kCoinOfferWallBalance); }
void Global::SetCoinOfferWallBalance(double value) { Prefs::SetDouble(PrefKeys::kCoinOfferWallBalance, value); }

// Cash 12.50 with 500,000 tokens is 12.50 + 0.50, so 1300.
int64_t Global::GetTotalCents() {
    return cash::ToCents(Prefs::GetDouble(PrefKeys::kGameCash) + Prefs::GetDouble(PrefKeys::kGameTokens) / cash::kTokensPerDollar);
}

double Global::GetTotalCash() { return cash::FromCents(GetTotalCents()); }

// Exactly 9500 still pays; 9501 does not.
bool Global::IsGetCash() { return GetTotalCents() <= 9500; }

std::string Global::GetCashStr(double cash) { return "$ " + cash::CentsText(cash::ToCents(cash)); }

}  // namespace core
