#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/Sdk.h"
#include "sdk/Settings.h"

namespace sdk {

// What the desktop services show the player; the game's content layer draws it. Every callback may
// be called at most once; a view that goes away without an answer calls the "no" side.
class IDesktopUi {
  public:
    struct StoreSheet {
        std::string title;        // "1320 Coins"
        std::string price;        // "$4.99"
        std::string notice;       // "demo store: no money is charged"
    };
    struct OfferTask {
        std::string text;
        int reward = 0;
        bool done = false;
    };
    struct OfferWallSheet {
        std::string title;
        std::string unit;  // "tokens", "coins"
        std::vector<OfferTask> tasks;
    };

    virtual ~IDesktopUi() = default;
    virtual void Toast(const std::string& text) = 0;
    // "Quit?" with Yes and No.
    virtual void AskQuit(std::function<void()> onYes) = 0;
    // A full-screen break of `seconds` with a countdown and a close button; done(true) when it was
    // closed after the countdown, done(false) when closed early.
    virtual void ShowVideoBreak(double seconds, std::function<void(bool watched)> done) = 0;
    // Buy / Cancel.
    virtual void ShowStoreSheet(const StoreSheet& sheet, std::function<void(bool buy)> done) = 0;
    // Each task done calls credit(index) once; closing calls closed().
    virtual void ShowOfferWall(const OfferWallSheet& sheet, std::function<void(int task)> credit,
                               std::function<void()> closed) = 0;
};

// The services a desktop player gets, showing their sheets through `ui`. Without a view (null),
// videos, purchases and offer walls fail the way the real services fail when they cannot show.
Sdk MakeDesktopSdk(const Settings& settings, std::shared_ptr<IDesktopUi> ui);

}  // namespace sdk
