#pragma once
#include <cstdint>

namespace net {

// What the game server said about this player, for the run. Starts empty at every start; the
// server client fills it.
class GameData {
  public:
    GameData() = delete;
    // 0 until the server has registered the player.
    static int32_t UserId;
};

}  // namespace net
