/*
 * Pins the order in which the engine calls components and the moment at which objects really
 * disappear. Small components write into a journal or a counter, the tests step whole frames
 * through EngineTest, and the record is compared with the expected sequence. Destruction is
 * deferred to the end of a frame, so raw pointers must not be used after that frame; Ref handles
 * are what the tests check instead. Later tests cover lookup, templates and leaving the process
 * while a scene is alive.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {
// Records its lifecycle calls into a shared journal.
struct Recorder : Component {
    // Borrowed, not owned: it must outlive the component, because OnDestroy still writes to it.
    std::vector<std::string>* journal;
    std::string id;
    Recorder(std::vector<std::string>* j, std::string i) : journal(j), id(std::move(i)) {}
    void Awake() override { journal->push_back(id + ".Awake"); }
    void OnEnable() override { journal->push_back(id + ".OnEnable"); }
    void OnDisable() override { journal->push_back(id + ".OnDisable"); }
    void Start() override { journal->push_back(id + ".Start"); }
    void Update() override { journal->push_back(id + ".Update"); }
    void LateUpdate() override { journal->push_back(id + ".LateUpdate"); }
    void OnDestroy() override { journal->push_back(id + ".OnDestroy"); }
};

// Destroys its own object from inside Update, the case where freeing it at once would pull the
// component away under its running method.
struct SelfDestroyer : Component {
    int updates = 0;
    void Update() override {
        ++updates;
        Destroy(gameObject());
        Destroy(gameObject());  // a repeat is harmless
    }
};

// Adds a component to its own object while the frame's updates are running, so the set of
// components grows during the pass over it.
struct Spawner : Component {
    int* spawnedUpdates;
    explicit Spawner(int* c) : spawnedUpdates(c) {}
    struct Child : Component {
        int* count;
        explicit Child(int* c) : count(c) {}
        void Update() override { ++*count; }
    };
    // Limits the spawn to one child; without it each frame would add another and the exact counts
    // in the test would not hold.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        gameObject()->AddComponent<Child>(spawnedUpdates);
    }
};
}  // namespace

TEST_F(EngineTest, LifecycleOrderAcrossFramesAndDestroy) {
    auto& j = journal;
    GameObject* go = CreateObject("A");
    go->AddComponent<Recorder>(&j, "a");
    // Awake and OnEnable run inside AddComponent, before any frame, while Start waits for the
    // first frame. Clearing the journal after each check keeps the next comparison to the calls of
    // one step.
    EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    j.clear();
    Frame();
    EXPECT_EQ(j, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    j.clear();
    Destroy(go);
    EXPECT_FALSE(Ref<GameObject>(go) == nullptr) << "destroy takes effect at the end of the frame";
    Frame();
    // The doomed object still gets a full frame of updates, without a second Start, and is
    // disabled before it is destroyed.
    EXPECT_EQ(j, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(EngineTest, InactiveObjectsAreNotAwakeUntilActivated) {
    auto& j = journal;
    GameObject* parent = CreateObject("P");
    // Switched off before the child exists, so the component is added under an inactive parent and
    // even its Awake is held back.
    parent->SetActive(false);
    GameObject* child = CreateObject("C", parent->transform());
    child->AddComponent<Recorder>(&j, "c");
    Frame();
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    // Activation calls Awake and OnEnable at once; no frame is needed.
    parent->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(true);  // repeating the state does nothing
    EXPECT_EQ(j.size(), 2u);
    j.clear();
    // No frame has run since the activation, so Start is still pending. Going inactive must hold
    // it back too, which leaves OnDisable as the only entry.
    parent->SetActive(false);
    Frame();
    EXPECT_EQ(j, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(EngineTest, DisabledComponentGetsNoUpdate) {
    auto& j = journal;
    auto* r = CreateObject("A")->AddComponent<Recorder>(&j, "a");
    r->SetEnabled(false);
    // Drops the calls made while adding and disabling, so the empty journal below speaks for the
    // frame alone.
    j.clear();
    Frame();
    EXPECT_TRUE(j.empty());
    r->SetEnabled(true);
    Frame();
    // Awake is not repeated, and Start comes only now, in the first frame in which the component
    // is enabled.
    EXPECT_EQ(j, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(EngineTest, CallbackThatDestroysItsOwnerRunsOnceAndLeavesNoHandle) {
    GameObject* go = CreateObject("Doomed");
    auto* c = go->AddComponent<SelfDestroyer>();
    // Handles are taken before the frame because go and c dangle after it. The object and its
    // component are tracked separately, since both handles have to turn empty.
    Ref<GameObject> ref(go);
    Ref<SelfDestroyer> cref(c);
    Frame();
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(cref, nullptr);
    Frames(3);
    EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsNextFrame) {
    // The components keep a pointer to this local, so no frame may run after the test body
    // returns.
    int childUpdates = 0;
    CreateObject("S")->AddComponent<Spawner>(&childUpdates);
    Frame();
    EXPECT_EQ(childUpdates, 0);
    Frame();
    EXPECT_EQ(childUpdates, 1);
}

TEST_F(EngineTest, StaleHandleStaysEmptyAfterSlotReuse) {
    GameObject* first = CreateObject("first");
    Ref<GameObject> stale(first);
    // Read now, because the object is gone after the next frame.
    const uint32_t slot = first->Slot();
    Destroy(first);
    Frame();
    // Create until the freed slot is handed out again.
    GameObject* reuse = nullptr;
    for (int i = 0; i < 8 && !reuse; ++i) {
        GameObject* g = CreateObject("again");
        if (g->Slot() == slot) reuse = g;
        // Components draw slots from the same registry, so the freed slot may go to a component of
        // the new object instead of the object itself.
        for (auto& c : g->components())
            if (c->Slot() == slot) reuse = g;
    }
    // Without a real reuse the checks below would prove nothing: a handle to a slot that is still
    // free is empty anyway.
    ASSERT_NE(reuse, nullptr) << "the registry should recycle freed slots";
    EXPECT_EQ(stale, nullptr);
    EXPECT_EQ(stale.Get(), nullptr);
}

TEST_F(EngineTest, DestroyingParentDestroysChildrenAndDelayedDestroyWaits) {
    auto& j = journal;
    GameObject* p = CreateObject("P");
    GameObject* c = CreateObject("C", p->transform());
    c->AddComponent<Recorder>(&j, "c");
    Ref<GameObject> child(c);
    Destroy(p, 0.5);
    // 29 frames of 1/60 s are about 0.483 s, just short of the delay; the 30th reaches it.
    Frames(29);
    EXPECT_NE(child, nullptr);
    Frame();  // exactly 0.5 s
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(j.back(), "c.OnDestroy");
}

TEST_F(EngineTest, FindByNamePathAndTagSkipInactive) {
    GameObject* root = CreateObject("Root");
    GameObject* board = CreateObject("Board", root->transform());
    GameObject* line = CreateObject("Line", board->transform());
    line->SetTag("Answer");
    EXPECT_EQ(GameObject::Find("Line"), line);
    EXPECT_EQ(GameObject::Find("Root/Board/Line"), line);
    // A path may start below the root, but it must name each level from there on, which is why
    // Root/Line finds nothing.
    EXPECT_EQ(GameObject::Find("Board/Line"), line);
    EXPECT_EQ(GameObject::Find("Root/Line"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Answer"), line);
    // Line itself is never switched off; being under an inactive parent is enough to hide it from
    // the global searches.
    board->SetActive(false);
    EXPECT_EQ(GameObject::Find("Line"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Answer"), nullptr);
    EXPECT_EQ(root->transform()->Find("Board/Line"), line->transform()) << "transform lookup sees inactive";
}

TEST_F(EngineTest, TemplatesBuildFreshTreesAndUnknownNameIsNull) {
    Templates::Register("Cell", [](Transform* parent) {
        GameObject* cell = CreateObject("Cell", parent);
        CreateObject("Letter", cell->transform());
        return cell;
    });
    GameObject* board = CreateObject("Board");
    GameObject* a = Templates::Instantiate("Cell", board->transform());
    GameObject* b = Templates::Instantiate("Cell", board->transform());
    EXPECT_NE(a, b);
    // Only direct children count: the two cells, not the letters inside them.
    EXPECT_EQ(board->transform()->childCount(), 2);
    EXPECT_EQ(a->transform()->GetChild(0)->gameObject()->name(), "Letter");
    EXPECT_EQ(Templates::Instantiate("Missing"), nullptr);
    // The registry is reached through static calls and belongs to no local object, so the entry is
    // removed by hand.
    Templates::Clear();
}

// Libraries end the process with exit() while a scene is alive (Xlib does when the display goes);
// tearing down the statics then must not touch memory that is already freed.
TEST(EngineExitDeathTest, ExitWithALiveSceneLeavesTheHeapIntact) {
    // This style starts the test program afresh for the child process instead of going on from a
    // plain fork, so the child does not inherit a half-copied threaded state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so its objects never enter this one's world. exit() runs
    // the destructors of statics, and a crash there would end the child by a signal instead of
    // code 0. The empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            GameObject* root = CreateObject("Root");
            for (int i = 0; i < 100; ++i) CreateObject("Child", root->transform())->AddComponent<SelfDestroyer>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
