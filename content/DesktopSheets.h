#pragma once
#include "sdk/Desktop.h"

namespace core {
class GameServices;
}
namespace engine {
class Transform;
}

namespace content {

// What the desktop stand-ins of the outside services show: the rewarded-video break, the demo store
// sheet, the demo offer walls, the quit question and native-style toasts. Each sheet sits on its own
// overlay canvas above every screen and survives scene loads until it is answered.
class DesktopSheets final : public sdk::IDesktopUi {
  public:
    // `services` (whose toast tells once the shell is up) outlives the sheets.
    explicit DesktopSheets(const core::GameServices& services) : services_(services) {}
    void Toast(const std::string& text) override;
    void AskQuit(std::function<void()> onYes) override;
    void ShowVideoBreak(double seconds, std::function<void(bool watched)> done) override;
    void ShowStoreSheet(const StoreSheet& sheet, std::function<void(bool buy)> done) override;
    void ShowOfferWall(const OfferWallSheet& sheet, std::function<void(int task)> credit,
                       std::function<void()> closed) override;

  private:
    const core::GameServices& services_;
};

// The open sheets, topmost first: they lie above every dialog.
std::vector<engine::Transform*> OpenSheets();

}  // namespace content
