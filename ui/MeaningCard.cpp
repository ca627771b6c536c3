/*
 * Fills, sizes and fades the card that explains a word. Show writes the texts, activates the
 * children and lets FitToSenses adapt the height a frame later; Hide starts the fade and
 * deactivates the children when it is over. The shown word doubles as the open state, and a ticket
 * tells a delayed hide whether it is still the latest request.
 */
#include "ui/MeaningCard.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/Timer.h"

namespace ui {
using namespace engine;

void MeaningCard::Awake() {
    if (!anim) anim = GetComponent<Animator>();
    SetChildrenActive(false);
}

void MeaningCard::SetChildrenActive(bool active) {
    for (Transform* child : transform()->children()) child->gameObject()->SetActive(active);
}

std::string MeaningCard::SensesText(const core::WordMeaning& meaning) {
    std::string text;
    for (const core::WordSense& sense : meaning.senses) {
        if (!text.empty()) text += "\n";
        text += sense.partOfSpeech + ": " + sense.gloss;
    }
    return text;
}

void MeaningCard::Show(const std::string& word, const std::optional<core::WordMeaning>& meaning) {
    shownWord_ = text::AsciiUpper(word);
    ++hideTicket_;  // a hide still fading out must not close the card shown now
    if (Text* t = wordText.Get()) t->text = shownWord_;
    if (Text* t = baseText.Get()) {
        t->text =
            meaning && !meaning->baseForm.empty() ? "a form of " + text::AsciiUpper(meaning->baseForm) : "";
    }
    if (Text* t = sensesText.Get()) t->text = meaning ? SensesText(*meaning) : kNoMeaning;
    SetChildrenActive(true);
    if (Animator* a = anim.Get()) a->SetBool("show", true);
    // The text measures itself once it is laid out, on the next frame.
    presentation::Timer::Schedule(this, 0, [this] { FitToSenses(); });
}

void MeaningCard::FitToSenses() {
    Text* senses = sensesText.Get();
    RectTransform* card = cardRect.Get();
    if (!senses || !card) return;
    auto* box = static_cast<RectTransform*>(senses->transform());
    const float textHeight = senses->preferredHeight();
    // With the default sizes, a text 100 high needs 146 + 100 + 84 = 330 and gets the minimum 380;
    // one 200 high gets 430.
    const float height = std::max(minHeight, sensesTop + textHeight + footRoom);
    card->SetSizeDelta({card->sizeDelta().x, height});
    const float boxHeight = height - sensesTop - footRoom;
    box->SetSizeDelta({box->sizeDelta().x, boxHeight});
    // Placed by its middle so that its top stays put: a card of 380 has a box of 150 centred at
    // -221, a card of 430 a box of 200 at -246.
    box->SetAnchoredPosition({box->anchoredPosition().x, -(sensesTop + boxHeight / 2)});
    if (RectTransform* hint = hintRect.Get())
        hint->SetAnchoredPosition({hint->anchoredPosition().x, -(height - hintFromFoot)});
}

void MeaningCard::Hide() {
    // A second call during the fade stops here, so the running timer keeps its ticket.
    if (shownWord_.empty()) return;
    shownWord_.clear();
    if (Animator* a = anim.Get()) a->SetBool("show", false);
    const int ticket = ++hideTicket_;
    presentation::Timer::Schedule(this, kHideSeconds, [this, ticket] {
        if (ticket == hideTicket_) SetChildrenActive(false);
    });
}

}  // namespace ui
