#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;

TEST(EventTest, EveryListenerGetsEveryRaiseAndEmptyRaiseIsHarmless) {
    Event<int> e;
    e.Raise(1);
    std::vector<int> got;
    e.Add([&](int v) { got.push_back(v); });
    e.Add([&](int v) { got.push_back(v * 10); });
    e.Raise(2);
    EXPECT_EQ(got, (std::vector<int>{2, 20}));
}

TEST(EventTest, ListenerRemovedDuringRaiseIsNotCalledAgain) {
    Event<> e;
    std::vector<char> calls;
    Event<>::Handle a = 0, b = 0;
    a = e.Add([&] {
        calls.push_back('a');
        e.Remove(a);  // itself
        e.Remove(b);  // another, not yet called in this raise
    });
    b = e.Add([&] { calls.push_back('b'); });
    e.Add([&] {
        calls.push_back('c');
        e.Add([&] { calls.push_back('n'); });  // first heard at the next raise
    });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'c'}));
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'c', 'n'}));
    e.Remove(12345);  // unknown handle
    EXPECT_EQ(e.Count(), 3u);
}

namespace {
struct Owner : engine::Object {};
}  // namespace

// A static list outlives the components listening to it: a dead owner's listener is never called
// (not even when its owner dies earlier in the same raise) and its entry is dropped.
TEST(EventTest, ListenerBoundToAnOwnerStopsWhenTheOwnerDies) {
    Event<> e;
    std::vector<char> calls;
    auto first = std::make_unique<Owner>();
    auto second = std::make_unique<Owner>();
    e.Add(first.get(), [&] {
        calls.push_back('1');
        second.reset();  // dies mid-raise, before its listener's turn
    });
    e.Add(second.get(), [&] { calls.push_back('2'); });
    e.Add([&] { calls.push_back('u'); });
    EXPECT_EQ(e.Add(nullptr, [&] { calls.push_back('n'); }), 0u);
    e.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'1', 'u'}));
    EXPECT_EQ(e.Count(), 2u);

    first.reset();
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'u'}));
    EXPECT_EQ(e.Count(), 1u);
}
