#include "ui/CoinFlight.h"

#include <vector>

#include "core/Global.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "tween/Tween.h"
#include "ui/RubyFly.h"

namespace ui {
using namespace engine;

namespace {
Routine Launch(CoinFlight flight, Ref<Transform> parent, Vec3 target) {
    const Vec3 middle = core::Utils::GetMiddlePoint(flight.start, target, CoinFlight::kArcDelta);
    for (int i = 0; i < flight.count; ++i) {
        if (i > 0) co_await WaitForSeconds(CoinFlight::kSpacingSeconds);
        GameObject* go = Templates::Instantiate(flight.spriteTemplate, parent.Get());
        if (!go) co_return;
        Transform* t = go->transform();
        t->SetPosition(flight.start);
        t->SetLocalScale(flight.startScale);
        auto* fly = go->GetComponent<RubyFly>();
        if (!fly) fly = go->AddComponent<RubyFly>();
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
    core::Global::FlyCoinType = flight.flyCoinType;
    owner->StartCoroutine(Launch(flight, Ref<Transform>(flight.parent), Vec3(target->transform()->WorldCenter())));
    return true;
}

}  // namespace ui
