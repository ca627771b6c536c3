#include "board/DrawLine.h"

#include "board/PanObject.h"
#include "board/WordRegion.h"
#include "board/TextPreview.h"
#include "core/SwipePath.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "tween/Path.h"

namespace board {
using engine::Input;
using engine::Vec3;

void DrawLine::Awake() {
    if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
}

void DrawLine::OnDestroy() {}

TextPreview* DrawLine::Preview() const { return textPreview.Get(); }

int DrawLine::GetNearestPosition(Vec3 point, const std::vector<Vec3>& letters) {
    return core::SwipeSelection::Nearest(point, letters);
}

void DrawLine::Update() {
    // While a dialog or the social panel is up the wheel ignores the pointer, releases included;
    // one that opens mid-swipe ends the swipe unjudged.
    const core::IDialogService& dialogs = Services().Dialogs();
    if (dialogs.IsDialogShowing() || dialogs.IsSocialShowing()) {
        if (pressed_) Cancel();
        return;
    }

    if (Input::GetMouseButtonDown()) {
        if (typing_) CancelTyping();  // the finger takes over
        Press();
    }
    if (pressed_) {
        if (Input::GetMouseButton()) Hold();
        else if (Input::GetMouseButtonUp()) {
            // The path up to the release still counts (a quick flick may go down and up in one frame).
            if (const engine::Camera* cam = engine::Camera::main()) {
                isDragging = true;  // so the letters reach the preview before the verdict
                FollowSamples(*cam);
            }
            Release();
        }
    } else if (!Input::GetMouseButton() && !Input::GetMouseButtonUp()) {
        // A finger that went down under a dialog is ignored until it lifts; keys wait for it too.
        ReadKeys();
    }

    if (isDragging) {
        if (points.size() > 1) {
            positions = tween::CatmullRom(points, kSmoothness);
            ShowLine(positions);
        } else if (!positions.empty()) {
            positions.clear();
            ShowLine(positions);
        }
    }
}

void DrawLine::Press() {
    pressed_ = true;
    hasSample_ = false;
    // The scene may have moved (screen adaptation) since the wheel was laid out.
    if (PanObject* p = pan.Get()) p->RefreshSlotPositions();
    if (TextPreview* preview = Preview()) {
        preview->ClearText();
        // The last word's plate goes; a new one shows with the first letter (a tap leaves none).
        preview->SetActive(false);
        preview->FadeIn();
    }
}

void DrawLine::Hold() {
    isDragging = true;
    TextPreview* preview = Preview();
    if (preview) preview->SetActive(true);

    const engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        if (!warnedNoCamera_) engine::Log::Error("DrawLine: no camera, the swipe cannot be followed");
        warnedNoCamera_ = true;
        return;
    }
    FollowSamples(*cam);
    mousePoint = cam->ScreenToWorldPoint(Input::mousePosition());
    // Hit tests run in the wheel's plane.
    mousePoint.z = letterPositions.empty() ? 0.0f : letterPositions.front().z;
    BuildPoints();
}

void DrawLine::FollowSamples(const engine::Camera& cam) {
    std::vector<engine::Vec2> samples = Input::pointerSamples();
    if (samples.empty()) samples.push_back(Input::mousePosition());
    const float z = letterPositions.empty() ? 0.0f : letterPositions.front().z;
    bool changed = false;
    for (engine::Vec2 screen : samples) {
        Vec3 p = cam.ScreenToWorldPoint(screen);
        p.z = z;
        // The first sample of a touch is its press point: a segment of no length.
        const Vec3 from = hasSample_ ? lastSample_ : p;
        for (int slot : core::SlotsAlongSegment(from, p, letterPositions, letterRadius))
            if (selection_.Touch(slot)) changed = true;
        lastSample_ = p;
        hasSample_ = true;
    }
    if (changed) SelectionChanged();
}

void DrawLine::Release() {
    pressed_ = false;
    isDragging = false;
    selection_.Clear();
    SelectionChanged();
    points.clear();
    positions.clear();
    ShowLine(positions);
    TextPreview* preview = Preview();
    Judge(preview ? preview->GetText() : std::string());
}

void DrawLine::Cancel() {
    pressed_ = false;
    isDragging = false;
    selection_.Clear();
    SelectionChanged();
    points.clear();
    positions.clear();
    ShowLine(positions);
    if (TextPreview* preview = Preview()) {
        preview->ClearText();
        preview->SetActive(false);
    }
}

void DrawLine::Judge(const std::string& text) {
    if (WordRegion* b = board.Get()) b->CheckAnswer(text);
    else engine::Log::Warning(engine::Cat("DrawLine: no board to judge \"", text, "\""));
    onWordReleased.Raise(text);
}

void DrawLine::ReadKeys() {
    const std::string& text = Input::inputString();
    for (char32_t c : DecodeUtf8(text))
        if (c != U' ') TypeLetter(c);  // Space arrives as a key too: it shuffles
    if (Input::GetKeyDown(engine::KeyCode::Backspace)) RemoveLastTyped();
    if (Input::GetKeyDown(engine::KeyCode::Return)) SubmitTyped();
    if (Input::GetKeyDown(engine::KeyCode::Space) && pan.Get()) {
        // The typed slots would show other letters after the shuffle.
        CancelTyping();
        pan.Get()->Shuffle();
    }
}

bool DrawLine::TypeLetter(char32_t letter) {
    PanObject* wheel = pan.Get();
    if (!wheel) return false;
    std::vector<char32_t> slotLetters;
    for (int j = 0; j < static_cast<int>(wheel->indexes.size()); ++j) {
        const std::u32string shown = DecodeUtf8(wheel->LetterAtSlot(j));
        slotLetters.push_back(shown.empty() ? U'\0' : shown.front());
    }
    if (!typing_) wheel->RefreshSlotPositions();
    const int slot = selection_.TypedSlot(slotLetters, letterPositions, ToUpperLetter(letter));
    if (slot < 0) return false;
    if (!typing_) {
        typing_ = true;
        if (TextPreview* preview = Preview()) {
            preview->ClearText();
            preview->FadeIn();
        }
    }
    selection_.Add(slot);
    SelectionChanged();
    ShowTypedLine();
    return true;
}

void DrawLine::RemoveLastTyped() {
    if (!typing_ || !selection_.RemoveLast()) return;
    SelectionChanged();
    ShowTypedLine();
    if (selection_.selected().empty()) typing_ = false;
}

void DrawLine::SubmitTyped() {
    if (!typing_) return;
    typing_ = false;
    selection_.Clear();
    SelectionChanged();
    points.clear();
    positions.clear();
    ShowLine(positions);
    TextPreview* preview = Preview();
    Judge(preview ? preview->GetText() : std::string());
}

void DrawLine::CancelTyping() {
    if (!typing_) return;
    selection_.Clear();
    SelectionChanged();
    ShowTypedLine();
    typing_ = false;
}

// Typed letters have no finger to trail to: the line runs through the chosen slots only.
void DrawLine::ShowTypedLine() {
    points.clear();
    for (int s : selection_.selected())
        if (s >= 0 && s < static_cast<int>(letterPositions.size())) points.push_back(letterPositions[s]);
    if (points.size() > 1) positions = tween::CatmullRom(points, kSmoothness);
    else positions.clear();
    ShowLine(positions);
}

void DrawLine::SelectionChanged() {
    currentIndexes = selection_.selected();
    // A release leaves the preview's text for the verdict and its fade.
    if (TextPreview* preview = Preview(); preview && (isDragging || typing_)) {
        preview->SetIndexes(currentIndexes);
        preview->SetActive(true);  // shows in the same frame as its first letter
    }
    if (PanObject* p = pan.Get()) p->ShowSelection(currentIndexes);
}

void DrawLine::BuildPoints() { selection_.Points(letterPositions, mousePoint, points); }

void DrawLine::ShowLine(const std::vector<Vec3>& line) {
    if (auto* lr = lineRenderer.Get()) lr->positions = line;
    if (auto* glow = glowRenderer.Get()) glow->positions = line;
}

}  // namespace board
