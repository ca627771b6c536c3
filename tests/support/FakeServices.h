/*
 * Records what game code asks of its dialog, analytics, video and bonus word services, so a test
 * can check the calls without any real service. FakeServices creates one fake of each kind and
 * installs it in a core::GameServices, which the test hands to the code under test. The test sets
 * answers on the fakes beforehand and reads their lists and counters afterwards.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameServices.h"

namespace testing_support {

// Services whose answers a test sets and whose calls it reads back.
struct FakeDialogs : core::IDialogService {
    // Set by the test alone: showing a dialog does not turn showing on. opens is the result of
    // both show methods, and a refused request is still recorded.
    bool showing = false, social = false, opens = true;
    std::vector<core::DialogType> shown;
    bool ShowDialog(core::DialogType type, core::DialogShow) override {
        shown.push_back(type);
        return opens;
    }
    bool IsDialogShowing() const override { return showing; }
    bool IsSocialShowing() const override { return social; }
    // The questions asked ("title|content|yes|no"); the last one's yes answer waits in onYes.
    std::vector<std::string> questions;
    // Each new question replaces this answer. It is empty until the first question, and calling an
    // empty std::function throws.
    std::function<void()> onYes;
    bool ShowYesNoDialog(const std::string& title, const std::string& content, const std::string& yes,
                         const std::string& no, std::function<void()> yesAnswer, core::DialogShow) override {
        questions.push_back(title + "|" + content + "|" + yes + "|" + no);
        onYes = std::move(yesAnswer);
        return opens;
    }
};

struct FakeAnalytics : core::IAnalyticsService {
    std::vector<std::string> events;
    void LogEvent(std::string_view name) override { events.emplace_back(name); }
};

struct FakeVideos : core::IRewardedVideoService {
    // Optional hook for playing out a video's result. Left empty, a request is only counted.
    std::function<void(core::VideoRewardAdPos, std::string_view, int, float)> onShow;
    int asks = 0;
    void ShowVideoReward(core::VideoRewardAdPos pos, std::string_view id, int type, float delay) override {
        // Counted before the hook runs, so the hook already sees the current request in asks.
        ++asks;
        if (onShow) onShow(pos, id, type, delay);
    }
};

struct FakeBonusWords : core::IBonusWordService {
    std::vector<std::string> words;
    void ProcessExtraWord(const std::string& word) override { words.push_back(word); }
};

// A services object with every fake installed.
struct FakeServices {
    // Kept under the concrete types, so a test can still change answers and read records after
    // installation.
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
    std::shared_ptr<FakeVideos> videos = std::make_shared<FakeVideos>();
    std::shared_ptr<FakeBonusWords> bonusWords = std::make_shared<FakeBonusWords>();
    core::GameServices services;
    FakeServices() {
        services.SetDialogs(dialogs);
        services.SetAnalytics(analytics);
        services.SetVideos(videos);
        services.SetBonusWords(bonusWords);
    }
};

}  // namespace testing_support
