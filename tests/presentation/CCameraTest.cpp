#include "EngineFixture.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "presentation/CCamera.h"

using namespace engine;
using presentation::CCamera;

TEST_F(EngineTest, PortraitAdaptationKeepsTheDesignAreaWhole) {
    struct Case {
        int w, h;
        float ortho, virtualWidth, virtualHeight;
    };
    // Design: width fixed at 720, height 1280..1560 (aspects 1.78..2.17).
    const Case cases[] = {
        {720, 1280, 6.4f, 720, 1280},    // exactly the design ratio
        {1080, 2160, 7.2f, 720, 1440},   // inside the range: full width, taller view, no bars
        {1000, 2500, 9.0f, 720, 1800},   // taller than the range: width kept, bars above and below
        {1536, 2048, 6.4f, 960, 1280},   // tablet: height clamped, bars at the sides
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        GameObject* go = CreateObject("Cam");
        go->AddComponent<Camera>();
        auto* cc = go->AddComponent<CCamera>();
        const float ortho = go->GetComponent<Camera>()->orthographicSize;
        EXPECT_NEAR(ortho, c.ortho, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(cc->virtualWidth, c.virtualWidth, 0.5) << c.w << "x" << c.h;
        EXPECT_NEAR(cc->virtualHeight, c.virtualHeight, 0.5) << c.w << "x" << c.h;
        World::Get().Clear();
    }
    Screen::SetSize(720, 1280);
}

TEST_F(EngineTest, ResizingReadaptsOnTheNextFrameAndTellsListeners) {
    Screen::SetSize(720, 1280);
    GameObject* go = CreateObject("Cam");
    go->AddComponent<Camera>();
    auto* cc = go->AddComponent<CCamera>();
    int told = 0;
    cc->onScreenSizeChanged.Add([&] { ++told; });
    Frame();
    EXPECT_EQ(told, 0);
    Screen::SetSize(1536, 2048);
    Frame();
    EXPECT_EQ(told, 1);
    EXPECT_NEAR(cc->virtualWidth, 960, 0.5);
    Screen::SetSize(720, 1280);
}
