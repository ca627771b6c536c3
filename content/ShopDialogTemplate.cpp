#include "content/DialogBuild.h"
#include "content/DialogTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ShopPanel.h"

namespace content {
using namespace engine;
using namespace content::ui;
using namespace content::dialog;

// The shop: five coin packs on rows, each with its coins and a price button, and a plain note that
// the desktop store is a demo.
GameObject* BuildShopDialog(Transform*) {
    const float w = 620, h = 930, rowH = 104, top = 112;
    Frame f = MakeFrame("ShopDialog", {360, 660}, {w, h});
    RectTransform* card = f.card;
    Text* title = Ribbon(card, "Coin shop");
    Button* close = IconButton(card, "CloseBtn", w - 22, 22, 84, "ui/icon_close.svg");

    auto* holder = f.root->AddComponent<platform::ShopDialog>();
    for (int i = 0; i < 5; ++i) {
        const float y = top + i * (rowH + 12) + rowH / 2;
        RectTransform* row = Node("Pack" + std::to_string(i), card, w / 2, y, w - 60, rowH);
        AddImage(row, i == 4 ? "ui/row_gold.svg" : "ui/row.svg", {30, 30, 30, 30});
        // More coins, a bigger pile: one to three coins side by side.
        const int coins = 1 + (i >= 2) + (i >= 4);
        for (int c = 0; c < coins; ++c) {
            RectTransform* coin = Node("Coin", row, 58 + c * 22, rowH / 2 - c * 4, 64, 64);
            AddImage(coin, "game/coin.svg")->preserveAspect = true;
        }
        Text* amount = Label(row, "Coins", 250, rowH / 2, 220, 60, "", kTitleFont, 44, theme::kInk,
                             TextAnchor::MiddleLeft);
        amount->wrap = false;
        Button* buy = TextButton(row, "BuyPack" + std::to_string(i), w - 60 - 110, rowH / 2, 180, 84, "green", "", 34);
        Text* price = buy->gameObject()->GetComponentInChildren<Text>();
        holder->items.emplace_back(buy);
        holder->numRubyTexts.emplace_back(amount);
        holder->priceTexts.emplace_back(price);
    }
    // Free ways to earn: a rewarded break for 20 coins and the two task walls.
    const float extraY = top + 5 * (rowH + 12) + 56;
    Button* video = TextButton(card, "FreeCoins", 112, extraY, 180, 84, "orange", "+20 free", 28);
    holder->freeCoins = video;
    holder->tokenTasks = TextButton(card, "TokenTasks", w / 2, extraY, 180, 84, "blue", "Task list", 28);
    holder->coinTasks = TextButton(card, "CoinTasks", w - 112, extraY, 180, 84, "blue", "Coin tasks", 28);
    Label(card, "Note", w / 2, h - 70, w - 80, 70,
          "Demo store: buying is free here and no money is charged. Coins are for play only.", kBodyFont, 24,
          theme::kCardMuted);

    Setup(holder, f, core::DialogType::Shop, title->gameObject());
    holder->close = close;
    holder->Create();
    return f.root;
}

}  // namespace content
