#include "board/Cell.h"

#include "core/Utils.h"
#include "board/TextPreview.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tween/Tween.h"

namespace board {
using engine::Vec3;

engine::RectTransform* Cell::Rect() const {
    return dynamic_cast<engine::RectTransform*>(transform());
}

void Cell::OnDestroy() {
    // A letter still in the fly layer is not our child any more and would outlive the cell.
    if (auto* lt = letterText.Get(); lt && lt->parent() != transform()) engine::Destroy(lt->gameObject());
}

void Cell::SetSize(float cellSize) {
    if (auto* rt = Rect()) rt->SetSizeDelta({cellSize, cellSize});
    if (auto* lt = letterText.Get()) lt->SetSizeDelta({cellSize, cellSize});
}

void Cell::ShowText() {
    auto* lt = letterText.Get();
    if (!lt) return;
    lt->SetLocalScale(1.0f);
    originLetterScale = lt->localScale();
    lt->gameObject()->SetActive(true);
    auto* t = text.Get();
    if (!t) return;
    t->text = letter;
    auto* rt = Rect();
    // The template is scaled from its 130 pixel layout: a cell of 65 gives s = 0.5, and a base
    // offset of 10 becomes 5.
    const float s = (rt ? rt->size().x : kTextReferenceSize) / kTextReferenceSize;
    engine::Transform* tt = t->transform();
    // The template's offset is the truth: scaling it again on every show would drift the letter.
    if (!textBaseTaken_) {
        textBaseY_ = tt->localPosition().y;
        textBaseTaken_ = true;
    }
    tt->SetLocalScale(Vec3{s, s, 1});
    const Vec3 p = tt->localPosition();
    tt->SetLocalPosition({p.x, textBaseY_ * s, p.z});
}

void Cell::Animate() {
    auto* lt = letterText.Get();
    if (!lt) return;
    tween::Kill(lt);
    TextPreview* preview = this->preview.Get();
    const Vec3 p2 = transform()->position();
    const Vec3 p0 = preview ? preview->transform()->position() : p2;
    lt->SetLocalScale(1.0f);
    originLetterScale = lt->localScale();
    const Vec3 p1 = core::Utils::GetMiddlePoint(p0, p2, -0.3f);
    ShowText();

    Vec3 startScale{1, 1, 1};
    if (preview && preview->textRT) startScale = preview->textRT->localScale();
    if (engine::Transform* fly = flyLayer.Get()) lt->SetParent(fly, true);
    lt->SetPosition(p0);
    lt->SetLocalScale(startScale);

    tween::MoveAlong(lt, {p0, p1, p2}, kFlightSeconds).SetLink(this).OnComplete([this] {
        OnMoveToComplete();
    });
    tween::ScaleTo(lt, originLetterScale, kFlightSeconds).SetLink(this);
}

void Cell::OnMoveToComplete() {
    auto* lt = letterText.Get();
    if (!lt) return;
    tween::Kill(lt);
    // After a flight the holder is still in the fly layer; for a hint it is usually here already.
    // The zero local position below only means the cell's own spot once this is its parent.
    if (lt->parent() != transform()) lt->SetParent(transform(), true);
    lt->SetLocalPosition({0, 0, 0});
    // Drawn after its neighbours, so the pop is not cut by the next cell.
    transform()->SetAsLastSibling();
    tween::ScaleTo(lt, originLetterScale * kPopScale, kPopSeconds).SetLink(this).OnComplete([this] {
        OnScaleUpComplete();
    });
}

void Cell::OnScaleUpComplete() {
    if (auto* lt = letterText.Get()) tween::ScaleTo(lt, originLetterScale, kPopSeconds).SetLink(this);
}

void Cell::ShowHint() {
    isShown = true;
    if (auto* lt = letterText.Get()) {
        // Stops a running tween before the scale is reset, or it would overwrite the resting scale
        // that the pop returns to.
        tween::Kill(lt);
        lt->SetLocalScale(1.0f);
        originLetterScale = lt->localScale();
    }
    ShowText();
    OnMoveToComplete();
}

}  // namespace board
