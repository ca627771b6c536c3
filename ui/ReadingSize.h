#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace ui {

// Draws its object's text at the player's reading size (Settings), following a change at once.
class ReadingSize : public engine::Component {
  public:
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

  private:
    void Apply();
    engine::Ref<engine::Text> text_;
};

}  // namespace ui
