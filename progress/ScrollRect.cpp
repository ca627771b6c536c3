#include "progress/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "core/GameServices.h"
#include "presentation/Timer.h"
#include "progress/Pages.h"
#include "tween/Tween.h"

namespace progress {
using namespace engine;

namespace {
// Closer than this to its target, a glide ends on the target itself.
constexpr float kArrived = 1e-4f;
}  // namespace

// Falls back to a lookup on the same object while the stored reference is empty, so the helpers
// below also work before OnInit; callers still have to handle null.
engine::ScrollRect* ScrollRect::Scroll() const {
    if (engine::ScrollRect* s = scroll.Get()) return s;
    return gameObject()->GetComponent<engine::ScrollRect>();
}

bool ScrollRect::Horizontal() const {
    engine::ScrollRect* s = Scroll();
    return s && s->horizontal;
}
// Horizontal wins when both axes are enabled, so at most one of the two tests is true and the
// pager follows a single axis.
bool ScrollRect::Vertical() const {
    engine::ScrollRect* s = Scroll();
    return s && !s->horizontal && s->vertical;
}

float ScrollRect::Position() const {
    engine::ScrollRect* s = Scroll();
    if (!s) return 0;
    return Horizontal() ? s->horizontalNormalizedPosition() : s->verticalNormalizedPosition();
}

void ScrollRect::SetPosition(float v) {
    engine::ScrollRect* s = Scroll();
    if (!s) return;
    if (Horizontal())
        s->SetHorizontalNormalizedPosition(v);
    else if (Vertical())
        s->SetVerticalNormalizedPosition(v);
}

void ScrollRect::OnInit() {
    scroll = gameObject()->GetComponent<engine::ScrollRect>();
    engine::ScrollRect* s = scroll.Get();
    if (!s || !s->content.Get()) {
        Log::Error("ScrollRect " + gameObject()->name() + ": no scroll view with a content beside the pager");
        // A count of zero makes ChangeTo return before it indexes the empty points.
        screens = 0;
        points.clear();
    } else {
        s->wheelScrolls = false;  // the pager turns pages on the wheel instead
        screens = s->content->childCount();
        if (screens != 0) InitPoints(screens);
    }
    indicators.clear();
    if (GameObject* root = indicatorRoot.Get()) {
        Transform* t = root->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            Transform* dot = t->GetChild(i);
            // A dot without a second child still gets an empty entry, so that entry i keeps
            // standing for page i.
            indicators.push_back(dot->childCount() > 1 ? dot->GetChild(1)->gameObject() : nullptr);
        }
    }
}

void ScrollRect::InitPoints(int count) {
    screens = std::max(0, count);
    points = Pages::Points(screens);
    // Five pages lie 0.25 apart; a single page has no distance to step, and the test avoids
    // dividing by zero.
    stepSize = screens > 1 ? 1.0f / float(screens - 1) : 0.0f;
}

// The index is clamped and stored before the indicator and the listeners run, so they see the new
// page. Listeners are told even when the page is the same as before.
void ScrollRect::ChangeTo(int pageIndex, bool animated) {
    if (screens <= 0) {
        index = 0;
        return;
    }
    index = std::clamp(pageIndex, 0, screens - 1);
    target = points[size_t(index)];
    // A jump also clears a glide in progress, which would otherwise go on moving the view in
    // Update.
    lerp = animated;
    if (!animated) SetPosition(target);
    UpdateIndicator();
    onPageChanged.Raise(index);
    if (scaleItem.enabled) ApplyScale(index, animated);
}

void ScrollRect::MoveToPage(int pageIndex) { ChangeTo(pageIndex, true); }
void ScrollRect::SetPage(int pageIndex) { ChangeTo(pageIndex, false); }

void ScrollRect::NextPage() {
    MoveToPage(index + 1);
    if (services) services->Audio().PlayButton();
}

void ScrollRect::PreviousPage() {
    MoveToPage(index - 1);
    if (services) services->Audio().PlayButton();
}

void ScrollRect::OnScroll(engine::PointerEventData&, float notches) {
    if (notches < 0) NextPage();
    else if (notches > 0) PreviousPage();
}

void ScrollRect::OnScrollKey(engine::KeyCode key) {
    using engine::KeyCode;
    switch (key) {
        case KeyCode::Down:
        case KeyCode::PageDown: NextPage(); break;
        case KeyCode::Up:
        case KeyCode::PageUp: PreviousPage(); break;
        case KeyCode::Home: MoveToPage(0); break;
        // With no pages this passes -1, which ChangeTo turns into index 0 without moving anything.
        case KeyCode::End: MoveToPage(screens - 1); break;
        default: break;
    }
}

void ScrollRect::UpdateIndicator() {
    for (size_t i = 0; i < indicators.size(); ++i)
        if (GameObject* dot = indicators[i].Get()) dot->SetActive(int(i) == index);
    if (Text* t = tabName.Get()) t->text = tabNamePrefix + std::to_string(index + 1);
}

void ScrollRect::ApplyScale(int page, bool animated) {
    engine::ScrollRect* s = Scroll();
    RectTransform* content = s ? s->content.Get() : nullptr;
    if (!content) return;
    for (int i = 0; i < content->childCount(); ++i) {
        Transform* child = content->GetChild(i);
        const float k = i == page ? scaleItem.scaleTo : scaleItem.scaleNormal;
        if (animated && scaleItem.time > 0) {
            tween::ScaleTo(child, Vec3{k, k, k}, scaleItem.time);
        } else {
            // A tween left from an earlier page change would overwrite the scale set here.
            tween::Kill(child);
            child->SetLocalScale({k, k, k});
        }
    }
}

void ScrollRect::Update() {
    if (!lerp) return;
    engine::ScrollRect* s = Scroll();
    if (!s) {
        lerp = false;
        return;
    }
    // The share of the remaining distance covered this frame: elasticity 0.1, speed 80 and a 1/60
    // s frame give about 0.13, so the glide slows as it nears the page. The upper limit of 1 keeps
    // a long frame from overshooting.
    const float t = std::clamp(s->elasticity * float(speed) * Time::deltaTime(), 0.0f, 1.0f);
    const float now = Position();
    float next = now + (target - now) * t;
    // Each step covers only a share of what is left, so without this cut-off the glide would creep
    // on and keep lerp set.
    if (std::abs(next - target) < kArrived) {
        next = target;
        lerp = false;
    }
    SetPosition(next);
}

void ScrollRect::OnBeginDrag(PointerEventData&) { beginDragTimer = float(Time::time()); }

// The finger takes over; a glide left running would pull the content against it.
void ScrollRect::OnDrag(PointerEventData&) { lerp = false; }

void ScrollRect::OnEndDrag(PointerEventData&) {
    engine::ScrollRect* s = Scroll();
    if (float(Time::time()) - beginDragTimer > kSlowDragSeconds) {
        // A view that scrolls on neither axis has no position to compare, so it settles on the
        // current page again.
        if (Horizontal() || Vertical())
            MoveToPage(Pages::Nearest(points, Position()));
        else
            MoveToPage(index);
        return;
    }
    // A flick: the content moving towards the start (positive velocity) means earlier pages.
    const Vec2 v = s ? s->velocity() : Vec2{};
    const float along = Horizontal() ? v.x : v.y;
    direction = along > 0 ? -1 : 1;
    // The position is read after the coast, not at release, so the distance the flick still
    // travels counts. The index is still the page the drag began on unless something else turned
    // the page meanwhile. The pager may be gone when the timer fires, hence the reference that is
    // checked first.
    presentation::Timer::Schedule(this, kCoastSeconds, [self = Ref<ScrollRect>(this)] {
        if (ScrollRect* pager = self.Get()) pager->ChooseFastSwipePage();
    });
}

void ScrollRect::ChooseFastSwipePage() { MoveToPage(Pages::ForFastSwipe(points, index, direction, Position())); }

// A strip 400 wide with 4 items has cells of 100, so a tap at 250 gives 2.5 and asks for page 2.
// An empty strip or one without width gives page 0, which also avoids dividing by zero.
int ScrollView::PageForTap(float localX, float width, int numItems) {
    if (numItems < 1 || width <= 0) return 0;
    return static_cast<int>(localX / (width / float(numItems)));  // towards zero; MoveToPage clamps
}

void ScrollView::OnPointerClick(PointerEventData& e) {
    RectTransform* rt = rectTransform();
    ScrollRect* pager = snapScroll.Get();
    Vec2 local;
    if (!rt || !pager || !rt->ScreenPointToLocal(e.position, &local)) return;
    pager->MoveToPage(PageForTap(local.x, rt->rect().width, numItems));
}

}  // namespace progress
