#include "economy/CashService.h"

#include <nlohmann/json.hpp>

#include "economy/CashProbability.h"

namespace economy {

double CashService::GetTotalCash() const { return Global::GetTotalCash(); }
void CashService::InitCashProbability() { Global::InitCashProbability(); }
// A refused list is logged by the update itself; the bands it did not reach stay as they were.
void CashService::UpdateCashProbability(const nlohmann::json& list) { Global::UpdateCashProbability(list); }

}  // namespace economy
