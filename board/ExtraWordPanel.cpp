#include "board/ExtraWordPanel.h"

#include <algorithm>

#include "board/ExtraWord.h"
#include "core/GameServices.h"
#include "core/ExtraReward.h"
#include "core/Prefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CoinFlight.h"
#include "ui/RubyFly.h"

namespace board {
using namespace engine;

void ExtraProgress::Awake() {
    if (!rt.Get()) rt = static_cast<RectTransform*>(transform());
    // Read once, while the bar still has its full width. UpdateUI overwrites this size, so a later
    // reading would take a partly filled bar for a full one.
    if (RectTransform* r = rt.Get()) maxWidth = r->sizeDelta().x;
}

void ExtraProgress::SetCurrent(float value) {
    current_ = value;
    UpdateUI();
}

void ExtraProgress::UpdateUI() {
    // With no target set there is no fraction to draw, so the bar keeps its present width.
    if (target == 0) return;
    if (RectTransform* r = rt.Get()) r->SetSizeDelta({core::ExtraClaim::BarFraction(current_, target) * maxWidth, r->sizeDelta().y});
}

void ExtraWordPanel::Start() {
    BasePanel::Start();
    if (ExtraProgress* bar = extraProgress.Get()) {
        // The target goes in before SetCurrent, because SetCurrent redraws at once using it.
        bar->target = float(core::ExtraClaim::StoredTarget());
        bar->SetCurrent(float(core::Prefs::ExtraProgress()));
    }
    UpdateUI();
}

void ExtraWordPanel::UpdateUI() {
    const ExtraProgress* bar = extraProgress.Get();
    // Without a bar the stored values are read directly, so the text and button still work.
    const float current = bar ? bar->current() : float(core::Prefs::ExtraProgress());
    const float target = bar ? bar->target : float(core::ExtraClaim::StoredTarget());
    // The test for a positive target keeps the button hidden at 0 of 0, which would otherwise pass
    // as reached.
    if (GameObject* b = claimButton.Get()) b->SetActive(target > 0 && current >= target);
    if (Text* t = progressText.Get()) t->text = core::ExtraClaim::ProgressText(current, target);
}

void ExtraWordPanel::Claim() {
    const std::optional<core::ExtraClaim> claim = core::ExtraClaim::ClaimStored();
    if (!claim) {
        Log::Warning("ExtraWordPanel: nothing to claim yet");
        UpdateUI();
        return;
    }
    PlayButton();
    claimQuantity = claim->flights;
    if (ExtraProgress* bar = extraProgress.Get()) {
        bar->target = float(claim->target);
        bar->SetCurrent(float(claim->progress));
    }
    UpdateUI();
    // The picture first, so the counter holds the coins back until they land; the coins and the
    // claimed progress go to the store in one flush.
    ClaimEffect(claim->coins);
    Services().Play().CreditCoins(claim->coins, {core::LedgerReason::BonusWords, Services().Play().ChapterLevel()});
    Services().BonusWords().OnClaimed();
    if (!claim->canClaimAgain()) StartCoroutine(CloseWhenPaid());
}

Routine ExtraWordPanel::CloseWhenPaid() {
    // Allows one spacing per flight before looking for coins. A check made before any coin object
    // exists would find none and close the dialog at once.
    co_await WaitForSeconds(::ui::CoinFlight::kSpacingSeconds * float(claimQuantity));
    while (true) {
        // Has to be the same parent that ClaimEffect gives the flight, or the coins still in the
        // air would not be found.
        Transform* parent = flyParent.Get() ? flyParent.Get() : transform();
        if (parent->gameObject()->GetComponentsInChildren<::ui::RubyFly>(true).empty()) break;
        co_await NextFrame();
    }
    Close();
}

void ExtraWordPanel::ClaimEffect(int coins) {
    ::ui::CoinFlight flight;
    Transform* from = claimTr.Get();
    flight.start = from ? from->position() : transform()->position();
    flight.count = claimQuantity;
    flight.startScale = {0.5f, 0.5f, 0.5f};
    flight.endScale = 0.7f;
    flight.coins = coins;
    flight.spriteTemplate = coinTemplate;
    flight.services = &Services();
    flight.parent = flyParent.Get() ? flyParent.Get() : transform();
    ::ui::FlyCoins(this, flight);
}

::ui::BasePanel* ExtraWordDialog::MakePanel() {
    GameObject* progressGo = Progress.Get();
    ExtraProgress* bar = progressGo ? progressGo->AddComponent<ExtraProgress>() : nullptr;
    auto* panel = AddPanel<ExtraWordPanel>();
    panel->claimTr = claimTr;
    panel->extraProgress = bar;
    panel->claimButton = claimButton;
    panel->progressText = progressText;
    panel->coinTemplate = coinTemplate;
    return panel;
}

void ExtraWordDialog::Connect(::ui::BasePanel* panel) {
    // The click handlers hold a Ref and look the panel up on each click, so a click after the
    // panel is gone does nothing.
    Ref<ExtraWordPanel> p = static_cast<ExtraWordPanel*>(panel);
    if (Button* b = CloseButton.Get())
        b->onClick.Add(panel, [p] {
            if (ExtraWordPanel* q = p.Get()) {
                q->PlayButton();
                q->Close();
            }
        });
    if (Button* b = Claim.Get())
        b->onClick.Add(panel, [p] {
            if (ExtraWordPanel* q = p.Get()) q->Claim();
        });
}

}  // namespace board
