#include "ui/MoneyHelper.h"

#include <cmath>
#include <string>

#include "core/PlayState.h"
#include "economy/MoneyManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "presentation/CExtension.h"
#include "tween/Tween.h"

namespace ui {
using economy::MoneyManager;

void MoneyHelper::Start() {
    if (!play) engine::Log::Error("MoneyHelper: no play state wired; the counter shows 0");
    UpdateBalance();
    started_ = true;
    if (play) play->onCoinsChanged.Add(this, [this] { OnBalanceChanged(); });
}

void MoneyHelper::OnBalanceChanged() { UpdateBalance(); }

void MoneyHelper::Hold(int32_t coins) {
    if (coins > 0) inFlight_ += coins;
}

void MoneyHelper::Land(int32_t coins) {
    inFlight_ = coins >= inFlight_ ? 0 : inFlight_ - coins;
    UpdateBalance();
}

void MoneyHelper::UpdateBalance() {
    const int32_t target = (play ? play->Coins() : 0) - inFlight_;
    tween::Kill(this);
    if (!started_ || target == shown_ || !gameObject()->activeInHierarchy()) {
        SetShown(target);
        return;
    }
    // Each change restarts the count from the number on screen, so a stream of small credits
    // reads as one steady climb.
    tween::ValueTo(this, float(shown_), float(target), kCountSeconds, [this](float v) {
        SetShown(static_cast<int32_t>(std::lround(v)));
    }).OnComplete([this, target] { SetShown(target); });
}

void MoneyHelper::SetShown(int32_t value) {
    shown_ = value;
    // The compact form keeps any balance inside the counter's plate.
    presentation::CExtension::SetText(gameObject(), MoneyManager::Label(value));
}

}  // namespace ui
