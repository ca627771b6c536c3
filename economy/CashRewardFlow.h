#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/DialogType.h"
#include "core/PlayState.h"
#include "economy/CashProbability.h"

namespace economy {

// The rules of the cash reward dialog without its controls: the offer drawn once, the two ways to
// take it, and the button states the dialog shows. Each payment stores the new cash and marks the
// played level as paid in one flush; a flow pays at most once.
class CashRewardFlow {
  public:
    // What a payment did: the dollars added and the toast that says so.
    struct Payment {
        double amount = 0;
        std::string toast;
    };

    // The video offer stands alone this long before the plain collect button joins it.
    static constexpr float kPlainButtonDelay = 1.5f;
    // The toast switches to tokens once the new cash passes this.
    static constexpr int64_t kTokenToastAboveCents = 9600;

    // Draws the offer from the current total.
    // `play` is paid; it must outlive the flow.
    void Start(core::PlayState& play, IRandomSource& random);
    double Offer() const { return addCash_; }
    // Whether the level number `level` gets the video offer (the doubling threshold from the remote
    // configuration, or 0 without one).
    static bool OffersVideo(int level, int doubleLevel) { return level >= doubleLevel; }

    bool CollectEnabled() const { return collectEnabled_; }
    bool VideoEnabled() const { return videoEnabled_; }
    bool Paid() const { return paid_; }

    // The plain collect button; nothing when already paid or the buttons are off.
    std::optional<Payment> Collect();
    // The video button was pressed: it stays off until the video fails, closes or pays.
    void VideoRequested();
    // A reward notification: pays the offer times a factor drawn in [1.01, 2.01], at least a cent
    // more than the offer. Nothing for another position or once paid.
    std::optional<Payment> OnVideoReward(core::VideoRewardAdPos pos, IRandomSource& random);
    // A video that failed or closed without a reward: both buttons back on (unless paid).
    void OnVideoEnded();

    // The doubled amount for an offer and a drawn factor, as a single-precision value.
    static float DoubledAmount(double offer, float factor);
    // "Congratulations! You earned $ 0.50", or the token form once `cashAfter` is above $96.
    static std::string EarnedToast(double cashAfter, double shownDollars, int64_t shownTokens);

  private:
    Payment Pay(double amount, int64_t tokensNamed, core::LedgerReason reason);

    core::PlayState* play_ = nullptr;
    double addCash_ = 0;
    bool collectEnabled_ = false;
    bool videoEnabled_ = false;
    bool paid_ = false;
};

}  // namespace economy
