#pragma once

namespace engine {

// Process-wide state (static records, static listener lists, the world) that a fresh start of the
// game, or a test, needs back at its initial values. Each layer registers the reset of its own state;
// ResetAll runs them all, the engine's first, then in registration order.
class ProcessState {
public:
    using ResetFn = void (*)();
    // Returns true, so a registration can initialise a namespace-scope constant.
    static bool Register(ResetFn reset);
    static void ResetAll();
};

}  // namespace engine
