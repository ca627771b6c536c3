#include "board/TextPreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "net/ConfigManager.h"
#include "tween/Tween.h"

namespace board {

namespace {
// The plate reaches this far beyond the text, its rounded ends included.
constexpr float kPlatePadding = 150;
constexpr float kFadeSeconds = 0.4f;

// Each value is an index into sprites, so the order here and in that array must stay the same.
enum Picture { kDefault = 0, kAnswer = 1, kWrong = 2, kExist = 3, kValid = 4 };
}  // namespace

void TextPreview::SetIndexes(const std::vector<int>& indexes) {
    const bool rightToLeft = net::ConfigManager::Config(config).isWordRightToLeft;
    std::string out;
    const int n = static_cast<int>(indexes.size());
    for (int k = 0; k < n; ++k) {
        const int slot = indexes[rightToLeft ? n - 1 - k : k];
        if (slot < 0 || slot >= static_cast<int>(word.size())) {
            engine::Log::Error(engine::Cat("TextPreview: slot ", slot, " outside the wheel of ", word.size()));
            continue;
        }
        out += engine::utf8::Encode(word[slot]);
    }
    SetText(out);
    engine::Text* t = text.Get();
    if (!t) return;
    const float width = t->preferredWidth() + kPlatePadding;
    if (auto* bg = backgroundRT.Get()) bg->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
    if (auto* img = BackImage.Get()) {
        if (auto* rt = dynamic_cast<engine::RectTransform*>(img->transform()); rt && rt != backgroundRT.Get())
            rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
    }
}

void TextPreview::SetActive(bool isActive) {
    // An empty text keeps the plate hidden even when true is passed, so set the text first.
    if (auto* c = content.Get()) c->gameObject()->SetActive(isActive && !GetText().empty());
}

void TextPreview::ClearText() { SetText(""); }

void TextPreview::SetText(const std::string& textStr) {
    if (auto* t = text.Get()) t->text = textStr;
}

std::string TextPreview::GetText() const {
    const engine::Text* t = text.Get();
    return t ? t->text : std::string();
}

void TextPreview::ShowPicture(int index) {
    engine::Image* img = BackImage.Get();
    if (!img) return;
    img->sprite = sprites[index];
}

void TextPreview::SetAnswerColor() { ShowPicture(kAnswer); }
void TextPreview::SetValidColor() { ShowPicture(kValid); }
void TextPreview::SetWrongColor() { ShowPicture(kWrong); }
void TextPreview::SetDefaultColor() { ShowPicture(kDefault); }
void TextPreview::SetExistColor() { ShowPicture(kExist); }

void TextPreview::FadeOut() {
    // The tween is keyed to this component, the key FadeIn kills; a fade left running would go on
    // overwriting the restored alpha.
    tween::ValueTo(this, 1.0f, 0.0f, kFadeSeconds, [this](float a) {
        if (auto* c = content.Get()) c->SetAlpha(a);
    });
}

void TextPreview::FadeIn() {
    tween::Kill(this);
    tween::Kill(gameObject());
    SetDefaultColor();
    if (auto* c = content.Get()) {
        tween::Kill(c->gameObject());
        c->SetAlpha(1);
    }
}

float TextPreview::Opacity() const {
    const engine::CanvasGroup* c = content.Get();
    return c ? c->alpha : 0.0f;
}

bool TextPreview::IsShown() const {
    const engine::CanvasGroup* c = content.Get();
    return c && c->gameObject()->activeInHierarchy() && c->alpha > 0;
}

}  // namespace board
