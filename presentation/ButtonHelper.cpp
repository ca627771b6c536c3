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
    if (clickHandle_ == 0) clickHandle_ = button->onClick.Add([this] { OnButtonClick(); });
}

void ButtonHelper::OnDestroy() {
    // The button may outlive this behaviour (removed on its own); its list must not call into us.
    if (Button* b = button.Get(); b && clickHandle_ != 0) b->onClick.Remove(clickHandle_);
    clickHandle_ = 0;
}

void ButtonHelper::OnButtonClick() {
    if (SoundManager::instance) SoundManager::instance->PlayButton(SoundManager::Button::Default);
}

}  // namespace presentation
