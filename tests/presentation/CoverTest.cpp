#include "EngineFixture.h"
#include "content/ScreenCover.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "presentation/CCamera.h"
#include "presentation/CameraUI.h"
#include "presentation/Cover.h"

using namespace engine;
using namespace presentation;

namespace {
class CoverTest : public EngineTest {
  protected:
    // The world is torn down first, so the last size change has no cover of this test left to
    // adapt.
    void TearDown() override {
        EngineTest::TearDown();
        Screen::SetSize(720, 1280);
    }
    // A UI camera (width 720, height 1280..1560) and the cover built as the game scene builds it.
    Cover* Build(int w, int h) {
        // The size is set before the camera exists, so the camera adapts to it from the start. The
        // returned cover belongs to the world, and the pointer is dead once the world is cleared.
        Screen::SetSize(w, h);
        GameObject* cam = CreateObject("UICamera");
        cam->AddComponent<Camera>();
        cam->AddComponent<UICamera>();
        GameObject* canvas = CreateObject<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* root = content::BuildCover(canvas->transform());
        Frame();
        return root->GetComponent<Cover>();
    }
    static bool Shown(const Ref<RectTransform>& bar) { return bar->gameObject()->activeSelf(); }
};
}  // namespace

TEST_F(CoverTest, BarsCoverTheSpareSpaceOfEachScreenShape) {
    struct Case {
        const char* shape;
        int w, h;
        bool sides, ends;
        float margin;  // design px per side
    };
    // Margins follow from the adapted view. The tablet sees 1280 * 1536 / 2048 = 960 across, so
    // (960 - 720) / 2 = 120 per side. The tall phone sees 720 * 2500 / 1000 = 1800 down, so (1800
    // - 1560) / 2 = 120 per end.
    const Case cases[] = {
        {"design ratio", 720, 1280, false, false, 0},
        {"phone inside the range", 1080, 2160, false, false, 0},
        {"tablet", 1536, 2048, true, false, 120},
        {"tall phone", 1000, 2500, false, true, 120},
        {"ultra-wide window", 2560, 1080, true, false, (1280 * 2560 / 1080.0f - 720) / 2},
    };
    for (const Case& c : cases) {
        Cover* cover = Build(c.w, c.h);
        EXPECT_EQ(Shown(cover->left), c.sides) << c.shape;
        EXPECT_EQ(Shown(cover->right), c.sides) << c.shape;
        EXPECT_EQ(Shown(cover->above), c.ends) << c.shape;
        EXPECT_EQ(Shown(cover->below), c.ends) << c.shape;
        // Re-applying (a scene load) keeps the margin covered, however deep it is.
        for (int pass = 0; pass < 2; ++pass) {
            cover->UpdateCover();
            if (c.sides) {
                // A bar may be deeper than the margin but not shallower, hence a lower bound with
                // a small allowance for rounding.
                EXPECT_GE(cover->left->size().x, c.margin - 0.01f) << c.shape;
                EXPECT_EQ(cover->left->size().x, cover->right->size().x) << c.shape;
            }
            if (c.ends) {
                EXPECT_GE(cover->above->size().y, c.margin - 0.01f) << c.shape;
                EXPECT_EQ(cover->above->size().y, cover->below->size().y) << c.shape;
            }
        }
        // Each case needs a world of its own, with a single UI camera.
        World::Get().Clear();
    }
}

TEST_F(CoverTest, FollowsResizesOnceAndNotAfterItIsDestroyed) {
    Cover* cover = Build(720, 1280);
    EXPECT_FALSE(Shown(cover->left));
    UICamera::Current()->gameObject()->DontDestroyOnLoad();
    cover->transform()->parent()->gameObject()->DontDestroyOnLoad();
    // Scene loads re-apply without piling up subscriptions.
    SceneManager::Register(1, "Other", [] {});
    SceneManager::LoadSceneNow(1);
    EXPECT_EQ(UICamera::Current()->onScreenSizeChanged.Count(), 1u);

    Screen::SetSize(1536, 2048);
    Frame();
    EXPECT_TRUE(Shown(cover->left));

    Ref<RectTransform> left = cover->left;
    Destroy(cover);
    Frame();
    EXPECT_EQ(UICamera::Current()->onScreenSizeChanged.Count(), 0u);
    Screen::SetSize(1000, 2500);
    Frame();  // a cover still listening would touch freed memory here
    EXPECT_TRUE(Shown(left)) << "the destroyed cover no longer updates its bars";
}

TEST_F(CoverTest, CameraUIKeepsItsCanvasOnTheMainCamera) {
    Screen::SetSize(1536, 2048);
    GameObject* cam = CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    cam->AddComponent<CCamera>();
    GameObject* ui = CreateObject<RectTransform>("UICanvas");
    auto* canvas = ui->AddComponent<Canvas>();
    ui->AddComponent<CameraUI>();
    Frame();
    EXPECT_EQ(canvas->renderMode, Canvas::RenderMode::ScreenSpaceCamera);
    auto* rt = static_cast<RectTransform*>(ui->transform());
    EXPECT_NEAR(rt->size().x, 960, 0.5);
    EXPECT_NEAR(rt->size().y, 1280, 0.5);

    // The long-lived canvas is put back in camera space after a scene load.
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    SceneManager::Register(1, "Other", [] {});
    ui->DontDestroyOnLoad();
    SceneManager::LoadSceneNow(1);
    EXPECT_EQ(canvas->renderMode, Canvas::RenderMode::ScreenSpaceCamera);
}
