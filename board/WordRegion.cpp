#include "board/WordRegion.h"

#include <algorithm>
#include <cctype>

#include "core/BoardLayout.h"
#include "core/Const.h"
#include "core/Global.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/Progression.h"
#include "core/Utils.h"
#include "board/Cell.h"
#include "board/Compliment.h"
#include "board/LineWord.h"
#include "board/SceneTemplateHolder.h"
#include "board/TextPreview.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/TextUtil.h"
#include "engine/services/PlayerPrefs.h"
#include "core/GameSettings.h"
#include "core/Statistics.h"
#include "engine/ui/RectTransform.h"
#include "net/ConfigManager.h"
#include "presentation/SoundManager.h"

namespace board {

namespace {
// Answers and the swipe are Latin upper case; other scripts have no case and pass unchanged.
using engine::text::AsciiLower;
using engine::text::AsciiUpper;
}  // namespace

void WordRegion::Awake() {
    rt = dynamic_cast<engine::RectTransform*>(transform());
    if (!rt)
        engine::Log::Error("WordRegion: the board object has no RectTransform; lines cannot be laid out");
}

void WordRegion::Start() {
    // The callback serves several video positions, so other rewards are filtered out here.
    // HintClick starts the video, and its reward comes back through this listener.
    Services().Videos().OnVideoCallback().Add(this, [this](int pos) {
        if (pos == static_cast<int>(core::VideoRewardAdPos::FreeHint)) HintHandler();
    });
}

void WordRegion::OnDestroy() {}

TextPreview* WordRegion::Preview() const { return textPreview.Get(); }

LineWord* WordRegion::Wired(LineWord* line) const {
    line->preview = textPreview;
    line->flyLayer = flyLayer;
    return line;
}

LineWord* WordRegion::MakeLine() {
    const std::string name = SceneTemplateHolder::kLineWordTemplate;
    if (engine::GameObject* go = engine::Templates::Instantiate(name, transform())) {
        if (auto* line = go->GetComponent<LineWord>()) return Wired(line);
        engine::Log::Error(engine::Cat("WordRegion: template '", name, "' has no LineWord"));
        engine::Destroy(go);
    }
    engine::GameObject* go = engine::CreateObject<engine::RectTransform>("LineWord", transform());
    return Wired(go->AddComponent<LineWord>());
}

void WordRegion::Load(const core::GameLevel& level) {
    for (LineWord* line : lines) engine::Destroy(line->gameObject());
    lines.clear();

    gameLevel = level;
    std::vector<std::string> words = core::Utils::BuildListFromString<std::string>(level.answers, '|');
    for (std::string& w : words) w = AsciiUpper(std::move(w));
    validWords = core::Utils::BuildListFromString<std::string>(level.validWords, '|');
    numWords = static_cast<int>(words.size());
    if (numWords == 0)
        engine::Log::Warning(engine::Cat("WordRegion: level ", level.level, " has no answers"));

    const engine::Vec2 area = rt ? rt->size() : engine::Vec2{};
    const core::BoardLayout layout = core::BoardLayout::Compute(words, area.x, area.y);
    numCol = layout.numCol;
    numRow = layout.numRow;
    cellSize = layout.cellSize;
    startFirstColX = layout.startFirstColX;
    hasLongLine = layout.hasLongLine;
    if (numWords > 0 && !(cellSize > 0))
        engine::Log::Error(
            engine::Cat("WordRegion: board area ", area.x, " x ", area.y, " leaves no room for cells"));

    std::vector<std::string> progress = GetLevelProgress();
    const std::string savedFor = KeepsBoard() ? engine::PlayerPrefs::GetString(Keys().answers) : "";
    if (!progress.empty() && !savedFor.empty() && savedFor != level.answers) {
        engine::Log::Warning(engine::Cat("WordRegion: stored board was saved for other answers (", savedFor,
                                         "); starting clean"));
        ClearLevelProgress();
        progress.clear();
    }
    if (!progress.empty() && !CheckLevelProgress(progress, words)) {
        // An absent record reads as one empty piece and lands here too; only a real one is news.
        if (!(progress.size() == 1 && progress[0].empty()))
            engine::Log::Warning(engine::Cat("WordRegion: stored board of ", progress.size(),
                                             " pieces does not fit the level; starting clean"));
        ClearLevelProgress();
        progress.clear();
    }

    const bool rtl = net::ConfigManager::Config(config).isWordRightToLeft;
    lines.reserve(words.size());
    for (int i = 0; i < numWords; ++i) {
        LineWord* line = MakeLine();
        if (auto* lrt = dynamic_cast<engine::RectTransform*>(line->transform())) {
            lrt->SetAnchors({0, 0}, {0, 0});
            lrt->SetPivot({0, 0});
        }
        line->answer = words[i];
        line->cellSize = cellSize;
        line->SetLineWidth();
        line->Build(rtl);
        if (!progress.empty()) line->SetProgress(progress[i]);
        line->transform()->SetLocalScale(1.0f);
        if (auto* press = line->GetComponent<engine::Button>())
            press->onClick.Add(line, [this, line] {
                if (line->isShown) Services().Meanings().ShowMeaning(line->answer);
            });
        lines.push_back(line);
    }
    SetLinesPosition();
}

void WordRegion::SetLinesPosition() {
    // The layout is put together again from the fields Load stored, so lines can be placed again
    // without recomputing columns and cell size. Each lineWidth must already be set.
    core::BoardLayout layout;
    layout.numWords = numWords;
    layout.numCol = numCol;
    layout.numRow = numRow;
    layout.cellSize = cellSize;
    layout.startFirstColX = startFirstColX;
    layout.hasLongLine = hasLongLine;
    std::vector<float> widths;
    widths.reserve(lines.size());
    for (const LineWord* line : lines) widths.push_back(line->lineWidth);
    const engine::Vec2 area = rt ? rt->size() : engine::Vec2{};
    const std::vector<engine::Vec2> at = layout.LinePositions(widths, area.x, area.y);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto* lrt = dynamic_cast<engine::RectTransform*>(lines[i]->transform()))
            lrt->SetAnchoredPosition(at[i]);
        else
            lines[i]->transform()->SetLocalPosition(at[i]);
    }
}

WordRegion::Judgement WordRegion::Judge(const std::string& checkWord) const {
    if (checkWord.empty()) return {Verdict::Empty, -1};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]->answer == checkWord)
            return {lines[i]->isShown ? Verdict::AlreadyFound : Verdict::NewAnswer, static_cast<int>(i)};
    }
    const auto& extra = Services().Catalogue().ExtraWords();
    if (!extra.empty() && (extra.contains(AsciiLower(checkWord)) || extra.contains(checkWord)))
        return {Verdict::Bonus, -1};
    return {Verdict::Wrong, -1};
}

void WordRegion::CheckAnswer(const std::string& checkWord) {
    const Judgement j = Judge(checkWord);
    TextPreview* preview = Preview();
    switch (j.verdict) {
        case Verdict::Empty:
            return;
        case Verdict::NewAnswer: {
            LineWord* line = lines[j.line];
            if (preview) preview->SetAnswerColor();
            line->ShowAnswer();
            core::Statistics::CountWordFound();
            CheckGameComplete();
            engine::Log::Info(engine::Cat("WordRegion: found ", checkWord, " (", j.line + 1, " of ", lines.size(), ")"));
            if (line == lines.back())
                if (auto* c = compliment.Get()) c->ShowRandom();
            Services().Audio().Play(core::SoundEffect::Match, 1.0f);
            break;
        }
        case Verdict::AlreadyFound:
            if (preview) preview->SetExistColor();
            break;
        case Verdict::Bonus:
            Services().BonusWords().ProcessExtraWord(checkWord);
            break;
        case Verdict::Wrong:
            if (preview) preview->SetWrongColor();
            break;
    }
    if (preview) preview->FadeOut();
}

bool WordRegion::IsComplete() const {
    // A board with no lines counts as complete, since all_of is true for an empty range.
    return std::all_of(lines.begin(), lines.end(), [](const LineWord* l) { return l->isShown; });
}

void WordRegion::CheckGameComplete() {
    SaveLevelProgress();
    const bool complete = IsComplete();
    if (complete) {
        ClearLevelProgress();
        core::Statistics::CountLevelSolved();
        core::PlayState& play = Services().Play();
        if (play.dailyDate) {
            // Credited and flushed with the record of the day; the card only shows it.
            play.dailyPaid = Services().Daily().Solve(*play.dailyDate, play, core::GameSettings::Get().dailyReward);
        } else {
            core::Progression::RecordWin(Services().Catalogue(), play);
        }
    }
    // A found answer, and with the last one the level won, is on disk before anything else happens:
    // a crash or a kill now loses nothing.
    core::Prefs::Save();
    if (!complete) return;
    onComplete.Raise();
    if (lines.size() > 5)
        if (auto* c = compliment.Get()) c->ShowRandom();
}

bool WordRegion::KeepsBoard() const {
    const core::PlayState& play = Services().Play();
    return play.dailyDate || play.IsFurthest();
}

WordRegion::BoardKeys WordRegion::Keys() const {
    if (Services().Play().dailyDate) return {core::PrefKeys::kDailyBoard, core::PrefKeys::kDailyBoardAnswers};
    return {core::PrefKeys::kLevelProgress, core::PrefKeys::kLevelProgressAnswers};
}

void WordRegion::SaveLevelProgress() {
    if (!KeepsBoard()) return;
    std::vector<std::string> pieces;
    pieces.reserve(lines.size());
    for (const LineWord* line : lines) pieces.push_back(line->ShownMask());
    core::Prefs::SetLevelProgress(pieces, Keys().progress);
    engine::PlayerPrefs::SetString(Keys().answers, gameLevel.answers);
}

std::vector<std::string> WordRegion::GetLevelProgress() const {
    if (!KeepsBoard()) return {};
    return core::Prefs::LevelProgress(Keys().progress);
}

void WordRegion::ClearLevelProgress() {
    if (!KeepsBoard()) return;
    core::Prefs::DeleteKey(Keys().progress);
    core::Prefs::DeleteKey(Keys().answers);
}

bool WordRegion::CheckLevelProgress(const std::vector<std::string>& levelProgress,
                                    const std::vector<std::string>& wordList) {
    return core::CheckLevelProgress(levelProgress, wordList);
}

// Hints go to the first unfinished line in answer order. One may complete that line, so callers
// follow up with CheckGameComplete.
bool WordRegion::RevealHint() {
    for (LineWord* line : lines) {
        if (line->isShown) continue;
        line->ShowHint();
        return true;
    }
    return false;
}

namespace {
void CountHint(const core::PlayState& play) {
    const core::LevelPosition p = play.BoardPosition();
    core::Prefs::AddToNumHint(p.world, p.subWorld, p.level);
    core::Statistics::CountHintUsed();
}
}  // namespace

void WordRegion::HintClick() {
    if (Services().Play().Coins() >= core::Const::HINT_COST) {
        if (RevealHint()) {
            Services().Play().DebitCoins(core::Const::HINT_COST, {core::LedgerReason::Hint, Services().Play().ChapterLevel()});
            CheckGameComplete();
            CountHint(Services().Play());
        }
    } else if (std::any_of(lines.begin(), lines.end(),
                           [](const LineWord* l) { return !l->isShown; })) {
        // A full-screen video only when the player asks for it.
        core::GameServices* services = &Services();
        const bool asked = services->Dialogs().ShowYesNoDialog(
            "FREE HINT", "Not enough coins \u2014 watch a video for a free hint?", "Watch", "No thanks",
            [services] {
                services->Analytics().LogEvent("Video_FreeHint");
                services->Videos().ShowVideoReward(core::VideoRewardAdPos::FreeHint, "0", 0, 0.1f);
            },
            core::DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
        if (!asked) engine::Log::Warning("WordRegion: the free-hint offer could not open; no video started");
    }
    Services().Audio().PlayButton();
}

void WordRegion::HintHandler() {
    if (!RevealHint()) return;
    // Normally refused: the video pays for this hint.
    Services().Play().DebitCoins(core::Const::HINT_COST, {core::LedgerReason::Hint, Services().Play().ChapterLevel()});
    CheckGameComplete();
    CountHint(Services().Play());
}

}  // namespace board
