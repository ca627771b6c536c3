#include "presentation/OrientationSwitch.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "presentation/CCamera.h"

namespace presentation {
using namespace engine;

namespace {
OrientationSwitch::Placement Current(const RectTransform& rt) {
    return {rt.anchoredPosition(), rt.sizeDelta(), rt.localScale()};
}

void Place(RectTransform& rt, const OrientationSwitch::Placement& p) {
    rt.SetSizeDelta(p.size);
    rt.SetAnchoredPosition(p.position);
    rt.SetLocalScale(p.scale);
}
}  // namespace

void OrientationSwitch::Add(RectTransform* rt, const Placement& wide) {
    if (!rt) return;
    for (Entry& e : entries_) {
        if (e.node.Get() == rt) {
            e.wide = wide;
            return;
        }
    }
    // The portrait placement is read from the node at this moment, so register nodes while they
    // still stand in their portrait layout.
    entries_.push_back({Ref<RectTransform>(rt), Current(*rt), wide});
}

void OrientationSwitch::AddShift(RectTransform* rt, Vec2 offset) {
    if (!rt) return;
    Placement wide = Current(*rt);
    wide.position = wide.position + offset;
    Add(rt, wide);
}

void OrientationSwitch::Start() {
    Apply(IsWide(Screen::width(), Screen::height()));
}

void OrientationSwitch::Update() {
    const bool wide = IsWide(Screen::width(), Screen::height());
    // applied_ forces the first pass even when the window is portrait and wide_ already matches.
    if (!applied_ || wide != wide_) Apply(wide);
}

void OrientationSwitch::Apply(bool wide) {
    wide_ = wide;
    applied_ = true;
    for (Entry& e : entries_) {
        if (RectTransform* rt = e.node.Get()) Place(*rt, wide ? e.wide : e.portrait);
    }
    // Raised last, so listeners find wide() updated and the nodes already moved.
    onChanged.Raise(wide);
}

}  // namespace presentation

namespace presentation {

void DialogFit::LateUpdate() {
    const RectTransform* c = card.Get();
    if (!c) return;
    float fit = 1;
    const UICamera* cam = UICamera::Current();
    if (cam && cam->wide) {
        const float tall = c->sizeDelta().y + 2 * margin;
        if (tall > cam->virtualHeight && tall > 0) fit = cam->virtualHeight / tall;
    }
    const float scale = Canvas::kWorldScale * fit;
    if (transform()->localScale().x != scale) transform()->SetLocalScale(scale);
}

}  // namespace presentation

namespace presentation {

void WideCover::LateUpdate() {
    const UICamera* cam = UICamera::Current();
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!cam || !cam->wide || !rt || !(artAspect > 0)) return;
    const float w = std::max(cam->virtualWidth, cam->virtualHeight * artAspect) + 2 * margin;
    const float h = w / artAspect;
    const float bottom = OrientationSwitch::kWideHeight / 2 + cam->virtualHeight / 2 + margin;
    const Vec2 size{w, h}, position{OrientationSwitch::kWideWidth / 2, -(bottom - h / 2)};
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    if (rt->anchoredPosition() != position) rt->SetAnchoredPosition(position);
}

}  // namespace presentation
