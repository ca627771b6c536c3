#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/IAPItem.h"
#include "sdk/Store.h"

namespace core {
class GameServices;
class IPlatformService;
class PlayState;
}

namespace platform {

class PlatformManager;

// Registers the coin packs with the store, starts purchases and tells listeners about completed
// ones. Long-lived.
class PurchaserManager : public engine::Component {
  public:
    // Set before the first frame.
    std::shared_ptr<sdk::IStore> store;
    core::PlayState* play = nullptr;  // pays a purchase no open shop took
    core::GameServices* services = nullptr;  // tells the player through its platform; null: logged
    engine::Ref<PlatformManager> platformManager;  // reports purchases

    std::array<IAPItem, 5> iapItems = DefaultIapItems();
    engine::Event<const IAPItem*, int> onItemPurchased;
    engine::Event<bool> OnInitializedResult;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitializePurchasing();
    void BuyProduct(int index);
    void BuyProductID(const std::string& productId);

    bool hasController() const { return m_Controller; }
    bool purchaseInProgress() const { return m_PurchaseInProgress; }
    const std::optional<std::string>& lastTransactionID() const { return m_LastTransactionID; }

    // Pays a completed purchase that no open shop took: its coins, the toast and the stored flag.
    // Credits the pack's coins and tells the player through `platform`.
    static void PayItem(const IAPItem& item, core::PlayState& play, core::IPlatformService& platform);

  private:
    void OnInitialized();
    void OnInitializeFailed(sdk::InitializationFailureReason reason);
    void ProcessPurchase(const sdk::Product& product);
    void OnPurchaseFailed(const sdk::Product& product, sdk::PurchaseFailureReason reason);

    bool m_Controller = false;
    bool m_IsPlatformStoreSelected = false;
    bool m_PurchaseInProgress = false;
    bool initStarted_ = false;
    std::optional<std::string> m_LastTransactionID;
};

}  // namespace platform
