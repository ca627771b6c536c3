/*
 * Moves a content rect inside a view in answer to drags, the wheel and keys. Drags place the
 * content directly, from the positions saved in OnBeginDrag; wheel and key input goes through
 * ScrollBy, which with inertia only stores a remaining distance in glide_. LateUpdate then spends
 * glide_, applies velocity_ or the elastic pull, samples the speed of a drag in progress, and
 * raises onValueChanged when the bounds or position differ from the last report. GetBounds
 * measures view and content in the view's local space, and the limits and normalized positions
 * rest on it.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Activity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// A critically damped spring towards target (the usual game-engine SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x). From 0 at rest towards 100, with smoothTime 0.1 and dt 0.05, x is 1,
    // decay about 0.368, and the step lands near 26.3.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True once the step has passed the target from either side; it then stops there with no speed
    // left, so the spring cannot overshoot.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
float Get(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void Set(Vec2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}
}  // namespace

float ScrollRect::RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows with the stretch but stays below viewSize: 100 past the edge of a 500 view gives about
    // 49.5. The sign follows overStretch.
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

RectTransform* ScrollRect::View() const {
    return viewport ? viewport.Get() : rectTransform();
}

void ScrollRect::GetBounds(Bounds* view, Bounds* contentBounds) const {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    *view = {};
    *contentBounds = {};
    if (!v || !c) return;
    const Rect vr = v->rect();
    *view = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
    Vec2 corners[4];
    c->GetWorldCorners(corners);
    // Taking the extremes of the four corners gives an upright box even when the content is
    // rotated or scaled against the view.
    Vec2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 mx = -mn;
    for (const Vec2& w : corners) {
        const Vec2 p = v->InverseTransformPoint(w);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, placed by the content's pivot.
    Vec2 size = mx - mn, centre = (mn + mx) / 2;
    const Vec2 excess = view->size() - size;
    const Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (Get(excess, axis) <= 0) continue;
        // A content spanning 300 to 500 in a view of 0 to 500, with pivot y 1, has excess 300: its
        // centre moves from 400 to 250 and its bounds become the view's, so it needs no
        // correction.
        Set(centre, axis, Get(centre, axis) - Get(excess, axis) * (Get(pivot, axis) - 0.5f));
        Set(size, axis, Get(view->size(), axis));
    }
    *contentBounds = {centre - size / 2, centre + size / 2};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds vb, cb;
    GetBounds(&vb, &cb);
    Vec2 mn = cb.min + delta, mx = cb.max + delta;
    if (horizontal) {
        // A negative minOffset means a gap at the left, a positive maxOffset one at the right.
        // With view 0 to 500 and content 0 to 1000, a delta of 30 gives an offset of -30.
        const float minOffset = vb.min.x - mn.x, maxOffset = vb.max.x - mx.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        const float minOffset = vb.min.y - mn.y, maxOffset = vb.max.y - mx.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vec2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) c->SetAnchoredPosition(p);
}

float ScrollRect::horizontalNormalizedPosition() const {
    Bounds vb, cb;
    GetBounds(&vb, &cb);
    const float hidden = cb.size().x - vb.size().x;
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0.001f) return vb.min.x > cb.min.x ? 1.0f : 0.0f;
    return (vb.min.x - cb.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
    Bounds vb, cb;
    GetBounds(&vb, &cb);
    const float hidden = cb.size().y - vb.size().y;
    if (hidden <= 0.001f) return vb.min.y > cb.min.y ? 1.0f : 0.0f;
    return (vb.min.y - cb.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
    SetNormalizedOnAxis(v.x, 0);
    SetNormalizedOnAxis(v.y, 1);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    Bounds vb, cb;
    GetBounds(&vb, &cb);
    const float hidden = Get(cb.size(), axis) - Get(vb.size(), axis);
    // The inverse of the normalized getters: 0.5 with 500 hidden puts the content's min edge 250
    // before the view's. The content is then shifted by the distance from where that edge stands
    // now.
    const float wantMin = Get(vb.min, axis) - value * hidden;
    Vec3 p = c->localPosition();
    const float next = (axis == 0 ? p.x : p.y) + wantMin - Get(cb.min, axis);
    float& cur = axis == 0 ? p.x : p.y;
    if (std::fabs(cur - next) > 0.01f) {
        cur = next;
        c->SetLocalPosition(p);
        Set(velocity_, axis, 0);
        Set(glide_, axis, 0);
    }
}

bool ScrollRect::LocalCursor(const PointerEventData& e, Vec2* local) const {
    RectTransform* v = View();
    return v && v->ScreenPointToLocal(e.position, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    StopMovement();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    // Measured in the view's space rather than the content's, so moving the content does not
    // disturb the drag distance.
    if (!content || !LocalCursor(e, &pointerStart_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    Vec2 cursor;
    if (!dragging_ || !content || !LocalCursor(e, &cursor)) return;
    Vec2 position = contentStart_ + (cursor - pointerStart_);
    // The correction that would bring the content's edge back to the view's. Clamped applies it
    // whole; Elastic then gives part of it back, so a pull 100 too far in a 500 view leaves a gap
    // of about 49.5.
    const Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds vb, cb;
        GetBounds(&vb, &cb);
        if (offset.x != 0) position.x -= RubberDelta(offset.x, vb.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, vb.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // velocity_ is kept, so LateUpdate carries on with the throw.
    dragging_ = false;
}

void ScrollRect::OnEnable() {
    UIBehaviour::OnEnable();
    live_.emplace_back(this);
}

void ScrollRect::OnDisable() {
    std::erase_if(live_, [this](const Ref<ScrollRect>& r) { return !r || r.Get() == this; });
}

std::vector<ScrollRect*> ScrollRect::Live() {
    std::vector<ScrollRect*> out;
    for (const Ref<ScrollRect>& r : live_)
        if (ScrollRect* s = r.Get(); s && s->isActiveAndEnabled()) out.push_back(s);
    return out;
}

// How far the content can move each way before its edge meets the view's: view 0 to 500 and
// content -200 to 800 give plus 200 and minus 300.
void ScrollRect::Room(int axis, float* plus, float* minus) const {
    Bounds vb, cb;
    GetBounds(&vb, &cb);
    *plus = std::max(0.0f, Get(vb.min, axis) - Get(cb.min, axis));
    *minus = std::max(0.0f, Get(cb.max, axis) - Get(vb.max, axis));
}

void ScrollRect::ScrollBy(Vec2 distance) {
    RectTransform* c = content.Get();
    if (!c || dragging_) return;
    // A coast at speed v still has v / -ln(rate) to go.
    const float perSpeed = -std::log(std::clamp(decelerationRate, 1e-4f, 0.9999f));
    Vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical) || Get(distance, axis) == 0) continue;
        float plus = 0, minus = 0;
        Room(axis, &plus, &minus);
        float want = Get(distance, axis);
        // The speed is cleared below, so it is first turned into the distance it would still
        // cover. Input in the same direction adds up (60 left plus 100 makes 160); a reversed one
        // starts afresh.
        const float underWay = Get(glide_, axis) + (inertia ? Get(velocity_, axis) / perSpeed : 0);
        if ((underWay > 0) == (want > 0)) want += underWay;  // a second notch adds to the first
        want = std::clamp(want, -minus, plus);
        Set(velocity_, axis, 0);
        if (inertia) {
            Set(glide_, axis, want);
        } else {
            Set(position, axis, Get(position, axis) + want);
            Set(glide_, axis, 0);
        }
    }
    if (!inertia) SetContentAnchoredPosition(position);
    Activity::KeepAwake();
}

void ScrollRect::OnScroll(PointerEventData&, float notches) {
    if (!wheelScrolls) return;
    // The wheel turned away from the user shows what lies above (or to the left).
    if (vertical) ScrollBy({0, -notches * scrollSensitivity});
    else if (horizontal) ScrollBy({notches * scrollSensitivity, 0});
}

void ScrollRect::OnScrollKey(KeyCode key) {
    if (!wheelScrolls) return;
    const int axis = vertical ? 1 : 0;
    if (!vertical && !horizontal) return;
    RectTransform* v = View();
    // A page is nine tenths of the view, so some of the old content stays in sight.
    const float page = v ? 0.9f * (axis == 1 ? v->rect().height : v->rect().width) : scrollSensitivity;
    float plus = 0, minus = 0;
    Room(axis, &plus, &minus);
    // Vertical lists read downwards: the content moves up (+) to show what lies below.
    const float forward = axis == 1 ? 1.0f : -1.0f;
    float d = 0;
    switch (key) {
        case KeyCode::Down: d = forward * scrollSensitivity; break;
        case KeyCode::Up: d = -forward * scrollSensitivity; break;
        case KeyCode::PageDown: d = forward * page; break;
        case KeyCode::PageUp: d = -forward * page; break;
        // Vertically, plus is what is hidden below and minus what is hidden above; horizontally,
        // minus is what is hidden to the right.
        case KeyCode::End: d = axis == 1 ? plus : -minus; break;
        case KeyCode::Home: d = axis == 1 ? -minus : plus; break;
        default: return;
    }
    if (d == 0) return;
    // Home and End go all the way, whatever is already coasting.
    if (key == KeyCode::Home || key == KeyCode::End) velocity_ = {};
    Vec2 distance{};
    Set(distance, axis, d);
    ScrollBy(distance);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    // Bounds need the content's current size: lay it out now rather than at the next draw.
    LayoutRebuilder::ForceRebuild(c);
    const float dt = Time::unscaledDeltaTime();
    if (!dragging_ && dt > 0 && glide_ != Vec2{}) {
        // The share of the glide left after dt, whatever the frame rate: a rate of 0.135 over 1/60
        // s keeps about 0.967, so 100 to go moves 3.3. Less than half a unit goes in one step,
        // which lets the glide end.
        const float keep = std::pow(std::clamp(decelerationRate, 1e-4f, 0.9999f), dt);
        Vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            const float left = Get(glide_, axis);
            const float step = std::fabs(left) < 0.5f ? left : left * (1 - keep);
            Set(position, axis, Get(position, axis) + step);
            Set(glide_, axis, left - step);
        }
        SetContentAnchoredPosition(position);
    }
    const Vec2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Out of bounds, the spring takes over this axis and inherits its speed, so a throw
            // runs on past the edge before coming back.
            if (movementType == MovementType::Elastic && Get(offset, axis) != 0) {
                float speed = Get(velocity_, axis);
                const float now = Get(position, axis);
                Set(position, axis, SmoothDamp(now, now + Get(offset, axis), speed, elasticity, dt));
                // Speeds below 1 unit a second count as rest, so the movement comes to an end.
                if (std::fabs(speed) < 1) speed = 0;
                Set(velocity_, axis, speed);
            } else if (inertia) {
                float speed = Get(velocity_, axis) * std::pow(decelerationRate, dt);
                if (std::fabs(speed) < 1) speed = 0;
                Set(velocity_, axis, speed);
                Set(position, axis, Get(position, axis) + speed * dt);
            } else {
                Set(velocity_, axis, 0);
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // prevPosition_ still holds the last reported position, so this must come before the
        // update below. The blend gives a new sample a sixth of the weight at 60 frames a second;
        // holding still lets the speed fade, so a release after a pause does not throw.
        const Vec2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vec2::Lerp(velocity_, fresh, std::min(1.0f, dt * 10));
    }
    Bounds vb, cb;
    GetBounds(&vb, &cb);
    if (!(vb == prevView_) || !(cb == prevContent_) || c->anchoredPosition() != prevPosition_) {
        // Stored before the listeners run, so a move made by one of them is noticed in the next
        // frame.
        prevView_ = vb;
        prevContent_ = cb;
        prevPosition_ = c->anchoredPosition();
        onValueChanged.Raise(normalizedPosition());
    }
    // Inertia and the elastic return move the content without input.
    if (dragging_ || velocity_ != Vec2{} || glide_ != Vec2{} || offset != Vec2{}) Activity::KeepAwake();
}

}  // namespace engine
