#pragma once
#include <string>

#include "engine/core/Object.h"
#include "sdk/PhoneHelper.h"

namespace platform {

class AdNetworkManager;

enum class PlatformType { Normal = 0, Store = 1 };

// The platform strategy: what a build does for exit, videos and purchase reports. `ajo` is the phone
// helper (absent when there is none; every helper call is then skipped).
class PlatformBase {
  public:
    virtual ~PlatformBase() = default;
    bool enableAD = true;
    std::string channel = "normal";
    bool hasExit = true;
    bool enableTD = true;
    std::string TDID, adId, bannerId, interstitialId, videoRewardId;
    sdk::IPhoneHelper* ajo = nullptr;
    engine::Ref<AdNetworkManager> ads;  // shows the store build's videos; set by the platform manager

    virtual void Init(sdk::IPhoneHelper* helper) {
        ajo = helper;
        InitAD();
        InitTD();
    }
    virtual void InitAD() {}
    virtual void InitTD() {}
    virtual void Login() {}
    virtual void ExitGame() {}
    virtual void ShowVideoReward(int /*pos*/, const std::string& /*id*/, int /*type*/) {}
    virtual void AnalysisPurchased(float /*price*/, const std::string& /*productName*/) {}
    virtual bool IsHasExit() { return hasExit; }
    virtual std::string GetChannel() { return channel; }
    virtual bool IsEnableAD() { return enableAD; }
    // 0 without a helper or when its answer is not a decimal integer (logged).
    virtual int GetVersionCode();
    virtual std::string GetVersionName() { return ajo ? ajo->GetVersionName() : std::string(); }
    virtual void ShowToast(const std::string& msg, int type) {
        if (ajo) ajo->ShowToast(msg, type);
    }
};

// The store build with rewarded videos.
class PlatformStore : public PlatformBase {
  public:
    PlatformStore() { hasExit = true; }
    void InitAD() override {}
    // The ad scheduler's ShowRewardedVideo(pos).
    void ShowVideoReward(int pos, const std::string& id, int type) override;
    void ExitGame() override;
};

// The build without ads.
class PlatformNormal : public PlatformBase {
  public:
    void InitAD() override {}
    void ShowVideoReward(int, const std::string&, int) override {}
    void ExitGame() override;
};

}  // namespace platform
