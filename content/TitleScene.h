#pragma once

namespace content {

// The first screen until the start-up and home screens exist: the game's name and a Play button.
void BuildTitleScene();

}  // namespace content
