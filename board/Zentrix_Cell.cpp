/*
 * Shows a cell's letter, either flown in from the word preview by Animate or popped in place by
 * ShowHint. Both go through ShowText and end in OnMoveToComplete, which brings the letter home and
 * starts the pop. During a flight the letter may hang under the fly layer instead of the cell, so
 * its parent is checked before it is moved or destroyed. All steps scale relative to
 * originLetterScale.
 */
#include "board/Zentrix_Cell.h"

#include "core/Utils.h"
#include "board/Zentrix_MonoUtils.h"
#include "board/Zentrix_TextPreview.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tween/Tween.h"

namespace core {
using engine::Vec3;

engine::RectTransform* Zentrix_Cell::Rect() const {
    return dynamic_cast<engine::RectTransform*>(transform());
}

void Zentrix_Cell::OnDestroy() {
    // A letter still in the fly layer is not our child any more and would outlive the cell.
    if (auto* lt = letterText.Get(); lt && lt->parent() != transform()) engine::Destroy(lt->gameObject());
}

void Zentrix_Cell::SetSize(float cellSize) {
    if (auto* rt = Rect()) rt->SetSizeDelta({cellSize, cellSize});
    if (auto* lt = letterText.Get()) lt->SetSizeDelta({cellSize, cellSize});
}

void Zentrix_Cell::ShowText() {
    auto* lt = letterText.Get();
    if (!lt) return;
    lt->SetLocalScale(1.0f);
    originLetterScale = lt->localScale();
    lt->gameObject()->SetActive(true);
    auto* t = text.Get();
    if (!t) return;
    t->text = letter;
    auto* rt = Rect();
    // The text is scaled by cell size over reference size. A cell half the reference size gives s
    // = 0.5, and a base offset of 6 becomes 3.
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

void Zentrix_Cell::Animate() {
    auto* lt = letterText.Get();
    if (!lt) return;
    // Stops an earlier flight or pop, which would pull the letter against the new one.
    tween::Kill(lt);
    auto* preview = Zentrix_TextPreview::instance;
    const Vec3 p2 = transform()->position();
    // Without a preview the flight starts and ends at the cell itself.
    const Vec3 p0 = preview ? preview->transform()->position() : p2;
    lt->SetLocalScale(1.0f);
    originLetterScale = lt->localScale();
    const Vec3 p1 = Utils::GetMiddlePoint(p0, p2, -0.3f);
    ShowText();

    Vec3 startScale{1, 1, 1};
    if (preview && preview->textRT) startScale = preview->textRT->localScale();
    // Position and scale are set after the move to the fly layer, so they hold under the new
    // parent.
    if (engine::Transform* fly = Zentrix_MonoUtils::FlyLayer()) lt->SetParent(fly, true);
    lt->SetPosition(p0);
    lt->SetLocalScale(startScale);

    tween::MoveAlong(lt, {p0, p1, p2}, kFlightSeconds).SetLink(this).OnComplete([this] {
        OnMoveToComplete();
    });
    // Runs as long as the flight, so the letter lands at its normal scale.
    tween::ScaleTo(lt, originLetterScale, kFlightSeconds).SetLink(this);
}

void Zentrix_Cell::OnMoveToComplete() {
    auto* lt = letterText.Get();
    if (!lt) return;
    tween::Kill(lt);
    if (lt->parent() != transform()) lt->SetParent(transform(), true);
    // Snaps to the cell's centre, which also corrects the landing if the cell moved during the
    // flight.
    lt->SetLocalPosition({0, 0, 0});
    // Drawn after its neighbours, so the pop is not cut by the next cell.
    transform()->SetAsLastSibling();
    // The target is computed from the stored scale, not the current one, so repeated pops do not
    // add up.
    tween::ScaleTo(lt, originLetterScale * kPopScale, kPopSeconds).SetLink(this).OnComplete([this] {
        OnScaleUpComplete();
    });
}

void Zentrix_Cell::OnScaleUpComplete() {
    if (auto* lt = letterText.Get()) tween::ScaleTo(lt, originLetterScale, kPopSeconds).SetLink(this);
}

void Zentrix_Cell::ShowHint() {
    isShown = true;
    if (auto* lt = letterText.Get()) {
        // A flight may still be running; it is stopped here, and OnMoveToComplete below takes the
        // letter back from the fly layer.
        tween::Kill(lt);
        lt->SetLocalScale(1.0f);
        originLetterScale = lt->localScale();
    }
    ShowText();
    OnMoveToComplete();
}

}  // namespace core
