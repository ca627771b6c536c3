#pragma once
#include <string>
#include <vector>

#include "core/WheelMath.h"
#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class LineRenderer;
}

namespace board {

class PanObject;
class WordRegion;
class TextPreview;

// Follows the finger over the wheel: selects the slots it passes (stepping back onto the
// second-to-last one removes the last), draws a smoothed line through them and, on release, hands
// the spelled word to the board. Typing plays too: a letter takes the nearest free slot showing it,
// Backspace drops the last one, Return hands the word to the board, Space shuffles. One per game scene.
class DrawLine : public engine::Component {
public:
    static constexpr float RADIUS = core::SwipeSelection::kHitRadius;  // world units around a slot
    static constexpr const char* kSortingLayer = "MyLineRenderer";
    static constexpr int kSmoothness = 8;

    std::vector<engine::Vec3> letterPositions;  // the wheel's slots, set by the wheel
    // World radius of a letter's drawn disc, set by the wheel with the slots: the whole disc takes the finger.
    float letterRadius = RADIUS;
    std::vector<int> currentIndexes;            // selected slots in selection order
    std::vector<engine::Vec3> points;           // the line's control points
    std::vector<engine::Vec3> positions;        // the smoothed line
    // Set by the scene's wrapper; the line renderer defaults to the one on this object.
    engine::Ref<TextPreview> textPreview;
    // The wheel whose slots it selects and the board that judges the words; set by the scene builder.
    engine::Ref<PanObject> pan;
    engine::Ref<WordRegion> board;
    engine::Ref<engine::LineRenderer> lineRenderer;
    // Optional soft halo drawn under the line with the same positions.
    engine::Ref<engine::LineRenderer> glowRenderer;
    engine::Vec3 mousePoint;
    bool isDragging = false;
    // Handed on by the scene wrapper; unset means the logging stand-ins.
    core::GameServices* services = nullptr;

    // Raised on every release that judged a word (the board's CheckAnswer has been called).
    engine::Event<const std::string&> onWordReleased;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The slot nearest to the point; on equal distances the lowest index wins; -1 without slots.
    static int GetNearestPosition(engine::Vec3 point, const std::vector<engine::Vec3>& letters);
    void BuildPoints();

    // Keyboard play, also for tests. A letter the wheel has no free slot for is ignored (false).
    bool TypeLetter(char32_t letter);
    void RemoveLastTyped();
    // Judges the typed word like a released swipe; nothing when no letter is typed.
    void SubmitTyped();
    bool typing() const { return typing_; }

private:
    core::GameServices& Services() const { return services ? *services : core::GameServices::Unwired(); }
    void Press();
    void Hold();
    // Selects, in order, every letter the pointer's path of this frame crossed since the last sample.
    void FollowSamples(const engine::Camera& cam);
    void Release();
    // Ends the swipe without judging it.
    void Cancel();
    void Judge(const std::string& text);
    void ReadKeys();
    void CancelTyping();
    void ShowTypedLine();
    void SelectionChanged();
    void ShowLine(const std::vector<engine::Vec3>& line);
    TextPreview* Preview() const;

    core::SwipeSelection selection_;
    bool typing_ = false;  // letters typed and not yet submitted
    bool warnedNoCamera_ = false;
    bool pressed_ = false;  // the press of the current touch was seen by the wheel
    bool hasSample_ = false;  // lastSample_ holds where the pointer was last seen during this touch
    engine::Vec3 lastSample_;
};

}  // namespace board
