#pragma once
#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace presentation {

// Button behaviour: at its first frame binds the Button on its own object to OnButtonClick, which
// plays the default button sound. Subclasses extend both hooks.
class ButtonHelper : public engine::Component {
  public:
    engine::Ref<engine::Button> button;
    core::GameServices* services = nullptr;  // plays the click; set by the builder (silent without)

    // The first-frame hook. An object without a Button logs a warning and stays unbound.
    void Start() override;
    virtual void OnButtonClick();

  protected:
    core::GameServices& Services() const { return services ? *services : core::GameServices::Unwired(); }

  private:
    bool subscribed_ = false;  // bound to this behaviour, so the button never calls into a dead one
};

}  // namespace presentation
