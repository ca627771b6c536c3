/*
 * Swaps scenes by destroying the world's objects, except surviving roots, and running a registered
 * builder. Requests only queue up; a listener on the world's end-of-frame event carries them out,
 * ready async loads first and plain ones after. An async load normally prepares on its own thread,
 * which reports back through two atomics, while the scene itself is built on the thread that runs
 * the frame.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Activity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {
struct Entry {
    std::string name;
    SceneManager::Builder builder;
    SceneManager::Preparer prepare;
};
struct State {
    std::map<int, Entry> scenes;
    std::vector<int> pending;
    std::vector<std::shared_ptr<AsyncOperation>> async;
    SceneInfo active;
    Event<int, const std::string&> loaded;
    bool hooked = false;
    bool inlinePrepare = false;
};
State& S() {
    static State s;
    return s;
}
// Adds the end-of-frame listener once. Reset leaves the flag set because World::Clear keeps its
// listeners; with the flag cleared, a second listener would be added beside the first.
void Hook() {
    if (S().hooked) return;
    S().hooked = true;
    World::Get().OnEndFrame().Add([] { SceneManager::ProcessRequests(); });
}
}  // namespace

AsyncOperation::~AsyncOperation() {
    // Destroying a std::thread that is still joinable terminates the process, so this waits for
    // the preparation to finish.
    if (worker_.joinable()) worker_.join();
}

float AsyncOperation::progress() const {
    if (done_) return 1.0f;
    // Half-finished preparation gives 0.45, and finished preparation holds at 0.9 until the scene
    // is built and done_ is set.
    return 0.9f * prepared_.load();
}

void SceneManager::Register(int buildIndex, const std::string& name, Builder builder, Preparer prepare) {
    Hook();
    S().scenes[buildIndex] = {name, std::move(builder), std::move(prepare)};
}

bool SceneManager::Has(int buildIndex) { return S().scenes.count(buildIndex) != 0; }

int SceneManager::IndexOf(const std::string& name) {
    for (auto& [index, e] : S().scenes)
        if (e.name == name) return index;
    return -1;
}

std::string SceneManager::NameOf(int buildIndex) {
    auto it = S().scenes.find(buildIndex);
    return it == S().scenes.end() ? std::string() : it->second.name;
}

int SceneManager::SceneCount() { return static_cast<int>(S().scenes.size()); }

void SceneManager::LoadScene(int buildIndex) {
    if (!Has(buildIndex)) {
        Log::Error(Cat("LoadScene: no scene with build index ", buildIndex));
        return;
    }
    Hook();
    S().pending.push_back(buildIndex);
    Activity::KeepAwake();
}

void SceneManager::LoadScene(const std::string& name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("LoadScene: no scene named \"" + name + "\"");
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->index_ = buildIndex;
    if (!Has(buildIndex)) {
        Log::Error(Cat("LoadSceneAsync: no scene with build index ", buildIndex));
        op->done_ = true;
        return op;
    }
    Hook();
    // Copied here, so the worker does not read the scene map while the main thread may be changing
    // it.
    Preparer prepare = S().scenes[buildIndex].prepare;
    AsyncOperation* raw = op.get();
    auto work = [raw, prepare] {
        if (prepare) {
            try {
                prepare([raw](float p) { raw->prepared_.store(p < 0 ? 0 : (p > 1 ? 1 : p)); });
            } catch (const std::exception& e) {
                Log::Error(std::string("LoadSceneAsync: preparing the scene failed: ") + e.what());
            }
        }
        // Also reached after a std::exception from the preparer, so the scene still loads instead
        // of the operation waiting forever.
        raw->prepared_.store(1.0f);
        raw->ready_.store(true);
    };
    if (S().inlinePrepare)
        work();
    else
        op->worker_ = std::thread(work);
    S().async.push_back(op);
    return op;
}

void SceneManager::SetInlinePreparation(bool inlinePrepare) { S().inlinePrepare = inlinePrepare; }

SceneInfo SceneManager::GetActiveScene() { return S().active; }

Event<int, const std::string&>& SceneManager::sceneLoaded() { return S().loaded; }

void SceneManager::LoadSceneNow(int buildIndex) {
    auto it = S().scenes.find(buildIndex);
    if (it == S().scenes.end()) {
        Log::Error(Cat("LoadScene: no scene with build index ", buildIndex));
        return;
    }
    // The old objects go first, so their destroy callbacks still see the old scene as the active
    // one.
    World::Get().DestroySceneObjects();
    Activity::Stir(Time::unscaledTime());  // a new screen shows its ambient motion for a while
    S().active = {buildIndex, it->second.name};
    Log::Info(Cat("Scene ", buildIndex, " (", it->second.name, ") loading"));
    Builder builder = it->second.builder;  // copy: the builder may register scenes
    if (builder) builder();
    S().loaded.Raise(buildIndex, S().active.name);
}

void SceneManager::ProcessRequests() {
    // Async loads whose preparation is over and whose activation is allowed join the queue in order.
    auto& async = S().async;
    for (size_t i = 0; i < async.size();) {
        // This shared pointer keeps the operation alive after it leaves the list.
        auto op = async[i];
        if (op->ready_.load() && op->allowSceneActivation) {
            if (op->worker_.joinable()) op->worker_.join();
            // Removed before the load runs, because the builder may append new async loads to this
            // list. The index stays put, as the next entry has moved into its place.
            async.erase(async.begin() + static_cast<long>(i));
            // Completion is told after the scene is in place.
            LoadSceneNow(op->index_);
            op->done_ = true;
            op->completed_.Raise();
        } else {
            ++i;
        }
    }
    std::vector<int> pending;
    // Swapped out first, so a LoadScene call made by one of these builders waits for the next
    // frame instead of growing the list being walked.
    pending.swap(S().pending);
    for (int index : pending) LoadSceneNow(index);
    if (!async.empty()) Activity::KeepAwake();  // a worker is preparing a scene: keep asking
}

void SceneManager::Reset() {
    for (auto& op : S().async)
        if (op->worker_.joinable()) op->worker_.join();
    S().async.clear();
    S().scenes.clear();
    S().pending.clear();
    S().active = {};
    S().loaded.Clear();
}

}  // namespace engine
