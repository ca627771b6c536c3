/*
 * Sizes the pager's content to one screen width per child, then initialises the pager and opens it
 * at the furthest world; the layout is repeated on each update.
 */
#include "progress/ChapterManager.h"

#include "core/Progression.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "progress/ScrollRect.h"

namespace progress {
using namespace engine;

void ChapterManager::Start() {
    BaseManager::Start();
    Layout();
    if (ScrollRect* pager = snapScroll.Get()) {
        pager->OnInit();
        pager->SetPage(core::Progression::Furthest().world);
    }
}

void ChapterManager::Update() { Layout(); }

void ChapterManager::Layout() {
    RectTransform* screen = mainUI.Get();
    RectTransform* content = scrollContent.Get();
    if (!screen || !content) return;
    const float width = screen->rect().width;
    const Vec2 size = content->sizeDelta();
    // Three children on a screen 800 wide give a content width of 2400; the height is kept.
    content->SetSizeDelta({width * float(content->childCount()), size.y});
    if (HorizontalLayoutGroup* layout = contentLayoutGroup.Get()) layout->spacing = width;
}

}  // namespace progress
