#include <gtest/gtest.h>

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
