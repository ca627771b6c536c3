/*
 * Tears down the world first, while the scene, input and registered state its objects may still
 * use in their destroy callbacks is intact.
 */
#include "engine/core/ProcessState.h"

#include <vector>

#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::vector<ProcessState::ResetFn>& Resets() {
    // Function-local, so a registration made during static initialisation finds the list built.
    static std::vector<ProcessState::ResetFn> resets;
    return resets;
}
}  // namespace

bool ProcessState::Register(ResetFn reset) {
    if (reset) Resets().push_back(reset);
    return true;
}

void ProcessState::ResetAll() {
    World::Get().Clear();
    SceneManager::Reset();
    Input::Reset();
    for (ResetFn reset : Resets()) reset();
}

}  // namespace engine
