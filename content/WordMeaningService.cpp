#include "content/WordMeaningService.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "content/Layers.h"
#include "content/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StandardControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/MeaningCard.h"

namespace content {
using namespace engine;
using namespace content::ui;

namespace {
// The height is also handed to the card as its minHeight.
constexpr float kCardW = 620, kCardH = 380;

// Both anchors sit at the parent's centre, so w and h are the real size and x and y an offset from
// that centre.
RectTransform* Centred(const std::string& name, Transform* parent, float x, float y, float w, float h) {
    auto* rt = static_cast<RectTransform*>(CreateObject<RectTransform>(name, parent)->transform());
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return rt;
}
}  // namespace

const core::WordMeanings& WordMeaningService::Book() const {
    if (tried_) return book_;
    // Set before loading, so a missing or damaged file is reported once and not read again; later
    // lookups go on with the book as it stands.
    tried_ = true;
    const auto bytes = Resources::LoadBytes(kResource);
    if (!bytes) {
        Log::Error(
            Cat("Word meanings: ", kResource, " not found; every word will show as having no meaning"));
        return book_;
    }
    std::string error;
    if (!book_.Parse(*bytes, &error))
        Log::Error(Cat("Word meanings: ", kResource, " is damaged (", error, "); no meanings are shown"));
    else
        Log::Info(Cat("Word meanings: ", book_.WordCount(), " words"));
    return book_;
}

std::optional<core::WordMeaning> WordMeaningService::Meaning(std::string_view word) const {
    return Book().Find(word);
}

void WordMeaningService::ShowMeaning(const std::string& word) {
    ::ui::MeaningCard* c = card.Get();
    if (!c) {
        Log::Warning(Cat("Meaning of ", word, ": the meaning card is not built"));
        return;
    }
    // A word with no entry still reaches the card, with an empty optional in place of its meaning.
    c->Show(word, Meaning(word));
}

bool WordMeaningService::IsShowingMeaning() const {
    const ::ui::MeaningCard* c = card.Get();
    return c && c->IsShowing();
}

void WordMeaningService::HideMeaning() {
    if (::ui::MeaningCard* c = card.Get()) c->Hide();
}

void InstallWordMeanings(core::GameServices& services) {
    // The services and both callbacks below share this object, so it lives at least as long as the
    // callbacks stay registered.
    auto service = std::make_shared<WordMeaningService>();
    services.SetMeanings(service);
    using R = ScriptRunner::Result;
    ScriptRunner::RegisterCommand(
        "expect meaning", 1, 1, "expect meaning WORD", [service](const std::vector<std::string>& a) {
            // The word goes to the lookup as typed; upper case is for the failure message only.
            if (service->Meaning(a[0])) return R::Ok();
            return R::Fail(Cat(text::AsciiUpper(a[0]), " has no meaning in ", WordMeaningService::kResource));
        });
    ScriptRunner::AddDumpField([service](nlohmann::json& j) {
        const ::ui::MeaningCard* c = service->card.Get();
        // A card that is missing or hidden gives null, not the word it showed last.
        j["meaning"] = c && c->IsShowing() ? nlohmann::json(c->ShownWord()) : nlohmann::json(nullptr);
    });
}

void AddMeaningCard(Transform* ui, core::GameServices& services) {
    RectTransform* layer = Fill("MeaningCard", ui);
    auto* canvas = layer->gameObject()->AddComponent<Canvas>();
    // Lets the layer use its own sorting layer and order instead of those of the canvas it sits
    // in.
    canvas->overrideSorting = true;
    canvas->sortingLayerName = layers::kShell;
    canvas->sortingOrder = layers::kMeaningOrder;
    auto* group = layer->gameObject()->AddComponent<CanvasGroup>();
    auto* anim = layer->gameObject()->AddComponent<Animator>(StandardControllers::ToastController());
    // Fading the group fades everything on the layer together, the catcher included.
    anim->SetFadeTarget(group);

    // A press anywhere closes the card, so it never hides what it sits on for long.
    RectTransform* catcher = Fill("Catcher", layer);
    catcher->gameObject()->AddComponent<Image>()->color = Color::Hex(0x0b0826, 0.35f);
    auto* close = catcher->gameObject()->AddComponent<Button>();

    RectTransform* card = Centred("Card", layer, 0, 0, kCardW, kCardH);
    // The panel lets presses through to the catcher behind it, so a tap on the card's own
    // background closes it too.
    AddImage(card, "ui/panel.svg", {48, 48, 48, 48})->raycastTarget = false;
    Text* word = Label(card, "Word", kCardW / 2, 62, kCardW - 80, 60, "", kTitleFont, 46, theme::kCardTitle);
    Text* base =
        Label(card, "BaseForm", kCardW / 2, 108, kCardW - 80, 34, "", kLabelFont, 24, theme::kCardMuted);
    Text* senses = Label(card, "Senses", kCardW / 2, 236, kCardW - 90, 180, "", kBodyFont, 26,
                         theme::kCardBody, TextAnchor::UpperLeft);
    Text* hint = Label(card, "Hint", kCardW / 2, kCardH - 42, kCardW - 80, 30, "Tap anywhere to close", kLabelFont,
                       22, theme::kCardMuted);

    auto* meaningCard =
        layer->gameObject()->AddComponent<::ui::MeaningCard>();  // after its children: it hides them
    meaningCard->wordText = word;
    meaningCard->baseText = base;
    meaningCard->sensesText = senses;
    meaningCard->anim = anim;
    meaningCard->cardRect = card;
    meaningCard->hintRect = static_cast<RectTransform*>(hint->transform());
    meaningCard->minHeight = kCardH;
    close->onClick.Add(meaningCard, [meaningCard] { meaningCard->Hide(); });
    // If a different meanings service is installed the cast gives null, and the card is built but
    // stays unlinked.
    if (auto* service = dynamic_cast<WordMeaningService*>(&services.Meanings())) service->card = meaningCard;
}

}  // namespace content
