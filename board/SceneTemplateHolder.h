#pragma once

namespace board {

// The names of the board's item templates (registered by the content layer). The fly layer and the
// preview are handed to the board's components by the scene builder.
struct SceneTemplateHolder {
    static constexpr const char* kCellTemplate = "Cell";
    static constexpr const char* kLineWordTemplate = "LineWord";
    static constexpr const char* kRubyFlyTemplate = "RubyFly";  // the flying coin
};

}  // namespace board
