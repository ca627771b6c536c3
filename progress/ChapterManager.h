#pragma once
#include "engine/core/Object.h"
#include "presentation/BaseManager.h"

namespace engine {
class HorizontalLayoutGroup;
class RectTransform;
}  // namespace engine

namespace progress {

class ScrollRect;

// Lays chapters out as pages one screen wide in a pager and opens it at the furthest chapter. The
// pages follow the screen's width every frame (a resized window keeps one page per screen).
class ChapterManager : public presentation::BaseManager {
  public:
    engine::Ref<engine::RectTransform> mainUI;
    engine::Ref<engine::RectTransform> scrollContent;
    engine::Ref<engine::HorizontalLayoutGroup> contentLayoutGroup;
    engine::Ref<ScrollRect> snapScroll;

    void Start() override;
    void Update() override;

  private:
    void Layout();
};

}  // namespace progress
