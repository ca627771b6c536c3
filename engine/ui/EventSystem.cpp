/*
 * Turns each frame's mouse and key state into calls on UI handlers. Process compares Input with
 * pressed_ and runs Press, Move, Release and Scroll in that order; they share data_, which carries
 * the targets chosen at the press through to the release. Targets come from RaycastAll, which
 * repeats the canvases' drawing walk and reverses it, and from FindHandler, which climbs to the
 * nearest object with the wanted interface. Without a main camera nothing is hit.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Draw.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {
// The first object from `go` up with an enabled component of type T.
template <typename T>
GameObject* FindHandler(GameObject* go) {
    // A null start gives a null result, so the answer of a missed raycast can be passed straight
    // in.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            // A disabled handler doesn't stop the climb; a parent may still take the event.
            if (c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
            if (dynamic_cast<T*>(c.get())) return t->gameObject();
        }
    }
    return nullptr;
}

// Calls fn on every enabled T of the object. Handlers may destroy things: the list is taken first
// and each component re-checked through its handle.
template <typename T, typename F>
void Send(GameObject* go, F fn) {
    if (!go) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (dynamic_cast<T*>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (c && !c->IsDestroyPending() && c->isActiveAndEnabled()) fn(dynamic_cast<T*>(c));
    }
}

float DesignToPixels(float design) {
    Camera* cam = Camera::main();
    // At 50 pixels per world unit, a distance of 10 becomes 10 * 0.01 * 50 = 5 pixels. Without a
    // camera the value is used as pixels.
    return cam ? design * Canvas::kWorldScale * cam->PixelsPerUnit() : design;
}
}  // namespace

EventSystem& EventSystem::Get() {
    static EventSystem system;
    return system;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<Graphic*> hits;
    Camera* cam = Camera::main();
    if (!cam) return hits;
    // Input counts y up from the bottom, while clip boxes count down from the top: at height 1080,
    // y 1000 becomes 80.
    const Vec2 pixel{screen.x, float(Screen::height()) - screen.y};
    const Affine worldToPixel = cam->WorldToPixelMatrix();
    auto items = RenderSystem::Get().CollectItems();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* canvas = dynamic_cast<Canvas*>(it->renderer);
        if (!canvas) continue;
        std::vector<Graphic*> inCanvas;
        canvas->ForEachGraphic(worldToPixel * it->world, false, [&](const Canvas::Visit& v) {
            if (!v.blocksRaycasts || !v.graphic->raycastTarget) return;
            // The far edges are excluded, so adjoining clip boxes never both claim a point: x 10
            // with width 5 takes 10 up to, but not including, 15.
            if (v.clip.w >= 0 && !(pixel.x >= v.clip.x && pixel.x < v.clip.x + v.clip.w &&
                                   pixel.y >= v.clip.y && pixel.y < v.clip.y + v.clip.h))
                return;
            // Taking the pointer back into the graphic's local space lets rotated and scaled
            // graphics be tested against their plain rect.
            if (v.graphic->IsRaycastHit(v.localToPixel.Inverse().Apply(pixel))) inCanvas.push_back(v.graphic);
        });
        // Within a canvas later graphics cover earlier ones, so they are appended in reverse to
        // keep the top-most first.
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

GameObject* EventSystem::RaycastTop(Vec2 screen) const {
    const auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front()->gameObject();
}

bool EventSystem::IsPointerOverUI() const {
    return RaycastTop(Input::mousePosition()) != nullptr;
}

void EventSystem::SetSelected(GameObject* go) {
    if (selected_.Get() == go) return;
    GameObject* previous = selected_.Get();
    // Stored before the callbacks, so a handler that reads currentSelected sees the new object,
    // and selecting that object again returns at once.
    selected_ = go;
    Send<ISelectHandler>(previous, [](ISelectHandler* h) { h->OnDeselect(); });
    Send<ISelectHandler>(go, [](ISelectHandler* h) { h->OnSelect(); });
}

// Silent: no handler gets OnPointerUp, OnEndDrag or OnDeselect.
void EventSystem::Reset() {
    pressed_ = false;
    data_ = {};
    selected_.Reset();
}

void EventSystem::Process() {
    if (!enabled) return;
    const Vec2 pos = Input::mousePosition();
    if (Input::GetMouseButtonDown()) {
        if (pressed_) Release(data_.position);  // a release we never saw
        Press(pos);
    }
    // Runs before the release check, so the last stretch of a drag is delivered before it ends.
    if (pressed_ && pos != data_.position) Move(pos);
    // A button that is no longer down counts as released even without an up event this frame. A
    // press and release within one frame also gets both calls.
    if (pressed_ && (Input::GetMouseButtonUp() || !Input::GetMouseButton())) Release(pos);
    Scroll(pos);
}

void EventSystem::Scroll(Vec2 pos) {
    static constexpr KeyCode kListKeys[] = {KeyCode::Up,     KeyCode::Down, KeyCode::PageUp,
                                            KeyCode::PageDown, KeyCode::Home, KeyCode::End};
    std::vector<KeyCode> keys;
    // A focused entry field keeps its keys (Home and End move its caret).
    if (!selected_.Get())
        for (KeyCode k : kListKeys)
            if (Input::GetKeyDown(k)) keys.push_back(k);
    const float notches = Input::scrollDelta();
    if (notches == 0 && keys.empty()) return;
    if (data_.dragging) return;  // the finger already moves the list
    GameObject* target = FindHandler<IScrollHandler>(RaycastTop(pos));
    // Only the list keys fall back to a list in sight; a wheel turn alone needs one under the
    // pointer.
    if (!target && !keys.empty()) target = ListInSight();
    if (!target) return;
    // A copy, because Move measures its delta from data_.position and a wheel turn must not shift
    // that.
    PointerEventData wheel = data_;
    wheel.position = pos;
    Send<IScrollHandler>(target, [&](IScrollHandler* h) {
        if (notches != 0) h->OnScroll(wheel, notches);
        for (KeyCode k : keys) h->OnScrollKey(k);
    });
}

// Keys with the pointer elsewhere (on the header, outside the window) go to a list that nothing
// covers: the first whose centre is its own.
GameObject* EventSystem::ListInSight() const {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    for (ScrollRect* list : ScrollRect::Live()) {
        RectTransform* rt = list->rectTransform();
        if (!rt) continue;
        Vec2 corners[4];
        rt->GetWorldCorners(corners);
        // The middle of two opposite corners is the centre even when the list is rotated.
        const Vec2 centre = (corners[0] + corners[2]) / 2;
        const Vec2 screen = cam->WorldToScreenPoint(Vec3(centre.x, centre.y, 0));
        // The hit at the centre must lead back to this very list; a popup on top would lead to
        // another handler or to none.
        if (FindHandler<IScrollHandler>(RaycastTop(screen)) == list->gameObject()) return list->gameObject();
    }
    return nullptr;
}

void EventSystem::Press(Vec2 pos) {
    pressed_ = true;
    // These two outlive the wipe below because Release needs them to count repeated clicks.
    const double clickTime = data_.clickTime;
    const int clickCount = data_.clickCount;
    data_ = {};
    data_.clickTime = clickTime;
    data_.clickCount = clickCount;
    data_.position = data_.pressPosition = pos;
    GameObject* hit = RaycastTop(pos);
    data_.pointerCurrentRaycast = hit;

    // Pressing where no select handler is found passes null, which clears the focus.
    SetSelected(FindHandler<ISelectHandler>(hit));
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    // An object that only handles clicks must still be the press target, or the release would have
    // nothing to match.
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    data_.pointerPress = press;
    data_.eligibleForClick = press != nullptr;
    Send<IPointerDownHandler>(press, [&](IPointerDownHandler* h) { h->OnPointerDown(data_); });
    // Looked up apart from the press target: for a button in a list, the button takes the press
    // and the list takes the drag.
    GameObject* drag = FindHandler<IDragHandler>(hit);
    data_.pointerDrag = drag;
    Send<IDragHandler>(drag, [&](IDragHandler* h) { h->OnInitializePotentialDrag(data_); });
}

void EventSystem::Move(Vec2 pos) {
    data_.delta = pos - data_.position;
    data_.position = pos;
    GameObject* drag = data_.pointerDrag.Get();
    if (!drag) return;
    if (!data_.dragging) {
        // Measured from where the press began, so slow movement adds up: ten steps of 1 pixel
        // count as 10.
        if (Vec2::Distance(pos, data_.pressPosition) < DesignToPixels(dragThreshold)) return;
        data_.dragging = true;
        Send<IDragHandler>(drag, [&](IDragHandler* h) { h->OnBeginDrag(data_); });
        // The drag takes over: a press on something else (a button in a list) is released unclicked.
        if (GameObject* press = data_.pointerPress.Get(); press && press != drag) {
            Send<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(data_); });
            data_.pointerPress.Reset();
        }
        // Needed even when one object takes both press and drag: it keeps pointerPress and gets
        // its OnPointerUp at the release, but no click.
        data_.eligibleForClick = false;
    }
    // Fetched again because the calls above may have destroyed the drag target.
    if (GameObject* d = data_.pointerDrag.Get())
        Send<IDragHandler>(d, [&](IDragHandler* h) { h->OnDrag(data_); });
}

void EventSystem::Release(Vec2 pos) {
    pressed_ = false;
    data_.position = pos;
    GameObject* press = data_.pointerPress.Get();
    // The up call precedes the click, so a Button has already dropped held_ when onClick is
    // raised.
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(data_); });
    if (press && data_.eligibleForClick) {
        GameObject* hit = RaycastTop(pos);
        data_.pointerCurrentRaycast = hit;
        // Compares handlers, not hit objects, so pressing a button's label and releasing on its
        // background still clicks.
        if (FindHandler<IPointerClickHandler>(hit) == press) {
            const double now = Time::unscaledTime();
            // Clicks at 1.0 and 1.2 s count 1 and 2; another at 1.6 s comes 0.4 s later and starts
            // again at 1.
            data_.clickCount = now - data_.clickTime < 0.3 ? data_.clickCount + 1 : 1;
            data_.clickTime = now;
            Send<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(data_); });
        }
    }
    if (data_.dragging) {
        if (GameObject* d = data_.pointerDrag.Get())
            Send<IDragHandler>(d, [&](IDragHandler* h) { h->OnEndDrag(data_); });
    }
    data_.dragging = false;
    data_.pointerPress.Reset();
    data_.pointerDrag.Reset();
}

}  // namespace engine
