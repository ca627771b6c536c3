#include "presentation/ButtonHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "presentation/SoundManager.h"

namespace presentation {
using namespace engine;

void ButtonHelper::Start() {
    button = GetComponent<Button>();
    if (!button) {
        Log::Warning("ButtonHelper: no button on " + gameObject()->name());
        return;
    }
    // A second call of Start must not bind again, or one click would run the handler twice.
    if (!subscribed_) button->onClick.Add(this, [this] { OnButtonClick(); });
    subscribed_ = true;
}

void ButtonHelper::OnButtonClick() {
    Services().Audio().PlayButton();
}

}  // namespace presentation
