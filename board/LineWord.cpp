#include "board/LineWord.h"

#include "core/BoardLayout.h"
#include "board/Cell.h"
#include "board/SceneTemplateHolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace board {

namespace {
// Splits by code point, not by byte: "É" is two bytes in UTF-8 but gives one entry. Next moves `i`
// past the character, and the slice from `start` to `i` is the letter.
std::vector<std::string> Letters(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        const size_t start = i;
        uint32_t cp = 0;
        engine::utf8::Next(s, i, &cp);
        out.push_back(s.substr(start, i - start));
    }
    return out;
}
}  // namespace

void LineWord::SetLineWidth() {
    const int n = static_cast<int>(engine::utf8::Count(answer));
    lineWidth = core::BoardLayout::LineWidth(n, cellSize);
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) rt->SetSizeDelta({lineWidth, cellSize});
}

Cell* LineWord::Wired(Cell* cell) const {
    cell->preview = preview;
    cell->flyLayer = flyLayer;
    return cell;
}

Cell* LineWord::MakeCell() {
    const std::string name = SceneTemplateHolder::kCellTemplate;
    if (engine::GameObject* go = engine::Templates::Instantiate(name, transform())) {
        if (auto* cell = go->GetComponent<Cell>()) return Wired(cell);
        engine::Log::Error(engine::Cat("LineWord: template '", name, "' has no Cell"));
        engine::Destroy(go);
    }
    // Without the look the board still plays: a bare cell keeps the line's state right.
    engine::GameObject* go = engine::CreateObject<engine::RectTransform>("Cell", transform());
    return Wired(go->AddComponent<Cell>());
}

void LineWord::Build(bool rtl) {
    RTL = rtl;
    for (Cell* c : cells) engine::Destroy(c->gameObject());
    cells.clear();
    const std::vector<std::string> letters = Letters(answer);
    numLetters = static_cast<int>(letters.size());
    if (numLetters == 0) return;
    cells.reserve(letters.size());
    for (int i = 0; i < numLetters; ++i) {
        Cell* cell = MakeCell();
        cell->letter = letters[i];
        // The letter has scale 1 in a cell of 80 units; a cell of 40 gives 0.5.
        if (auto* lt = cell->letterText.Get()) lt->SetLocalScale(cellSize / 80.0f);
        auto* rt = dynamic_cast<engine::RectTransform*>(cell->transform());
        if (rt) {
            // Anchored to the line's lower left corner with a centred pivot, so the position below
            // is the cell's centre measured from that corner.
            rt->SetAnchors({0, 0}, {0, 0});
            rt->SetPivot({0.5f, 0.5f});
        }
        cell->SetSize(cellSize);
        cell->transform()->SetLocalScale(1.0f);
        // The first centre lies half a cell in, and each further one a cell plus the gap later.
        // With a cell of 80 and a gap of 0.1, the centres would be at 40, 128 and 216.
        const float x = cellSize / 2 + i * (1 + core::BoardLayout::kCellGap) * cellSize;
        if (rt)
            rt->SetAnchoredPosition({x, cellSize / 2});
        else
            cell->transform()->SetLocalPosition({x, cellSize / 2, 0});
        cells.push_back(cell);
    }
}

// A mask shorter than the row counts as hidden for the rest: "01" on three cells shows only the
// second and leaves the line not found. Extra characters are ignored, and a cell already shown is
// not hidden again.
void LineWord::SetProgress(const std::string& progress) {
    isShown = true;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i < progress.size() && progress[i] == '1') {
            cells[i]->isShown = true;
            cells[i]->ShowText();
        } else {
            isShown = false;
        }
    }
}

void LineWord::ShowAnswer() {
    isShown = true;
    // The flags are set before any animation, so ShownMask already reports the full word while the
    // letters are still flying in.
    for (Cell* c : cells) c->isShown = true;
    if (!gameObject()->activeInHierarchy()) {
        // No frames run for an inactive line: show the letters without the flight.
        for (Cell* c : cells) c->ShowText();
        return;
    }
    StartCoroutine(IEShowAnswer());
}

engine::Routine LineWord::IEShowAnswer() {
    const int n = static_cast<int>(cells.size());
    for (int k = 0; k < n; ++k) {
        // With three cells the order is 0, 1, 2, or 2, 1, 0 in RTL mode.
        Cell* cell = cells[RTL ? n - 1 - k : k];
        cell->isShown = true;
        cell->Animate();
        co_await engine::WaitForSeconds(kRevealStepSeconds);
    }
}

void LineWord::ShowHint() {
    const int n = static_cast<int>(cells.size());
    for (int k = 0; k < n; ++k) {
        Cell* cell = cells[RTL ? n - 1 - k : k];
        if (cell->isShown) continue;
        // The check that follows counts on this call to mark the cell as shown.
        cell->ShowHint();
        // Found once nothing is hidden: a restored board may have holes before the scan's end.
        bool allShown = true;
        for (Cell* c : cells) allShown = allShown && c->isShown;
        if (allShown) isShown = true;
        return;
    }
}

// Uses the same cell order as SetProgress, so the result can be read back there: shown, hidden,
// shown gives "101".
std::string LineWord::ShownMask() const {
    std::string mask;
    mask.reserve(cells.size());
    for (const Cell* c : cells) mask += c->isShown ? '1' : '0';
    return mask;
}

}  // namespace board
