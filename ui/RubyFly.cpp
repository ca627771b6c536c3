/*
 * Runs the landing of a coin sprite: shrink, sound and counter bump start together, while a
 * coroutine adds to the balance in steps.
 */
#include "ui/RubyFly.h"

#include "core/Global.h"
#include "economy/MoneyManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "presentation/SoundManager.h"
#include "tween/Tween.h"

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

void RubyFly::OnMoveComplete() {
    tween::ScaleTo(transform(), 0.0f, 0.15f);
    // 0.3 s leaves room for the 0.15 s shrink and AddCoins' four 0.05 s waits.
    Destroy(gameObject(), 0.3);
    if (auto* sound = presentation::SoundManager::instance) sound->PlayCoin();
    Bump(GameObject::FindWithTag(targetTag));
    StartCoroutine(AddCoins());
}

Routine RubyFly::AddCoins() {
    const int type = core::Global::FlyCoinType;
    // Over five steps type 0 adds 25 and type 1 adds 5; other types add nothing.
    const int perStep = type == 0 ? 5 : type == 1 ? 1 : 0;
    if (perStep > 0) {
        for (int i = 0; i < kSteps; ++i) {
            if (i > 0) co_await WaitForSeconds(kStepSeconds);
            economy::MoneyManager::CreditBalance(perStep);
        }
    }
    Log::Info("RubyFly: landed");
}

}  // namespace ui
