#include "platform/PurchaserManager.h"

#include <cstdio>

#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/GameServices.h"
#include "core/PlayState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Printable.h"
#include "platform/PlatformManager.h"

namespace platform {
namespace {
using engine::Cat;
using engine::Log;
}  // namespace

// Adds decimals until the text parses back to the same float. For 0.99f it tries "1", "1.0" and
// then "0.99", which matches; 5 matches at once with no decimals. If nine decimals still do not
// match, the nine-decimal text is used.
std::string PriceLabel(float price) {
    // The shortest text that reads back as the float price: "$0.99", "$19.99", "$5".
    char buf[32];
    for (int digits = 0; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*f", digits, static_cast<double>(price));
        if (std::strtof(buf, nullptr) == price) break;
    }
    return std::string("$") + buf;
}

void PurchaserManager::Awake() {
    gameObject()->DontDestroyOnLoad();
    iapItems = DefaultIapItems();
}

void PurchaserManager::OnDestroy() {}

void PurchaserManager::Start() {
    if (!m_Controller) InitializePurchasing();
}

void PurchaserManager::InitializePurchasing() {
    // Running twice would bind the store events again. m_Controller covers a finished start and
    // initStarted_ one still waiting for its answer. A call without a store leaves both unset, so
    // it can be repeated once a store is there.
    if (m_Controller || initStarted_) return;
    if (!store) {
        Log::Error("PurchaserManager: no store; purchases are not available");
        return;
    }
    Log::Info("PurchaserManager Start IsInitialize ...");
    initStarted_ = true;
    m_IsPlatformStoreSelected = store->IsPlatformStore();
    std::vector<sdk::ProductDefinition> defs;
    for (const auto& item : iapItems) {
        char title[64];
        std::snprintf(title, sizeof title, "%d Coins", item.value);
        defs.push_back({item.productID, item.productType, {{"GooglePlay", item.productID}}, title, item.price});
    }
    store->OnInitialized.Add(this, [this] { OnInitialized(); });
    store->OnInitializeFailed.Add(this, [this](sdk::InitializationFailureReason r) { OnInitializeFailed(r); });
    store->OnPurchaseComplete.Add(this, [this](sdk::Product p) { ProcessPurchase(p); });
    store->OnPurchaseFailed.Add(this, [this](sdk::Product p, sdk::PurchaseFailureReason r) { OnPurchaseFailed(p, r); });
    // Comes after the four Add calls, so an answer raised inside Initialize still finds its
    // handler.
    store->Initialize(defs);
}

void PurchaserManager::OnInitialized() {
    Log::Info("OnInitialized: PASS");
    // Set before the event, so a listener that buys straight away gets past the check in
    // BuyProductID.
    m_Controller = true;
    OnInitializedResult.Raise(true);
    Log::Info("Available items:");
    for (const auto& p : store->Products()) {
        if (!p.availableToPurchase) continue;
        Log::Info(Cat(p.localizedTitle, " - ", p.localizedDescription, " - ", p.isoCurrencyCode, " - ", p.localizedPrice,
                      " - ", p.localizedPriceString, " - ", p.transactionID, " - ", p.receipt));
    }
}

void PurchaserManager::OnInitializeFailed(sdk::InitializationFailureReason reason) {
    Log::Warning("Billing failed to initialize!");
    OnInitializedResult.Raise(false);
    switch (reason) {
        case sdk::InitializationFailureReason::PurchasingUnavailable: Log::Warning("Billing disabled!"); break;
        case sdk::InitializationFailureReason::NoProductsAvailable:
            Log::Warning("No products available for purchase!");
            break;
        case sdk::InitializationFailureReason::AppNotKnown:
            Log::Error("Is your App correctly uploaded on the relevant publisher console?");
            break;
    }
}

void PurchaserManager::BuyProduct(int index) {
    // Valid indexes are 0 to 4, the positions in iapItems, so the shop's buttons must keep the
    // same order.
    if (index < 0 || index >= static_cast<int>(iapItems.size())) {
        Log::Warning(Cat("BuyProduct: no pack at index ", index));
        return;
    }
    BuyProductID(iapItems[index].productID);
}

void PurchaserManager::BuyProductID(const std::string& productId) {
    if (m_Controller && store) {
        m_PurchaseInProgress = true;
        store->InitiatePurchase(productId, "aDemoDeveloperPayload");
        Log::Info(Cat("Purchasing product asychronously: '", productId, "'"));
        return;
    }
    Log::Warning("BuyProductID FAIL. Not initialized.");
    if (services) services->Platform().ShowToast("Check your internet connection and try again");
    else Log::Warning("BuyProductID: no platform to tell the player");
}

void PurchaserManager::ProcessPurchase(const sdk::Product& product) {
    const std::string& id = product.definition.id;
    Log::Info(Cat("Purchase OK: ", engine::Printable(id)));
    Log::Info(Cat("Receipt: ", engine::Printable(product.receipt)));
    m_LastTransactionID = product.transactionID;
    m_PurchaseInProgress = false;
    for (int i = 0; i < static_cast<int>(iapItems.size()); ++i) {
        const IAPItem& item = iapItems[i];
        if (item.productID != id) continue;
        Log::Info(Cat("ProcessPurchase: PASS. Product: '", id, "'"));
        // The store consumes the pack now; a purchase with no open shop to pay it is paid here, so
        // a player's money never buys nothing.
        if (onItemPurchased.Count() > 0) onItemPurchased.Raise(&item, i);
        else if (play && services) PayItem(item, *play, services->Platform());
        else Log::Error(Cat("ProcessPurchase: no play state to pay '", item.productID, "' with"));
        if (PlatformManager* p = platformManager.Get()) p->AnalysisPurchased(item.price, item.productID);
        return;
    }
    Log::Warning(Cat("ProcessPurchase: '", engine::Printable(id), "' is not one of the shop's packs; nothing paid"));
}

void PurchaserManager::PayItem(const IAPItem& item, core::PlayState& play, core::IPlatformService& platform) {
    play.CreditCoins(item.value, {core::LedgerReason::Purchase, std::nullopt, item.productID}, [] { core::Prefs::SetInt(core::PrefKeys::kBuyItem, 1); });
    platform.ShowInGameToast("Your purchase is successful");
}

void PurchaserManager::OnPurchaseFailed(const sdk::Product& product, sdk::PurchaseFailureReason reason) {
    Log::Info(Cat("Purchase failed: ", engine::Printable(product.definition.id)));
    Log::Info(Cat("Reason: ", sdk::ToString(reason)));
    Log::Info(Cat("Store specific error code: ", store ? store->LastStoreSpecificPurchaseErrorCode() : ""));
    if (store && !store->LastPurchaseFailureDescription().empty())
        Log::Info(Cat("Purchase failure description message: ", store->LastPurchaseFailureDescription()));
    // Cleared here and in ProcessPurchase, so either outcome ends the purchase begun in
    // BuyProductID.
    m_PurchaseInProgress = false;
}

}  // namespace platform
