#include "net/GameData.h"

#include "engine/core/ProcessState.h"

namespace net {

// Defined here so that every user of the record links its reset.
int32_t GameData::UserId = 0;

namespace {
void ResetGameData() { GameData::UserId = 0; }
const bool kGameDataReset = engine::ProcessState::Register(&ResetGameData);
}  // namespace
}  // namespace net
