#pragma once

namespace engine {

// Nine anchor points of a rectangle, for text alignment and layout child alignment.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 left, 1 centre, 2 right.
constexpr int AnchorColumn(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
// 0 upper, 1 middle, 2 lower.
constexpr int AnchorRow(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

}  // namespace engine
