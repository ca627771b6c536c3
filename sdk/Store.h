#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace sdk {

// The platform store's purchasing service.
enum class ProductType { Consumable = 0, NonConsumable = 1 };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string> storeSpecificIds;  // store name -> id in that store
    // What the store's product console holds for it; a real store answers its own localized texts.
    std::string title;
    double price = 0;
};

struct Product {
    ProductDefinition definition;
    bool availableToPurchase = false;
    std::string localizedTitle, localizedDescription, isoCurrencyCode, localizedPriceString;
    double localizedPrice = 0;
    std::string transactionID, receipt;  // of the last purchase
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

class IStore {
  public:
    virtual ~IStore() = default;
    // Registers the products and starts the store; answered by OnInitialized or OnInitializeFailed.
    virtual void Initialize(const std::vector<ProductDefinition>& products) = 0;
    virtual bool IsPlatformStore() const = 0;
    virtual std::vector<Product> Products() const = 0;
    virtual std::optional<Product> WithID(const std::string& id) const = 0;
    // Answered by OnPurchaseComplete (the game consumes it at once) or OnPurchaseFailed.
    virtual void InitiatePurchase(const std::string& productId, const std::string& developerPayload) = 0;
    // The store's own code and message of the last failure (empty when it gave none).
    virtual std::string LastStoreSpecificPurchaseErrorCode() const = 0;
    virtual std::string LastPurchaseFailureDescription() const = 0;

    engine::Event<> OnInitialized;
    engine::Event<InitializationFailureReason> OnInitializeFailed;
    engine::Event<Product> OnPurchaseComplete;
    engine::Event<Product, PurchaseFailureReason> OnPurchaseFailed;
};

}  // namespace sdk
