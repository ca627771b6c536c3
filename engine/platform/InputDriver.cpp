/*
 * Turns design, world and object positions into screen points and feeds pointer events to Input. A
 * gesture presses as soon as it is created; the returned step, polled once a frame, sends the
 * moves and the release. It answers true one poll after the release, so that a frame runs in
 * between.
 */
#include "engine/platform/InputDriver.h"

#include <memory>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace engine::InputDriver {

Vec2 WorldToScreen(Vec2 world) {
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(world);
    // No camera: the design area fills the screen.
    const Vec2 d = Camera::WorldToDesign(world);
    // Design y grows upwards and screen y downwards, hence 1 - y: design y 0 lands at the full
    // screen height, the bottom edge.
    return {d.x / Screen::kDesignWidth * Screen::width(), (1 - d.y / Screen::kDesignHeight) * Screen::height()};
}

Vec2 DesignToScreen(Vec2 design) { return WorldToScreen(Camera::DesignToWorld(design)); }

Vec2 ObjectToScreen(const GameObject* object) { return WorldToScreen(object->transform()->WorldCenter()); }

std::function<bool()> Tap(Vec2 screen) {
    Input::InjectPointerDown(screen);
    auto step = std::make_shared<int>(0);
    return [step, screen] {
        if (*step == 0) {
            Input::InjectPointerUp(screen);
            *step = 1;
            return false;
        }
        return true;
    };
}

std::function<bool()> DragPath(std::vector<Vec2> points, double seconds) {
    // Without points nothing is pressed, and the step is done at its first poll.
    if (points.empty()) return [] { return true; };
    std::vector<float> lengths{0};
    for (size_t i = 1; i < points.size(); ++i)
        lengths.push_back(lengths.back() + Vec2::Distance(points[i - 1], points[i]));
    Input::InjectPointerDown(points.front());
    struct State {
        double start;
        bool released = false;
        size_t next = 1;  // the first corner not yet passed
    };
    auto state = std::make_shared<State>(State{Time::unscaledTime()});
    return [state, points = std::move(points), lengths = std::move(lengths), seconds] {
        if (state->released) return true;
        const double t = seconds <= 0 ? 1.0 : (Time::unscaledTime() - state->start) / seconds;
        const float total = lengths.back();
        // A real pointer reports many moves a frame: the corners passed since the last frame are
        // samples of their own, so the path between frames is the drawn one, not a shortcut.
        const float reached = t >= 1.0 || total <= 0 ? total : static_cast<float>(t) * total;
        // Stops before the last point, which the release below sends.
        while (state->next + 1 < points.size() && lengths[state->next] <= reached)
            Input::InjectPointerMove(points[state->next++]);
        // A path of length 0 ends at the first poll, whatever the seconds.
        if (t >= 1.0 || total <= 0) {
            Input::InjectPointerMove(points.back());
            Input::InjectPointerUp(points.back());
            state->released = true;
            return false;
        }
        // With lengths 0, 30, 40 and t 0.9, at is 36: i becomes 2, the segment is 10 long and u is
        // 0.6.
        const float at = static_cast<float>(t) * total;
        size_t i = 1;
        while (i + 1 < lengths.size() && lengths[i] < at) ++i;
        const float seg = lengths[i] - lengths[i - 1];
        // Repeated points make a segment of length 0, which must not be divided by.
        const float u = seg > 0 ? (at - lengths[i - 1]) / seg : 1.0f;
        Input::InjectPointerMove(Vec2::Lerp(points[i - 1], points[i], u));
        return false;
    };
}

std::function<bool()> Drag(Vec2 from, Vec2 to, double seconds) { return DragPath({from, to}, seconds); }

}  // namespace engine::InputDriver
