#pragma once
#include <string>

namespace sdk {

// The phone's helper class: version, native toast, exit, share sheet, clipboard, link install.
class IPhoneHelper {
  public:
    virtual ~IPhoneHelper() = default;
    // Decimal text.
    virtual std::string GetVersionCode() = 0;
    virtual std::string GetVersionName() = 0;
    virtual void ShowToast(const std::string& text, int type) = 0;
    // The platform side handles leaving the app (the game never quits by itself on the back key).
    virtual void ExitGame() = 0;
    virtual void Share(const std::string& content, const std::string& title) = 0;
    // Puts the content on the clipboard and shows `tip`.
    virtual void Copy(const std::string& content, const std::string& tip) = 0;
    virtual std::string Paste() = 0;
    // The install came in through a tracked link.
    virtual bool GetIsLink() = 0;
};

}  // namespace sdk
