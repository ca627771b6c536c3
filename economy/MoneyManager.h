#pragma once
#include <cstdint>
#include <string>

namespace economy {

// How the coin balance is shown; the balance itself is the play state's.
class MoneyManager {
  public:
    MoneyManager() = delete;

    // The balance as the coin counter shows it, at most six characters for any balance:
    // "99999", "123K", "1.23M", "-99.9K", "-2.14B".
    static std::string Label(int32_t balance);
};

}  // namespace economy
