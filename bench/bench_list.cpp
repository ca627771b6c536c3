/*
 * Measures what a frame costs while a long recycled list scrolls on the headless software
 * renderer. BuildScene makes a fresh world with a header and a masked scroll view, and gives the
 * list MakeCard to create views and BindCard to fill them. The benchmarks then move the scroll
 * position by hand and call Frame, so no input is involved. One benchmark warms the text rasters
 * first and times steady scrolling; the other restarts graphics before each sweep and times the
 * first visit. Both work on the global World and Graphics, so they clear and shut these down at
 * the end.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <thread>

#include "content/UiBuild.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Graphics.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SoftRaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace content::ui;

namespace {
constexpr int kChapters = 71;
constexpr float kCardHeight = 560, kCardGap = 24;
// The 140 px header and this view together fill the 1280 px screen height.
constexpr float kViewHeight = 1140;
constexpr float kPixelsPerFrame = 25;  // a brisk flick: 1500 design px per second

const SpriteBorder kPanelBorder{48, 48, 48, 48};
const SpriteBorder kRowBorder{30, 30, 30, 30};

// A chapter card like the chapter-select screen's: a title and five sub-chapter rows, each with a
// name, its progress and a play button (or a lock).
GameObject* MakeCard(Transform* parent) {
    RectTransform* card = Node("Card", parent, 360, kCardHeight / 2, 672, kCardHeight);
    RectTransform* back = Fill("Back", card);
    back->Stretch(24, 0, 24, 0);
    AddImage(back, "ui/panel.svg", kPanelBorder);
    Label(card, "Title", 360, 52, 560, 60, "Chapter", kTitleFont, 40, Color::Hex(0x4a3d7a));
    for (int s = 0; s < 5; ++s) {
        // Rows are centred at 128, 216, 304, 392 and 480; at 80 px high they leave 8 px between
        // them and end at 520, inside the 560 px card.
        RectTransform* row = Node("Row" + std::to_string(s), card, 360, 128 + 88.0f * float(s), 600, 80);
        AddImage(row, "ui/row.svg", kRowBorder);
        Label(row, "Name", 200, 40, 340, 50, "Sub-chapter", kBodyFont, 26, Color::Hex(0x4a3d7a), TextAnchor::MiddleLeft);
        Label(row, "Progress", 410, 40, 110, 50, "0/10", kTitleFont, 26, Color::Hex(0x7a6aa8));
        RectTransform* play = Node("Play", row, 530, 40, 110, 64);
        AddImage(play, "ui/button_green.svg", {30, 30, 30, 30});
        // Shares its centre with Play, so BindCard must leave just one of the two active.
        RectTransform* lock = Node("Lock", row, 530, 40, 48, 48);
        AddImage(lock, "ui/lock.svg");
    }
    return card->gameObject();
}

// Fills a card with chapter `index` as a player two thirds through the catalogue would see it.
void BindCard(int index, GameObject* view) {
    Transform* t = view->transform();
    t->Find("Title")->gameObject()->GetComponent<Text>()->text = "Chapter " + std::to_string(index + 1);
    // 71 * 2 / 3 is 47, so cards 0 to 46 are complete and cards from 48 on are locked. Card 47,
    // titled "Chapter 48", has two finished rows, one at 4/10 and two locked ones.
    const int furthest = kChapters * 2 / 3;
    for (int s = 0; s < 5; ++s) {
        Transform* row = t->Find("Row" + std::to_string(s));
        row->Find("Name")->gameObject()->GetComponent<Text>()->text =
            "Trail " + std::to_string(index * 5 + s + 1);
        const bool locked = index > furthest || (index == furthest && s > 2);
        row->Find("Progress")->gameObject()->GetComponent<Text>()->text =
            locked ? "- / -" : (index == furthest && s == 2 ? "4/10" : "10/10");
        row->Find("Play")->gameObject()->SetActive(!locked);
        row->Find("Lock")->gameObject()->SetActive(locked);
    }
}

// Borrowed pointers to components of the current world; they are good only until the next World
// Clear.
struct ListScene {
    ScrollRect* scroll = nullptr;
    RecyclingList* list = nullptr;
};

ListScene BuildScene() {
    World::Get().Clear();
    CreateObject("Camera")->AddComponent<Camera>()->backgroundColor = Color::Hex(0x2b1f5c);
    GameObject* canvasGo = CreateObject<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    RectTransform* header = Node("Header", canvasGo->transform(), 360, 70, 720, 140);
    AddImage(header, "ui/banner.svg");
    RectTransform* view = Node("ChapterList", canvasGo->transform(), 360, 140 + kViewHeight / 2, 720, kViewHeight);
    view->gameObject()->AddComponent<RectMask2D>();
    ListScene scene;
    scene.scroll = view->gameObject()->AddComponent<ScrollRect>();
    scene.scroll->horizontal = false;
    scene.scroll->content = Node("Content", view, 360, 0, 720, 0);
    scene.list = view->gameObject()->AddComponent<RecyclingList>();
    scene.list->itemSize = kCardHeight;
    scene.list->spacing = kCardGap;
    scene.list->paddingStart = scene.list->paddingEnd = kCardGap;
    scene.list->createView = MakeCard;
    scene.list->bindView = BindCard;
    // Comes after the sizes and callbacks, so that whatever the count makes the list build can
    // already use them.
    scene.list->SetItemCount(kChapters);
    return scene;
}

// Advances by a fixed 1/60 s instead of measured time, so a slow machine simulates the same motion
// as a fast one.
void Frame() {
    World::Get().Update(1.0 / 60.0);
    Graphics::Get().DrawFrame(Color::Hex(0x2b1f5c));
    World::Get().EndFrame();
}

// One frame of the chapter list moving at a flick's speed, back and forth over its whole length, at
// 720 x 1280 through the headless software path. `threads`: rasteriser threads (0: this machine's).
void BM_ChapterListScrollFrame(benchmark::State& state) {
    soft::Batch::SetThreads(state.range(0) > 0 ? int(state.range(0)) : int(std::thread::hardware_concurrency()));
    // Read back from the rasteriser, so the run with argument 0 reports the number of threads it
    // really got.
    state.counters["threads"] = soft::Batch::Threads();
    if (!Graphics::Get().InitHeadless(720, 1280)) {
        state.SkipWithError("no software renderer");
        return;
    }
    ListScene scene = BuildScene();
    // Content height less view height: 71 cards with a gap each, plus one more gap because both
    // ends are padded, gives 41488, and taking off 1140 leaves 40348 px of travel.
    const float range = kChapters * (kCardHeight + kCardGap) + kCardGap - kViewHeight;
    float offset = 0, step = kPixelsPerFrame;
    auto moveOn = [&] {
        offset += step;
        // Turns round at either end. From 40325 the next step gives 40350, which is clamped to
        // 40348, and the one after moves back to 40323.
        if (offset > range || offset < 0) {
            step = -step;
            offset = std::clamp(offset, 0.0f, range);
        }
        // The normalized position is 1 at the top and 0 at the bottom, hence the inversion.
        scene.scroll->SetVerticalNormalizedPosition(1 - offset / range);
        Frame();
    };
    // Warm: one sweep down and back rasterises every card's texts once, as a first visit would.
    for (int i = 0; i < int(2 * range / kPixelsPerFrame) + 2; ++i) moveOn();
    // Taken after the warm-up, so the counter shows only what steady scrolling still rasterises.
    const int64_t before = RenderStats::Rasterizations();
    int64_t frames = 0;
    for (auto _ : state) {
        moveOn();
        ++frames;
    }
    state.counters["rasterizations_per_frame"] = double(RenderStats::Rasterizations() - before) / double(frames);
    state.counters["views"] = scene.list->createdViews();
    state.counters["items"] = double(RenderStats::itemsDrawn);
    World::Get().Clear();
    Graphics::Get().Shutdown();
}

// The first sweep, with every card's texts rasterised as they come into sight.
void BM_ChapterListFirstSweepFrame(benchmark::State& state) {
    soft::Batch::SetThreads(int(std::thread::hardware_concurrency()));
    if (!Graphics::Get().InitHeadless(720, 1280)) {
        state.SkipWithError("no software renderer");
        return;
    }
    const float range = kChapters * (kCardHeight + kCardGap) + kCardGap - kViewHeight;
    // 40348 / 25 is cut to 1613 and one is added: step 1614 would reach 40350, so the min below
    // holds it at the end.
    const int sweep = int(range / kPixelsPerFrame) + 1;
    int64_t frames = 0;
    for (auto _ : state) {
        // Restarting graphics, building the scene and drawing the first frame stay untimed, so the
        // cards visible at the top are not part of the measured sweep.
        state.PauseTiming();
        Graphics::Get().Shutdown();
        Graphics::Get().InitHeadless(720, 1280);
        ListScene scene = BuildScene();
        Frame();
        state.ResumeTiming();
        for (int i = 1; i <= sweep; ++i) {
            scene.scroll->SetVerticalNormalizedPosition(1 - std::min(1.0f, float(i) * kPixelsPerFrame / range));
            Frame();
        }
        frames += sweep;
    }
    // Rate divides the value by the elapsed seconds and invert flips the result. Three sweeps are
    // 4842 frames, so the value is 4.842, and 24.21 s would read as 5 ms per frame.
    state.counters["ms_per_frame"] =
        benchmark::Counter(double(frames) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    World::Get().Clear();
    Graphics::Get().Shutdown();
}
}  // namespace

BENCHMARK(BM_ChapterListScrollFrame)
    ->ArgNames({"threads"})
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// An iteration is a whole sweep of 1614 frames, so a small fixed count is enough, and the main
// time column is per sweep.
BENCHMARK(BM_ChapterListFirstSweepFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
