#pragma once
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "core/LevelData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "net/GameConfig.h"

namespace engine {
class RectTransform;
class Transform;
}

namespace board {

class Compliment;
class LineWord;
class TextPreview;

// The crossword board: one line per answer in one to three columns. Judges swiped words, reveals
// hints, keeps the furthest level's board in the stored settings and reports completion.
// Attach it to an object with a RectTransform of the board area's size.
class WordRegion : public engine::Component {
  public:
    // The local game configuration; set by the builder, the built-in defaults without one.
    const net::GameConfig* config = nullptr;
    enum class Verdict { Empty, NewAnswer, AlreadyFound, Bonus, Wrong };
    struct Judgement {
        Verdict verdict = Verdict::Empty;
        int line = -1;  // the matching line for NewAnswer / AlreadyFound
    };

    // Set by the scene wrapper: the swiped word's preview, and the layer found letters fly in
    // (handed to every line and cell the board makes).
    engine::Ref<TextPreview> textPreview;
    engine::Ref<engine::Transform> flyLayer;
    engine::Ref<Compliment> compliment;

    std::vector<LineWord*> lines;  // our children, in the order of the level's answers
    std::vector<std::string> validWords;
    core::GameLevel gameLevel;
    int numWords = 0;
    int numCol = 1;
    int numRow = 0;
    float cellSize = 0;
    float startFirstColX = 0;
    bool hasLongLine = false;
    engine::Ref<engine::RectTransform> rt;
    // Handed on by the scene wrapper; unset means the logging stand-ins.
    core::GameServices* services = nullptr;

    // Raised when the last hidden line is shown (after the stored board is deleted); the game
    // scene controller's OnComplete listens here.
    engine::Event<> onComplete;

    void Awake() override;
    // Listens for the hint video's reward (it pays only the FreeHint position).
    void Start() override;
    void OnDestroy() override;

    // Builds the board for a level and restores the stored board when it fits. Loading again
    // replaces the lines.
    void Load(const core::GameLevel& level);
    // Judges a swiped word (upper-case UTF-8); the empty text does nothing.
    void CheckAnswer(const std::string& checkWord);
    // The decision alone, without effects.
    Judgement Judge(const std::string& checkWord) const;
    void HintClick();
    // The free-hint video was watched: reveal a letter (no coins are needed).
    void HintHandler();

    void CheckGameComplete();
    void SaveLevelProgress();
    std::vector<std::string> GetLevelProgress() const;
    void ClearLevelProgress();
    // One piece per answer, each as long as its answer (in letters).
    static bool CheckLevelProgress(const std::vector<std::string>& levelProgress,
                                   const std::vector<std::string>& wordList);
    void SetLinesPosition();

    const std::vector<LineWord*>& Lines() const { return lines; }
    bool IsComplete() const;

  private:
    core::GameServices& Services() const { return services ? *services : core::GameServices::Unwired(); }
    TextPreview* Preview() const;
    LineWord* MakeLine();
    LineWord* Wired(LineWord* line) const;
    // Reveals one letter of the first line not shown; false when every line is shown.
    bool RevealHint();
    // The board is kept for a restart: the furthest chapter level's, or the daily puzzle's, each
    // under keys of its own.
    struct BoardKeys {
        std::string_view progress, answers;
    };
    bool KeepsBoard() const;
    BoardKeys Keys() const;
};

}  // namespace board
