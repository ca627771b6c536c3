#include "ui/RubyFly.h"

#include "engine/core/GameObject.h"
#include "core/GameServices.h"
#include "tween/Tween.h"
#include "ui/MoneyHelper.h"

namespace ui {
using namespace engine;

namespace {
constexpr int kSteps = 5;
constexpr double kStepSeconds = 0.05;

// A small bump of the counter's coin as each sprite arrives.
void Bump(GameObject* target) {
    if (!target) return;
    Transform* t = target->transform();
    // Sprites can land close together; stopping the earlier bump and setting a fixed 1.18 keeps
    // bumps from adding up.
    tween::Kill(t);
    t->SetLocalScale(1.18f);
    tween::ScaleTo(t, 1.0f, 0.18f).SetEase(Ease::OutQuad);
}
}  // namespace

void RubyFly::Carry(Ref<MoneyHelper> counter, int coins, const core::GameServices* services) {
    counter_ = counter;
    services_ = services;
    coins_ = coins > 0 ? coins : 0;
}

void RubyFly::OnMoveComplete() {
    tween::ScaleTo(transform(), 0.0f, 0.15f);
    Destroy(gameObject(), 0.3);
    if (services_) services_->Audio().PlayCoin();
    Bump(GameObject::FindWithTag(targetTag));
    StartCoroutine(ShowCoins());
}

Routine RubyFly::ShowCoins() {
    for (int i = 0; i < kSteps && coins_ > 0; ++i) {
        if (i > 0) co_await WaitForSeconds(kStepSeconds);
        const int step = i == kSteps - 1 ? coins_ : (coins_ + (kSteps - 1 - i)) / (kSteps - i);
        coins_ -= step;
        if (MoneyHelper* c = counter_.Get()) c->Land(step);
    }
}

void RubyFly::OnDestroy() {
    if (coins_ <= 0) return;
    if (MoneyHelper* c = counter_.Get()) c->Land(coins_);
    coins_ = 0;
}

}  // namespace ui

