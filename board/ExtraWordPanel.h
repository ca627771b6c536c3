#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "ui/BasePanel.h"
#include "ui/BaseDialog.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace board {

// The bonus-word progress bar: its width is current / target of the full width taken at creation.
class ExtraProgress : public engine::Component {
  public:
    float target = 0;
    engine::Ref<engine::RectTransform> rt;
    float maxWidth = 0;

    void Awake() override;
    float current() const { return current_; }
    void SetCurrent(float value);
    void UpdateUI();

  private:
    float current_ = 0;
};

// The bonus-words dialog's logic: shows the progress and, once a target's worth is found, claims
// it as flying coins (2 flights of 25 for a target of 5, 4 for a target of 10).
class ExtraWordPanel : public ::ui::BasePanel {
  public:
    engine::Ref<engine::Transform> claimTr;
    engine::Ref<ExtraProgress> extraProgress;
    engine::Ref<engine::GameObject> claimButton;
    engine::Ref<engine::Text> progressText;
    int claimQuantity = 0;
    std::string coinTemplate;                    // the flying coin
    engine::Ref<engine::Transform> flyParent;    // empty: the dialog itself

    void Start() override;
    void Claim();
    void UpdateUI();

  private:
    // The picture of `coins` already credited.
    void ClaimEffect(int coins);
    engine::Routine CloseWhenPaid();
};

class ExtraWordDialog : public ::ui::BaseDialog {
  public:
    engine::Ref<engine::Transform> claimTr;
    engine::Ref<engine::GameObject> claimButton;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Button> CloseButton;
    engine::Ref<engine::Button> Claim;
    engine::Ref<engine::GameObject> Progress;
    std::string coinTemplate;

  protected:
    ::ui::BasePanel* MakePanel() override;
    void Connect(::ui::BasePanel* panel) override;
};

}  // namespace board
