#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// Progress of a background scene load. Progress stays at most 0.9 until activation is allowed.
class AsyncOperation {
public:
    ~AsyncOperation();
    float progress() const;
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Event<>& completed() { return completed_; }

private:
    friend class SceneManager;
    int index_ = -1;
    std::thread worker_;
    std::atomic<float> prepared_{0};  // 0..1 written by the worker
    std::atomic<bool> ready_{false};
    bool done_ = false;
    Event<> completed_;
};

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
};

// Scenes registered by build index; loads replace the scene at the end of the frame, in request order.
class SceneManager {
public:
    using Builder = std::function<void()>;
    // Runs on a worker thread before an async load's activation: decode files, warm caches. It must
    // not touch objects. `report` takes 0..1.
    using Preparer = std::function<void(const std::function<void(float)>& report)>;

    static void Register(int buildIndex, const std::string& name, Builder builder, Preparer prepare = {});
    static bool Has(int buildIndex);
    static int IndexOf(const std::string& name);  // -1 when unknown
    static std::string NameOf(int buildIndex);
    static int SceneCount();

    // Queued to the end of the frame; two requests in one frame both load, in order. An unknown index
    // logs an error and does nothing.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Headless runs on a virtual clock prepare async loads on the calling thread, so what a frame
    // sees of a load's progress never depends on how fast a worker thread got going.
    static void SetInlinePreparation(bool inlinePrepare);

    static SceneInfo GetActiveScene();
    static Event<int, const std::string&>& sceneLoaded();

    // Called by the app at the end of every frame (after the world's destroys).
    static void ProcessRequests();
    // Loads at once (outside a frame): for start-up and tests.
    static void LoadSceneNow(int buildIndex);
    // Forgets registrations, pending loads and the active scene (tests).
    static void Reset();
};

}  // namespace engine
