#include "ui/CoinFlight.h"

#include <vector>

#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "tween/Tween.h"
#include "ui/MoneyHelper.h"
#include "ui/RubyFly.h"

namespace ui {
using namespace engine;

namespace {
// The coins of sprites not launched yet; whatever is left when the launch ends early (its owner
// went, a sprite could not be made) shows on the counter at once.
struct Unlaunched {
    Ref<MoneyHelper> counter;
    int coins = 0;
    ~Unlaunched() {
        if (coins > 0)
            if (MoneyHelper* c = counter.Get()) c->Land(coins);
    }
};

Routine Launch(CoinFlight flight, Ref<Transform> parent, Vec3 target, Ref<MoneyHelper> counter) {
    const Vec3 middle = core::Utils::GetMiddlePoint(flight.start, target, CoinFlight::kArcDelta);
    Unlaunched rest{counter, flight.coins};
    for (int i = 0; i < flight.count; ++i) {
        if (i > 0) co_await WaitForSeconds(CoinFlight::kSpacingSeconds);
        GameObject* go = Templates::Instantiate(flight.spriteTemplate, parent.Get());
        if (!go) co_return;
        // Each sprite's share; the first ones carry the remainder.
        const int share = flight.coins / flight.count + (i < flight.coins % flight.count ? 1 : 0);
        Transform* t = go->transform();
        t->SetPosition(flight.start);
        t->SetLocalScale(flight.startScale);
        auto* fly = go->GetComponent<RubyFly>();
        if (!fly) fly = go->AddComponent<RubyFly>();
        fly->Carry(counter, share, flight.services);
        rest.coins -= share;
        tween::MoveAlongAtSpeed(t, {flight.start, middle, target}, CoinFlight::kSpeed)
            .SetEase(Ease::Linear)
            .SetLink(fly)
            .OnComplete([ref = Ref<RubyFly>(fly)] {
                if (RubyFly* f = ref.Get()) f->OnMoveComplete();
            });
        tween::ScaleTo(t, flight.endScale, CoinFlight::kScaleSeconds);
    }
}
}  // namespace

bool FlyCoins(Component* owner, const CoinFlight& flight) {
    GameObject* target = GameObject::FindWithTag(flight.targetTag);
    if (!target) {
        Log::Error("FlyCoins: no counter tagged " + flight.targetTag + "; the coins are not launched");
        return false;
    }
    if (!Templates::Has(flight.spriteTemplate)) {
        Log::Error("FlyCoins: no sprite template \"" + flight.spriteTemplate + "\"");
        return false;
    }
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
        Log::Error("FlyCoins: no active component to launch from");
        return false;
    }
    // The counter is looked for under the target's parent; if none is found, the sprites still
    // fly.
    MoneyHelper* counter = nullptr;
    if (Transform* plate = target->transform()->parent()) counter = plate->gameObject()->GetComponentInChildren<MoneyHelper>();
    // Held after the checks, so a refused launch hides nothing, and before the routine starts, so
    // no share can land first.
    if (counter) counter->Hold(flight.coins);
    owner->StartCoroutine(
        Launch(flight, Ref<Transform>(flight.parent), Vec3(target->transform()->WorldCenter()), Ref<MoneyHelper>(counter)));
    return true;
}

}  // namespace ui
