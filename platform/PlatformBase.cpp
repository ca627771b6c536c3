#include "platform/PlatformBase.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/services/Printable.h"
#include "platform/AdNetworkManager.h"

namespace platform {

using engine::Cat;
using engine::Log;

int PlatformBase::GetVersionCode() {
    if (!ajo) return 0;
    std::string text = ajo->GetVersionCode();
    int code = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    // from_chars stops at the first character that is not a digit without reporting an error:
    // "12a" yields 12 with end at the 'a'. Comparing end with the end of the text rejects such
    // answers; empty text fails through ec.
    if (ec != std::errc() || end != text.data() + text.size()) {
        Log::Warning(Cat("getVersionCode answered '", engine::Printable(text), "', not a whole number; using 0"));
        return 0;
    }
    return code;
}

void PlatformStore::ShowVideoReward(int pos, const std::string&, int) {
    Log::Info(Cat("Store platform: showing the rewarded video of position ", pos));
    // The scheduler is long-lived, but a test or a shutdown may have gone ahead of us.
    if (AdNetworkManager* scheduler = ads.Get()) scheduler->ShowRewardedVideo(pos);
    else Log::Warning("ShowVideoReward: no ad scheduler");
}

void PlatformStore::ExitGame() {
    if (!ajo) return;
    ajo->ExitGame();
    Log::Info("Exiting the game");
}

void PlatformNormal::ExitGame() {
    if (!ajo) return;
    ajo->ExitGame();
    Log::Info("Exiting the game");
}

}  // namespace platform
