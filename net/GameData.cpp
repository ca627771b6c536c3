#include "net/GameData.h"

#include "engine/core/ProcessState.h"

namespace net {
namespace {
GameData& Record() {
    static GameData data;
    return data;
}
// A fresh start of the game (or a test) sees the initial values again.
const bool kReset = engine::ProcessState::Register([] { Record() = GameData{}; });
}  // namespace

GameData& GameData::Instance() {
    return Record();
}

}  // namespace net
