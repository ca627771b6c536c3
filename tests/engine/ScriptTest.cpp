/*
 * Checks the text scripts that drive the engine: their parsing, their expectations, the input they
 * produce and the state they dump. A script is first loaded, which checks all its lines, and only
 * then ticked frame by frame until it finishes or fails. Input from a script travels through the
 * shared Input state to components, where PressCounter tallies it.
 */
#include <string>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/platform/ScriptRunner.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {
// Counts presses and releases it sees, like a button would.
struct PressCounter : Component {
    int downs = 0, ups = 0;
    void Update() override {
        downs += Input::GetMouseButtonDown();
        ups += Input::GetMouseButtonUp();
    }
};

// Runs a script to its end, one frame per tick, at most `limit` frames.
void RunToEnd(ScriptRunner& s, int limit = 600) {
    for (int i = 0; i < limit && !s.finished(); ++i) {
        // The script ticks before Update, so components see its input in the same frame.
        // Input::EndFrame comes last, after they have read that frame's presses and releases.
        s.Tick();
        World::Get().Update(1.0 / 60.0);
        World::Get().EndFrame();
        Input::EndFrame();
    }
}
}  // namespace

TEST_F(EngineTest, ScriptChecksEveryLineBeforeRunning) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\nfly away\n", "t.txt:2: unknown command \"fly\""},
        {"frames\n", "t.txt:1: usage: frames N"},
        {"# comment\n\nexpect text A \"open\n", "t.txt:3: unterminated quoted text"},
        // Arguments are checked before the first line runs, not when their line comes.
        {"wait 1\nwait -1\n", "t.txt:2: wait needs seconds between 0 and 1000000, got -1"},
        {"wait nan\n", "t.txt:1: wait needs seconds between 0 and 1000000, got nan"},
        {"frames 2.5\n", "t.txt:1: frames needs a count >= 0, got 2.5"},
        {"tapxy 10 y\n", "t.txt:1: tapxy needs coordinates, got y"},
        {"drag 0 0 1 1 -2\n", "t.txt:1: drag needs seconds between 0 and 3600, got -2"},
        {"key hyperspace\n", "t.txt:1: unknown key hyperspace"},
        {"shot no/such/folder/x.png\n", "t.txt:1: shot: the folder no/such/folder does not exist"},
        {"\xEF\xBB\xBF" "wait 1\nwait x\n", "t.txt:2: wait needs seconds between 0 and 1000000, got x"},
    };
    for (const Case& c : cases) {
        ScriptRunner s;
        EXPECT_FALSE(s.LoadText(c.text, "t.txt"));
        EXPECT_TRUE(s.failed());
        EXPECT_EQ(s.error(), c.error);
    }
}

TEST_F(EngineTest, ScriptSkipsAByteOrderMark) {
    ScriptRunner s;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows it; written as one, the f of frames would become part of the last escape.
    EXPECT_TRUE(s.LoadText("\xEF\xBB\xBF" "frames 1\n", "t.txt")) << s.error();
}

TEST_F(EngineTest, FailedExpectationNamesItsLineAndWhatWasSeen) {
    SceneManager::Register(0, "start", [] {
        CreateObject("Shown");
        CreateObject("Hidden")->SetActive(false);
    });
    SceneManager::LoadSceneNow(0);
    ScriptRunner s;
    ASSERT_TRUE(s.LoadText("expect scene 0\nexpect scene start\nexpect active Shown\nexpect inactive Hidden\n"
                           "frames 2\nexpect active Hidden\n",
                           "journey.txt"));
    RunToEnd(s);
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(s.error(), "journey.txt:6: expect active: expected Hidden active, saw inactive");
}

TEST_F(EngineTest, TapAndDragReachComponentsAsPressAndRelease) {
    auto* counter = CreateObject("Button")->AddComponent<PressCounter>();
    ScriptRunner s;
    // Three gestures give three presses and three releases. The drag lasts 0.25 s, about 15
    // frames, and still counts as one press.
    ASSERT_TRUE(s.LoadText("tap Button\ntapxy 100 200\ndrag 0 0 700 1200 0.25\n", "t.txt"));
    RunToEnd(s);
    EXPECT_FALSE(s.failed()) << s.error();
    EXPECT_EQ(counter->downs, 3);
    EXPECT_EQ(counter->ups, 3);
    EXPECT_FALSE(Input::GetMouseButton());
}

TEST_F(EngineTest, DumpReportsSceneAndExtraFields) {
    SceneManager::Register(3, "levels", [] {});
    SceneManager::LoadSceneNow(3);
    ScriptRunner::AddDumpField([](nlohmann::json& j) { j["coins"] = 42; });
    const std::string dump = ScriptRunner::Dump();
    // The searches contain no spaces, so they rely on the dump being written as compact JSON.
    EXPECT_NE(dump.find("\"scene\":3"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"sceneName\":\"levels\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"coins\":42"), std::string::npos) << dump;
}
