#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "platform/IAPItem.h"
#include "ui/BasePanel.h"
#include "ui/BaseDialog.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace platform {

class PurchaserManager;

// The shop's panel: labels each pack with its coins and price, buys through the purchase manager
// and pays the packs it is told about while it is open.
class ShopPanel : public ui::BasePanel {
  public:
    std::vector<engine::Ref<engine::Text>> numRubyTexts, priceTexts;

    void Start() override;
    void OnDestroy() override;
    void OnBuyProduct(int index);
    void OnItemPurchased(const IAPItem* item, int index);

  private:
    uint64_t handle_ = 0;
    engine::Ref<PurchaserManager> shop_;  // the platform layer's shop, found at Start
};

// The shop dialog's template holder: a close button and one buy button per pack.
class ShopDialog : public ui::BaseDialog {
  public:
    engine::Ref<engine::Button> close;
    std::vector<engine::Ref<engine::Button>> items;
    // The free ways to earn: the rewarded video and the two task walls.
    engine::Ref<engine::Button> freeCoins, tokenTasks, coinTasks;
    std::vector<engine::Ref<engine::Text>> numRubyTexts, priceTexts;

  protected:
    ui::BasePanel* MakePanel() override;
    void Connect(ui::BasePanel* panel) override;
};

}  // namespace platform
