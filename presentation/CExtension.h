#pragma once
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace presentation {

// Text-setting helpers shared by screens and clock labels.
class CExtension {
  public:
    // Sets the label on `obj`; an object without a Text (or a null one) is left alone.
    static void SetText(engine::GameObject* obj, std::string_view value);
    // A null label logs an error.
    static void SetText(engine::Text* objText, std::string_view value);
    // `preFix` + "MM:SS" of `time` seconds; whole hours are dropped (3725 s -> "02:05").
    static void SetTimeText(engine::Text* text, std::string_view preFix, int time);

    // "HH:MM:SS", "HH:MM" or "MM:SS" of the day-clock components of `seconds`; a negative value
    // reads as its magnitude with a leading '-'.
    static std::string ClockText(int seconds, bool showHour, bool showMinute, bool showSecond);
};

}  // namespace presentation
