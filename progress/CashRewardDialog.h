#pragma once
#include <cstdint>
#include <string>

#include "core/GameServices.h"
#include "economy/CashRewardFlow.h"
#include "engine/core/Object.h"
#include "ui/BaseDialog.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace progress {

// The cash reward's panel; the holder does the work.
class CashRewardPanel : public ::ui::BasePanel {};

// The cash offer after a level: collect it, or watch a video that multiplies it by a factor drawn in
// [1.01, 2.01]. A payment stores the cash, flies three notes to the counter, says the amount and,
// 0.8 s later, gives way to the level-complete dialog. The dialog cannot be closed unpaid.
class CashRewardDialog : public ::ui::BaseDialog {
  public:
    static constexpr float kWinDelay = 0.8f;
    static constexpr const char* kCashTag = "CashTag";

    engine::Ref<engine::Button> GetBtn;        // plain collect beside the video offer
    engine::Ref<engine::Button> GetBtn2;       // plain collect alone
    engine::Ref<engine::Button> DoubleGetBtn;  // collect with a video
    engine::Ref<engine::Text> CashLab, CashLab2, TotalCashLab, TotalCashLab2;
    engine::Ref<engine::GameObject> CashPanel1, CashPanel2;
    std::string cashFly;                       // the flying note's template
    engine::Ref<engine::Transform> flyParent;  // empty: the dialog itself
    // Unset: the device's random source.
    economy::IRandomSource* random = nullptr;

    void Start() override;
    void GetCashHandler();
    void DoubleCashHandler(int pos);
    void OnVideoFailedCallback(const std::string& msg);
    void OnVideoClosedCallback(const std::string& msg);
    void PlayCoinAnim();

    const economy::CashRewardFlow& flow() const { return flow_; }
    double addCash() const { return flow_.Offer(); }

  protected:
    ::ui::BasePanel* MakePanel() override;
    void Connect(::ui::BasePanel* panel) override;

  private:
    core::GameServices& Services() const;
    economy::IRandomSource& Random() const;
    void VideoClick();
    void ShowButtons();
    void Paid(const economy::CashRewardFlow::Payment& payment);
    void Unsubscribe();

    economy::CashRewardFlow flow_;
    bool offersVideo_ = false;
    bool plainJoined_ = false;
    uint64_t rewardHandle_ = 0, failedHandle_ = 0, closedHandle_ = 0;
};

}  // namespace progress
