/*
 * Writes strings into Text labels and formats seconds as clock text. SetTimeText builds its string
 * with ClockText and passes it to the label overload of SetText, so a null label is reported
 * there.
 */
#include "presentation/CExtension.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace presentation {
using namespace engine;

void CExtension::SetText(GameObject* obj, std::string_view value) {
    if (!obj) return;
    if (auto* text = obj->GetComponent<Text>()) text->text = value;
}

void CExtension::SetText(Text* objText, std::string_view value) {
    if (!objText) {
        Log::Error(Cat("CExtension.SetText: no label for \"", value, "\""));
        return;
    }
    objText->text = value;
}

void CExtension::SetTimeText(Text* text, std::string_view preFix, int time) {
    std::string value(preFix);
    value += ClockText(time, false, true, true);
    SetText(text, value);
}

std::string CExtension::ClockText(int seconds, bool showHour, bool showMinute, bool showSecond) {
    // Widened before taking the magnitude, since the lowest int has no positive counterpart in
    // int.
    const long long total = std::llabs(static_cast<long long>(seconds));
    // Hours wrap at a day: 90000 s is 25 hours and reads as 01.
    const int h = static_cast<int>(total / 3600 % 24);
    const int m = static_cast<int>(total / 60 % 60);
    const int s = static_cast<int>(total % 60);
    char buf[16];
    if (showHour && showMinute && showSecond) {
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    } else if (showHour && showMinute) {
        std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
    } else {
        // Flag combinations other than the two above also end up here as minutes and seconds.
        std::snprintf(buf, sizeof buf, "%02d:%02d", m, s);
    }
    // The sign comes from the input because the parts were taken from the magnitude: -65 gives
    // "-01:05".
    return seconds < 0 ? std::string("-") + buf : std::string(buf);
}

}  // namespace presentation
