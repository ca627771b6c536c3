#include "platform/ShopPanel.h"

#include "core/GameServices.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/PlatformServices.h"
#include "platform/PurchaserManager.h"
#include "platform/RewardButtons.h"

namespace platform {

void ShopPanel::Start() {
    BasePanel::Start();
    PurchaserManager* shop = PlatformService::ShopOf(Services());
    shop_ = shop;
    if (shop) {
        handle_ = shop->onItemPurchased.Add(this, [this](const IAPItem* item, int index) { OnItemPurchased(item, index); });
    } else {
        engine::Log::Warning("ShopPanel: no purchase manager; the packs cannot be bought");
    }
    const auto catalogue = shop ? shop->iapItems : DefaultIapItems();
    for (size_t i = 0; i < numRubyTexts.size() && i < catalogue.size(); ++i) {
        if (engine::Text* t = numRubyTexts[i].Get()) t->text = std::to_string(catalogue[i].value);
        if (i < priceTexts.size()) {
            if (engine::Text* t = priceTexts[i].Get()) t->text = PriceLabel(catalogue[i].price);
        }
    }
}

void ShopPanel::OnDestroy() {
    if (PurchaserManager* shop = shop_.Get(); shop && handle_) shop->onItemPurchased.Remove(handle_);
    handle_ = 0;
}

void ShopPanel::OnBuyProduct(int index) {
    PlayButton();
    if (PurchaserManager* shop = shop_.Get()) shop->BuyProduct(index);
    else engine::Log::Warning("ShopPanel: no purchase manager; nothing bought");
}

void ShopPanel::OnItemPurchased(const IAPItem* item, int) {
    if (!item || item->productType != sdk::ProductType::Consumable) return;
    PurchaserManager::PayItem(*item, Services().Play(), Services().Platform());
}

ui::BasePanel* ShopDialog::MakePanel() {
    auto* panel = AddPanel<ShopPanel>();
    panel->numRubyTexts = numRubyTexts;
    panel->priceTexts = priceTexts;
    return panel;
}

void ShopDialog::Connect(ui::BasePanel* base) {
    auto* panel = static_cast<ShopPanel*>(base);
    for (size_t i = 0; i < items.size(); ++i) {
        if (engine::Button* b = items[i].Get()) {
            const int index = static_cast<int>(i);
            b->onClick.Add(panel, [panel, index] { panel->OnBuyProduct(index); });
        }
    }
    // The panel's services are read at the click: the manager hands them over after this.
    if (engine::Button* b = freeCoins.Get()) b->onClick.Add(panel, [panel] { ShowFreeCoinVideo(panel->Services()); });
    if (engine::Button* b = tokenTasks.Get())
        b->onClick.Add(panel, [panel] { panel->Services().Platform().ShowOfferWall(core::IPlatformService::OfferWall::Tokens); });
    if (engine::Button* b = coinTasks.Get())
        b->onClick.Add(panel, [panel] { panel->Services().Platform().ShowOfferWall(core::IPlatformService::OfferWall::Coins); });
    if (engine::Button* b = close.Get()) {
        b->onClick.Add(panel, [panel] {
            panel->PlayButton();
            panel->Close();
        });
    }
}

}  // namespace platform
