#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "sdk/Store.h"

namespace platform {

// One coin pack of the shop.
struct IAPItem {
    std::string productID;
    sdk::ProductType productType = sdk::ProductType::Consumable;
    float price = 0;   // US dollars: the shop's labels and the purchase report
    int32_t value = 0;  // coins for one purchase
};

// The packs in shop order.
inline std::array<IAPItem, 5> DefaultIapItems() {
    using sdk::ProductType;
    return {{{"zentrixlink.001", ProductType::Consumable, 0.99f, 240},
             {"zentrixlink.002", ProductType::Consumable, 2.99f, 720},
             {"zentrixlink.003", ProductType::Consumable, 4.99f, 1320},
             {"zentrixlink.004", ProductType::Consumable, 9.99f, 3000},
             {"zentrixlink.005", ProductType::Consumable, 19.99f, 6240}}};
}

// "$4.99": the shortest decimal text of the price.
std::string PriceLabel(float price);

}  // namespace platform
