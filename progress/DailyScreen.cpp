#include "progress/DailyScreen.h"

#include <algorithm>
#include <string>

#include "core/DailyPuzzle.h"
#include "core/GameServices.h"
#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/SoundManager.h"
#include "ui/Toast.h"
#include "ui/Utils.h"

namespace progress {
using namespace engine;

namespace {
constexpr int kGameSceneIndex = 4;

std::string Days(int n) {
    return std::to_string(n) + (n == 1 ? " day" : " days");
}

// The longest dates ("Wednesday, September 28") take a smaller size, so they stay on the ribbon.
void FitWidth(Text* t, float size, float width) {
    t->fontSize = size;
    const float w = t->preferredWidth();
    if (w > width) t->fontSize = size * width / w;
}
}  // namespace

void DailyScreen::Start() {
    Refresh();
}

void DailyScreen::Update() {
    if (core::LocalClock::Today() != shown_) Refresh();
}

void DailyScreen::Refresh() {
    const core::CalendarDate today = core::LocalClock::Today();
    shown_ = today;
    core::DailyPuzzle* daily = services ? &services->Daily() : nullptr;
    if (Text* t = ribbonText.Get()) {
        t->text =
            Cat(core::WeekdayName(core::Weekday(today)), ", ", core::MonthName(today.month), " ", today.day);
        FitWidth(t, ribbonFontSize, ribbonWidth);
    }
    if (Text* t = yearText.Get()) t->text = std::to_string(today.year);
    if (Text* t = monthTitle.Get()) t->text = Cat(core::MonthName(today.month), " ", today.year);
    const int streak = daily ? daily->Streak(today) : 0;
    const bool solvedToday = daily && daily->IsSolved(today);
    if (Text* t = streakValue.Get()) t->text = Days(streak);
    if (Text* t = bestValue.Get()) t->text = Days(daily ? daily->BestStreak() : 0);
    if (Text* t = rewardText.Get()) {
        // What today's puzzle pays: the streak it would make (today continues yesterday's).
        const int next = solvedToday ? streak : streak + 1;
        t->text = solvedToday ? std::string("Solved today \xE2\x80\x94 come back tomorrow!")
                              : Cat("Reward: ", core::GameSettings::Get().dailyReward.For(next), " coins");
    }
    if (Text* t = playLabel.Get()) t->text = solvedToday ? "Play again" : "Play";

    const std::vector<int> solved = daily ? daily->SolvedDays(today.year, today.month) : std::vector<int>{};
    const int first = core::Weekday({today.year, today.month, 1});
    const int length = core::DaysInMonth(today.year, today.month);
    const int weeks = (first + length + 6) / 7;
    if (RectTransform* grid = dayGrid.Get()) grid->SetAnchoredPosition({0, -float(6 - weeks) * weekStep / 2});
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        const DayCell& cell = days[static_cast<size_t>(i)];
        const int day = i - first + 1;
        const bool inMonth = day >= 1 && day <= length;
        if (GameObject* g = cell.root.Get()) g->SetActive(inMonth);
        if (!inMonth) continue;
        const bool isSolved = std::binary_search(solved.begin(), solved.end(), day);
        if (Text* n = cell.number.Get()) {
            n->text = std::to_string(day);
            n->color = isSolved ? solvedInk : (day > today.day ? futureInk : dayInk);
        }
        if (Image* disc = cell.disc.Get())
            disc->sprite =
                isSolved ? solvedSprite
                         : (day == today.day ? todaySprite : (day > today.day ? futureSprite : daySprite));
        if (GameObject* m = cell.mark.Get()) m->SetActive(isSolved);
    }
}

void DailyScreen::PlayToday() {
    if (!services) return;
    services->Audio().PlayButton();
    std::string why;
    if (!services->Daily().EnsurePool(&why)) {
        services->Toasts().ShowMessage("The daily puzzle is not available", 1.5f);
        return;
    }
    services->Play().dailyDate = core::LocalClock::Today();
    services->Play().dailyPaid = 0;
    ::ui::Utils::LoadScene(*services, kGameSceneIndex, true);
}

}  // namespace progress
