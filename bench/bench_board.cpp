#include <benchmark/benchmark.h>

#include <string>

#include "core/BoardLayout.h"
#include "content/BoardTemplates.h"
#include "core/Catalogue.h"
#include "core/GameServices.h"
#include "core/Prefs.h"
#include "board/WordRegion.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
// A 12-answer board with one line found and a bonus dictionary of realistic size.
board::WordRegion* MakeBoard(core::GameServices& services) {
    World::Get().Clear();
    PlayerPrefs::DeleteAll();
    core::WordSet words;
    for (int i = 0; i < 50000; ++i) {
        std::string word = std::to_string(i);
        word.insert(word.begin(), 'w');
        words.insert(word);
    }
    services.SetCatalogue(core::Catalogue::FromLevelData({}, std::move(words)));
    content::RegisterBoardTemplates();
    GameObject* canvas = CreateObject<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    auto* board = content::BuildBoard(canvas->transform(), {core::BoardLayout::kDesignWidth, core::BoardLayout::kDesignHeight})->AddComponent<board::WordRegion>();
    board->services = &services;
    core::GameLevel level;
    level.answers = "TOP|POT|OPT|STOP|SPOT|POST|POTS|TOPS|OPTS|STOPS|SPOTS|POSTS|";
    board->Load(level);
    board->CheckAnswer("POSTS");
    World::Get().Update(1.0 / 60.0);
    World::Get().EndFrame();
    return board;
}

void Judge(benchmark::State& state, const std::string& word) {
    core::GameServices services;
    board::WordRegion* board = MakeBoard(services);
    for (auto _ : state) benchmark::DoNotOptimize(board->Judge(word));
    World::Get().Clear();
}

void CheckAnswer(benchmark::State& state, const std::string& word) {
    core::GameServices services;
    board::WordRegion* board = MakeBoard(services);
    for (auto _ : state) board->CheckAnswer(word);
    World::Get().Clear();
}
}  // namespace

// The verdict on a swiped word that is neither an answer nor a bonus word (both dictionary forms tried).
static void BM_JudgeWrongWord(benchmark::State& state) {
    Judge(state, "PSTOT");
}
BENCHMARK(BM_JudgeWrongWord)->Unit(benchmark::kNanosecond);

// The verdict on an answer already on the board (the last line: the whole list is scanned).
static void BM_JudgeAlreadyFound(benchmark::State& state) {
    Judge(state, "POSTS");
}
BENCHMARK(BM_JudgeAlreadyFound)->Unit(benchmark::kNanosecond);

// The whole CheckAnswer (no preview in the scene) for the same two words.
static void BM_CheckAnswerWrongWord(benchmark::State& state) {
    CheckAnswer(state, "PSTOT");
}
BENCHMARK(BM_CheckAnswerWrongWord)->Unit(benchmark::kNanosecond);
static void BM_CheckAnswerAlreadyFound(benchmark::State& state) {
    CheckAnswer(state, "POSTS");
}
BENCHMARK(BM_CheckAnswerAlreadyFound)->Unit(benchmark::kNanosecond);
