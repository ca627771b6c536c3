#pragma once
#include "core/GameServices.h"

namespace economy {

// The cash model behind the services object: the cent-exact total and the probability bands of
// economy::Global.
class CashService final : public core::ICashService {
  public:
    double GetTotalCash() const override;
    void InitCashProbability() override;
    void UpdateCashProbability(const nlohmann::json& list) override;
};

}  // namespace economy
