#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace core {
class GameServices;
}

namespace progress {

// How the current page stands out: it grows to scaleTo while the others stay at scaleNormal.
struct ScaleItem {
    bool enabled = false;
    float scaleNormal = 1;
    float scaleTo = 1.2f;
    float time = 0.3f;  // seconds of the scale tween
};

// A snapping pager on the engine's scroll view of the same object: the content's children are equal
// pages in a row (or column), and after every drag the view glides to one of them, the nearest after
// a slow drag, the next one in the flick's direction after a quick one. Keeps the indicator dots and
// the page title in step and tells onPageChanged.
class ScrollRect : public engine::UIBehaviour, public engine::IDragHandler, public engine::IScrollHandler {
  public:
    static constexpr float kSlowDragSeconds = 0.15f;  // a longer drag is a slow one
    static constexpr float kCoastSeconds = 0.1f;      // a flick's page is chosen after this coast
    core::GameServices* services = nullptr;  // plays the page buttons' click; set by the builder

    int screens = 0;
    std::vector<float> points;
    int speed = 80;
    float stepSize = 0;
    engine::Ref<engine::ScrollRect> scroll;
    bool lerp = false;
    float target = 0;
    int index = 0;
    engine::Ref<engine::GameObject> indicatorRoot;  // one child per page; a child's second child is its "selected" look
    std::vector<engine::Ref<engine::GameObject>> indicators;
    engine::Ref<engine::Text> tabName;
    std::string tabNamePrefix;
    ScaleItem scaleItem;
    engine::Event<int> onPageChanged;
    float beginDragTimer = 0;
    int direction = 1;

    // Once the content holds its pages, before the first page change or drag.
    void OnInit();
    void InitPoints(int screens);
    // Glides to the page (clamped to the row).
    void MoveToPage(int pageIndex);
    // Jumps to the page at once.
    void SetPage(int pageIndex);
    void NextPage();
    void PreviousPage();
    void UpdateIndicator();

    void Update() override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    // The wheel and the list keys turn one page (Home and End: the first and the last).
    void OnScroll(engine::PointerEventData& e, float notches) override;
    void OnScrollKey(engine::KeyCode key) override;

  private:
    engine::ScrollRect* Scroll() const;
    float Position() const;  // normalized, along the axis the view scrolls; NaN-free
    void SetPosition(float v);
    bool Horizontal() const;
    bool Vertical() const;
    void ChangeTo(int pageIndex, bool animated);
    void ApplyScale(int page, bool animated);
    void ChooseFastSwipePage();
};

// A strip of equal page buttons: a tap on the k-th of `numItems` moves the pager to page k.
class ScrollView : public engine::UIBehaviour, public engine::IPointerClickHandler {
  public:
    engine::Ref<ScrollRect> snapScroll;
    int numItems = 1;

    // The page a tap at local x (measured from the rectangle's pivot) asks for.
    static int PageForTap(float localX, float width, int numItems);
    void OnPointerClick(engine::PointerEventData& e) override;
};

}  // namespace progress
