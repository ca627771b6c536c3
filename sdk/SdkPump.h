#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "sdk/Scheduler.h"

namespace sdk {

// Runs the set's delayed answers once per frame; lives on the long-lived root.
class SdkPump : public engine::Component {
  public:
    std::shared_ptr<Scheduler> scheduler;
    void Update() override {
        if (scheduler) scheduler->Run();
    }
};

}  // namespace sdk
