/*
 * Fills a rect with one chip per found bonus word. Opening the dialog leads through Refresh to
 * Show, which drops the old chips, places new ones row by row until the height runs out, and then
 * sets the empty and "more" texts. The words come from the services, found through the dialog's
 * panel unless they were set directly.
 */
#include "board/BonusWordList.h"

#include <algorithm>

#include "board/ExtraWord.h"
#include "core/GameServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/BasePanel.h"
#include "ui/PanelManager.h"

namespace board {
using namespace engine;

namespace {
// Quicksand Bold's capitals average about 0.7 em; a chip leaves room for the word and its padding.
float ChipWidth(const std::string& word, float fontSize) {
    // At font size 24 a five-letter word gets 0.7 * 24 * 5 + 36 = 120.
    return 0.7f * fontSize * float(word.size()) + 36;
}
}  // namespace

core::GameServices& BonusWordList::Services() const {
    if (services) return *services;
    if (GameObject* root = dialogRoot.Get())
        if (auto* panel = root->GetComponent<::ui::BasePanel>())
            if (::ui::PanelManager* m = panel->manager.Get())
                if (core::GameServices* s = m->installedServices()) return *s;
    return core::GameServices::Unwired();
}

void BonusWordList::Start() {
    Refresh();
}

void BonusWordList::OnEnable() {
    // Enabled while its template is still being built: Start fills it.
    if (!chipTemplate.empty()) Refresh();
}

void BonusWordList::Refresh() {
    Show(Services().BonusWords().FoundWords());
}

int BonusWordList::Show(const std::vector<std::string>& words) {
    // Chips are held by reference, so one that is already gone is skipped here.
    for (Ref<GameObject>& chip : chips_)
        if (GameObject* go = chip.Get()) Destroy(go);
    chips_.clear();
    shown_.clear();
    auto* area = dynamic_cast<RectTransform*>(transform());
    const Vec2 size = area ? area->size() : Vec2{};
    float x = 0, y = 0;
    std::size_t placed = 0;
    for (; placed < words.size(); ++placed) {
        const std::string& word = words[placed];
        GameObject* go = Templates::Instantiate(chipTemplate, transform());
        if (!go) {
            Log::Error(Cat("BonusWordList: no chip template '", chipTemplate, "'"));
            break;
        }
        auto* text = go->GetComponentInChildren<Text>(true);
        const float width = std::min(size.x, ChipWidth(word, text ? text->fontSize : 24));
        // In a 300 wide area, chips of 120 start at 0 and 130; the third would end at 380, so it
        // moves to y = 58. The x > 0 test keeps a row's first chip from wrapping again.
        if (x > 0 && x + width > size.x) x = 0, y += kChipHeight + kGap;
        // The chip was instantiated before its fit was known, so it has to be destroyed here.
        if (y + kChipHeight > size.y) {
            Destroy(go);
            break;
        }
        if (text) text->text = word;
        if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
            rt->SetAnchors({0, 1}, {0, 1});
            rt->SetPivot({0, 1});
            rt->SetSizeDelta({width, kChipHeight});
            // Anchored to the top left corner, where up is positive, so rows going down need a
            // negative y.
            rt->SetAnchoredPosition({x, -y});
        }
        if (auto* button = go->GetComponent<Button>())
            button->onClick.Add(this, [this, word] { Services().Meanings().ShowMeaning(word); });
        x += width + kGap;
        chips_.emplace_back(go);
        shown_.push_back(word);
    }
    if (Text* t = emptyText.Get()) {
        t->text = kEmpty;
        t->gameObject()->SetActive(words.empty());
    }
    if (Text* t = moreText.Get()) {
        // Counts the words left out whichever break ended the loop, a missing template included.
        const std::size_t rest = words.size() - shown_.size();
        t->text = rest > 0 ? Cat("+", rest, " more") : "";
        t->gameObject()->SetActive(rest > 0);
    }
    return static_cast<int>(shown_.size());
}

}  // namespace board
