#pragma once
#include <array>
#include <string>

#include "core/GameServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/BasePanel.h"
#include "ui/BaseDialog.h"
#include "net/GameConfig.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace platform {

// A rating entry button: shown to unrated players past the configuration's rating level; above
// $45 of cash, type 0 always shows and type 1 never does.
class PraiseButton : public engine::Component {
  public:
    engine::Ref<engine::Button> button;
    int type = 0;
    core::GameServices* services = nullptr;  // from the screen's wrapper; without it nothing opens (logged)

    void Start() override;
    void Update() override;
    void OnButtonClick();
    void UpdateState();
    // The decision alone: `rateLimit` is the downloaded configuration's level, or none.
    static bool IsVisible(int type, bool rated, const int* rateLimit, int level, double totalCash);
};

class PraisePanel : public ui::BasePanel {};

// The rating dialog: five stars lead to the store page, fewer to the feedback box; a one-time
// 100-coin reward is offered inside.
class PraiseDialog : public ui::BaseDialog {
  public:
    static constexpr float kShortHeight = 728.5f;
    static constexpr float kTallHeight = 1128.1f;
    // Feedback mail: the server answer is shown to the player.
    static constexpr int kFeedbackMailType = 1;

    engine::Ref<engine::Button> closeBtn, okBtn, sendBtn;
    engine::Ref<engine::Text> contentLab;
    std::array<engine::Ref<engine::Button>, 5> starBtns;
    std::array<engine::Ref<engine::GameObject>, 5> stars;
    engine::Ref<engine::RectTransform> bg;
    engine::Ref<engine::GameObject> content, reward;
    // The store's details page ("?id=" + package name is appended).
    std::string storeDetailsUrl;

    void Start() override;
    void SelectStar(int index);
    void OnReward();
    void OnSend();
    // Where five stars lead.
    std::string StorePage() const;

  protected:
    ui::BasePanel* MakePanel() override;
    void Connect(ui::BasePanel* panel) override;

  private:
    void SetHeight(float height);
    void CloseLater();
};

class ContactUsPanel : public ui::BasePanel {};

// The contact dialog: shows the contact text and copies it.
class ContactUsDialog : public ui::BaseDialog {
  public:
    engine::Ref<engine::Button> CloseBtn, CopyBtn;
    engine::Ref<engine::Text> ContentText;

    void Start() override;

  protected:
    ui::BasePanel* MakePanel() override;
};

// A screen's social area: a panel sliding in over an overlay, and one-step sharing that shows the
// bottom banner for exactly one rendered frame.
class SocialRegion : public engine::Component {
  public:
    // The local game configuration; set by the builder, the built-in defaults without one.
    const net::GameConfig* config = nullptr;
    static constexpr float kSlideSeconds = 0.3f;

    engine::Ref<engine::GameObject> overlay, panel, bottomBanner;
    engine::Ref<engine::Transform> panelIn, panelOut;
    bool isShowing = false;

    void Awake() override;
    void OnDestroy() override;
    void ShowPanel();
    void HidePanel();
    void OnSocialClick();
    void OnAskFriendClick();
    static engine::Routine CROneStepSharing(SocialRegion* self);
};

}  // namespace platform
