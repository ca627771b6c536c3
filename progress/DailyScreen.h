#pragma once
#include <vector>

#include "core/LocalClock.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace core {
class GameServices;
}
namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace progress {

// The daily puzzle's screen: today's date on the ribbon, the streaks, the month's calendar with the
// solved days marked, and the play button (today's puzzle; once solved, a replay that pays nothing).
class DailyScreen : public engine::Component {
  public:
    // One day of the calendar's 6 x 7 grid, Monday first.
    struct DayCell {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> disc;
        engine::Ref<engine::Text> number;
        engine::Ref<engine::GameObject> mark;  // the solved day's star
    };

    core::GameServices* services = nullptr;
    engine::Ref<engine::Text> ribbonText, yearText, monthTitle, streakValue, bestValue, rewardText, playLabel;
    std::vector<DayCell> days;  // 42 cells
    // What holds the month's title, weekdays and cells: a month of five weeks (or four) sits half a
    // week lower per week it lacks, so it stays centred in a card made for six.
    engine::Ref<engine::RectTransform> dayGrid;
    float weekStep = 66;
    engine::Sprite solvedSprite, todaySprite, daySprite, futureSprite;
    engine::Color dayInk, futureInk, solvedInk;
    float ribbonFontSize = 40, ribbonWidth = 480;  // the date's size, and the room it has

    void Start() override;
    // Past midnight the screen turns to the new day.
    void Update() override;
    void Refresh();
    // Opens today's puzzle on the board.
    void PlayToday();

  private:
    core::CalendarDate shown_;
};

}  // namespace progress
