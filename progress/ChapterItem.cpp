#include "progress/ChapterItem.h"

#include "core/GameServices.h"
#include "core/Progression.h"
#include "core/SelectRules.h"
#include "core/Utils.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/SoundManager.h"
#include "engine/core/TextUtil.h"
#include "ui/Toast.h"
#include "ui/Utils.h"

namespace progress {
using namespace engine;

void ChapterItem::updateData(int w, int s) {
    world = w;
    subWorld = s;
    const int n =
        core::Utils::GetNumLevels((services ? *services : core::GameServices::Unwired()).Catalogue(), world, subWorld);
    const core::SelectRules::SubChapterEntry entry =
        core::SelectRules::SubChapter(world, subWorld, n, core::Progression::Furthest());
    locked_ = entry.locked;
    // A locked part still answers a press, with what opens it; its lock picture shows it is shut.
    if (Button* b = button.Get()) {
        b->interactable = true;
        b->normalColor = entry.locked ? b->disabledColor : Color::White();
    }
    if (Image* p = play.Get()) p->sprite = entry.locked ? playInactive : playActive;
    if (Text* t = processText.Get()) t->text = entry.progress;
    // A reused entry keeps its one connection; the handler reads the entry it shows now.
    if (!connected_)
        if (Button* b = button.Get()) {
            b->onClick.Add(this, [this] { OnButtonClick(); });
            connected_ = true;
        }
}

void ChapterItem::OnButtonClick() {
    if (locked_) {
        const std::string what = subWorld == 0 ? Cat("Chapter ", world + 1) : Cat("part ", subWorld + 1, " of this chapter");
        if (services) services->Toasts().ShowMessage(Cat("Locked: win the levels before ", what, " to open it"), 2.0f);
        return;
    }
    if (!services) {
        Log::Error("ChapterItem: no play state; the chosen sub-chapter is not kept");
    } else {
        services->Play().SetPlayed({world, subWorld, 0});
        if (Text* t = subWorldName.Get()) services->Play().SetSubWorldName(t->text);
    }
    ::ui::Utils::LoadScene(services ? *services : core::GameServices::Unwired(), kLevelScene, true);
    using presentation::SoundManager;
    if (services) services->Audio().PlayButton();
}

void UILoopItem::UpdateItem(int index, GameObject* view) {
    itemIndex = index;
    itemObject = view;
}

// data and item are assigned before the null checks, so a missing chapter or card also clears what
// was held before.
void UILoopItem::Data(const core::Chapter* chapter) {
    data = chapter;
    GameObject* view = itemObject.Get();
    ChapterCard* card = view ? view->GetComponent<ChapterCard>() : nullptr;
    item = card;
    if (!card || !chapter) return;
    if (Text* t = card->name.Get()) t->text = chapter->name;
    // With five entries and a chapter of three parts, entries 0 to 2 are shown and filled, while 3
    // and 4 are hidden and keep their old contents.
    for (size_t s = 0; s < card->items.size(); ++s) {
        GameObject* entry = card->items[s].Get();
        if (!entry) continue;
        if (ChapterItem* ci = entry->GetComponent<ChapterItem>()) {
            // The sub-chapter names come from the catalogue; a chapter with fewer shows them hidden.
            const bool has = s < chapter->parts.size();
            entry->SetActive(has);
            if (!has) continue;
            if (Text* name = ci->subWorldName.Get()) name->text = chapter->parts[s].name;
            ci->updateData(itemIndex, static_cast<int>(s));
        }
    }
}

}  // namespace progress
