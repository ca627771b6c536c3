/*
 * Checks how scene changes fit into the frame: a load asked for with LoadScene waits until the
 * frame ends, and an asynchronous one waits further until its activation is allowed. Both tests
 * register builders under an index and a name, load scene 0 at once as a starting point, ask for
 * other loads and then run frames. Results are read from the active scene, from objects found by
 * name and from the load callbacks.
 */
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

void RegisterThree() {
    SceneManager::Register(0, "start", [] { CreateObject("StartRoot"); });
    SceneManager::Register(1, "home", [] { CreateObject("HomeRoot"); });
    SceneManager::Register(2, "select", [] { CreateObject("SelectRoot"); });
}
}  // namespace

TEST_F(EngineTest, TwoLoadsInOneFrameBothHappenInOrderAndSurvivorsStay) {
    RegisterThree();
    std::vector<std::string> loads;
    // The last field tells whether HomeRoot exists as the event fires. 1:home:h shows that the
    // event follows the scene's builder, 2:select:- that the previous scene's objects can no
    // longer be found by then.
    SceneManager::sceneLoaded().Add([&](int index, const std::string& name) {
        loads.push_back(std::to_string(index) + ":" + name + ":" + (GameObject::Find("HomeRoot") ? "h" : "-"));
    });
    SceneManager::LoadSceneNow(0);
    GameObject* master = CreateObject("Master");
    master->DontDestroyOnLoad();
    SceneManager::LoadScene(1);
    SceneManager::LoadScene(2);
    EXPECT_NE(GameObject::Find("StartRoot"), nullptr) << "loads wait for the end of the frame";
    Frame();
    EXPECT_EQ(loads, (std::vector<std::string>{"0:start:-", "1:home:h", "2:select:-"}));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_EQ(GameObject::Find("StartRoot"), nullptr);
    EXPECT_NE(GameObject::Find("SelectRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Master"), master);
    SceneManager::LoadScene(7);  // unknown: logged, nothing queued
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
}

TEST_F(EngineTest, AsyncLoadHoldsActivationAtNinetyPercent) {
    std::atomic<bool> prepared{false};
    SceneManager::Register(0, "start", [] { CreateObject("StartRoot"); });
    SceneManager::Register(1, "home", [] { CreateObject("HomeRoot"); },
                           [&prepared](const std::function<void(float)>& report) {
                               report(0.5f);
                               prepared = true;
                           });
    SceneManager::LoadSceneNow(0);
    auto op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
    bool completed = false;
    op->completed().Add([&] { completed = true; });
    // Waits up to 200 sleeps of 1 ms without running a frame, so preparation has to advance
    // outside the frame loop; hence the atomic flag.
    for (int i = 0; i < 200 && !prepared; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frame();
        EXPECT_LE(op->progress(), 0.9f);
    }
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("HomeRoot"), nullptr);
}
