#include "content/DesktopSheets.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/Layers.h"
#include "content/UiBuild.h"
#include "engine/core/Input.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/OrientationSwitch.h"
#include "presentation/SoundManager.h"
#include "core/GameServices.h"
#include "ui/Toast.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

// Overlay places sheets on this layer and OpenSheets recognises them by it, so both must use the
// same constant.
constexpr const char* kSdkLayer = layers::kSheets;
const Color kDim(0.04f, 0.02f, 0.12f, 0.72f);

// Escape and Return/Space for the sheet in front (the screens beneath never see them): each presses
// its button when that is interactable (and, for the default, ready).
class SheetKeys : public Component {
  public:
    Ref<Button> back, byDefault;
    // Left empty, it means the default button is ready at any time; the video break is the one
    // sheet that sets it.
    std::function<bool()> defaultReady;

    void Update() override {
        // Every open sheet's component runs each frame, so all but the front one have to stop
        // here, or one key press would answer several sheets.
        if (FrontSheetKeys() != this) return;
        // Overlay claims these keys for the sheets, which is why they are read through the claimed
        // call and not the ordinary one.
        const bool escape = Input::GetClaimedKeyDown(KeyCode::Escape);
        const bool enter = Input::GetClaimedKeyDown(KeyCode::Return) || Input::GetClaimedKeyDown(KeyCode::Space);
        // Escape wins when both keys go down in the same frame. A sheet without the matching
        // button ignores the key.
        Button* b = escape ? back.Get() : enter ? byDefault.Get() : nullptr;
        if (!b || !b->IsInteractable() || (!escape && defaultReady && !defaultReady())) return;
        // Raising the click runs the same handler as a tap, with its sound and its single answer.
        b->onClick.Raise();
    }
    // Sheets without this component are passed over. A toast at order 900 therefore does not keep
    // the keys from a quit question at 800. The result is null when no open sheet takes keys.
    static SheetKeys* FrontSheetKeys() {
        for (Transform* open : OpenSheets())
            if (auto* keys = open->gameObject()->GetComponent<SheetKeys>()) return keys;
        return nullptr;
    }
};

// A full-screen canvas above every other layer but the toast's, kept across scene loads.
RectTransform* Overlay(const std::string& name, int order) {
    layers::Register();
    // Set again with every sheet: the same claim each time, and it outlives an input reset.
    Input::SetKeyClaim([](KeyCode k) {
        return (k == KeyCode::Escape || k == KeyCode::Return || k == KeyCode::Space) && SheetKeys::FrontSheetKeys();
    });
    GameObject* go = CreateObject<RectTransform>(name);
    go->DontDestroyOnLoad();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = kSdkLayer;
    canvas->sortingOrder = order;
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta({theme::kDesignWidth, theme::kDesignHeight});
    // A wide window shows the whole sheet, at the size a portrait letterbox gives it.
    auto* fit = go->AddComponent<presentation::DialogFit>();
    fit->card = rt;
    fit->margin = 0;
    return rt;
}

RectTransform* Dim(RectTransform* overlay) {
    // Wide enough for the sides of a wide window too.
    RectTransform* dim = Node("Dim", overlay, 360, 640, 4000, 1280 * 1.4f);
    dim->gameObject()->AddComponent<Image>()->color = kDim;
    // Swallows taps meant for the screen below.
    auto* block = dim->gameObject()->AddComponent<Button>();
    block->pressedColor = kDim;
    // At scale 1 the backdrop does not shrink under a press.
    block->pressedScale = 1;
    return dim;
}

// Adds no click sound of its own, so the handlers in this file call PlayClick themselves.
Button* TextButton(Transform* parent, const std::string& name, float x, float y, float w, float h,
                   const std::string& sprite, const std::string& label, float size = 34) {
    RectTransform* rt = Node(name, parent, x, y, w, h);
    AddImage(rt, sprite, {44, 40, 44, 40});
    Text* t = Label(rt, "Label", w / 2, h / 2 - 4, w - 30, h - 16, label, kTitleFont, size, Color::White());
    t->shadowColor = Color(0.1f, 0.1f, 0.3f, 0.35f);
    return rt->gameObject()->AddComponent<Button>();
}

// One answer per sheet: the first wins, later taps (or the sheet going away) do nothing.
template <class F>
struct Once {
    // Handlers are copied into the buttons' events, so the callback sits behind a shared pointer.
    // Cancel and Buy each hold a copy of the same Once, and the first press empties it for both.
    std::shared_ptr<F> fn;
    explicit Once(F f) : fn(std::make_shared<F>(std::move(f))) {}
    template <class... A>
    void operator()(A&&... a) const {
        // This also covers a sheet opened with an empty callback: the press closes it and nothing
        // else happens.
        if (!*fn) return;
        // The callback is taken out before it runs, so if it leads back here, the second call
        // finds nothing to do.
        F call = std::move(*fn);
        *fn = nullptr;
        call(std::forward<A>(a)...);
    }
};

// The countdown of the rewarded break; closing after it pays.
class VideoBreak : public Component {
  public:
    double remaining = 5;
    // Update divides by this, so it must be above 0.
    double length = 5;
    Ref<Text> countdown, hint;
    Ref<Image> fill;
    Ref<RectTransform> glow;
    // Holds a callback only as long as the answer is owed; Close and OnDestroy both empty it
    // before calling.
    std::function<void(bool)> done;

    void Update() override {
        // Unscaled time keeps the break running while the game's own time is stopped. The floor of
        // 0 is what the later tests for the end rely on.
        remaining = std::max(0.0, remaining - Time::unscaledDeltaTime());
        // The bar fills as time runs out: with a length of 5 and 2 seconds remaining it stands at
        // 1 - 2 / 5 = 0.6.
        if (auto* f = fill.Get()) f->fillAmount = static_cast<float>(1.0 - remaining / length);
        if (auto* c = countdown.Get()) {
            // The word is wider than a digit, so it gets a smaller font to fit the badge.
            c->fontSize = remaining > 0 ? 120.0f : 64.0f;
            // Rounding up shows 5 for 4.2 seconds and keeps the 1 up until the time is really
            // over, so 0 never appears.
            c->text = remaining > 0 ? std::to_string(static_cast<int>(std::ceil(remaining))) : "Done";
        }
        if (auto* h = hint.Get())
            h->text = remaining > 0 ? "Your reward is on its way. Closing now skips it."
                                    : "Reward ready! Close to collect it.";
        if (auto* g = glow.Get()) {
            // The rays swell and shrink between 0.95 and 1.05 of their size, about once every two
            // seconds.
            float s = 1.0f + 0.05f * std::sin(static_cast<float>(Time::unscaledTime()) * 3.0f);
            g->SetLocalScale(s);
        }
    }
    void Close() {
        // The reward depends on this moment alone: closing with any time left counts as not
        // watched.
        bool watched = remaining <= 0;
        Log::Info(watched ? "Rewarded break watched to the end" : "Rewarded break closed early");
        World::Get().Destroy(gameObject());
        if (done) {
            // Destroy only marks the object, so the callback is still here. Emptying it before the
            // call makes OnDestroy, which comes later, find nothing to answer; otherwise the
            // caller would hear twice.
            auto d = std::move(done);
            done = nullptr;
            d(watched);
        }
    }
    void OnDestroy() override {
        // Gone without an answer (shutdown): an early close, which pays nothing.
        if (done) {
            auto d = std::move(done);
            done = nullptr;
            d(false);
        }
    }
};

}  // namespace

// Front sheet first. The list is made afresh on each call, so it holds plain pointers that are
// good for immediate use and should not be stored.
std::vector<Transform*> OpenSheets() {
    std::vector<std::pair<int, Transform*>> found;
    for (Transform* root : World::Get().Roots()) {
        GameObject* go = root->gameObject();
        // A sheet closed during this frame still exists until the world removes it. Skipping it
        // here hands the keys to the next sheet at once.
        if (go->IsDestroyPending() || !go->activeInHierarchy()) continue;
        auto* canvas = go->GetComponent<Canvas>();
        if (canvas && canvas->overrideSorting && canvas->sortingLayerName == kSdkLayer)
            found.emplace_back(canvas->sortingOrder, root);
    }
    // Descending by sorting order, so 800, 950, 900 becomes 950, 900, 800. Sheets of equal order
    // keep the order of the roots.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Transform*> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

void DesktopSheets::Toast(const std::string& text) {
    Log::Info(Cat("Toast: ", text));
    // The game's own toast when the shell is up; a plate of our own before it exists.
    if (services_.Toasts().IsAvailable()) {
        services_.Toasts().ShowMessage(text, 1.5f);
        return;
    }
    RectTransform* overlay = Overlay("SdkToast", 900);
    RectTransform* plate = Node("Plate", overlay, 360, 1080, 600, 96);
    AddImage(plate, "ui/panel.svg", {40, 40, 40, 40})->color = Color(0.12f, 0.09f, 0.3f, 0.92f);
    Label(plate, "Text", 300, 48, 560, 80, text, kLabelFont, 28, theme::kCream);
    World::Get().Destroy(overlay->gameObject(), 1.5);
}

void DesktopSheets::AskQuit(std::function<void()> onYes) {
    // The back key again while the question is up answers No, as a second Escape would anywhere.
    for (Transform* open : OpenSheets()) {
        if (open->gameObject()->name() != "QuitSheet") continue;
        Log::Info("Quit declined with the back key");
        World::Get().Destroy(open->gameObject());
        return;
    }
    RectTransform* overlay = Overlay("QuitSheet", 800);
    Dim(overlay);
    RectTransform* card = Node("Card", overlay, 360, 640, 560, 360);
    AddImage(card, "ui/panel.svg", {48, 48, 48, 48});
    Label(card, "Title", 280, 90, 500, 80, "Quit?", kTitleFont, 56, theme::kCardTitle);
    Label(card, "Detail", 280, 160, 500, 50, "Your progress is saved.", kBodyFont, 26, theme::kCardMuted);
    GameObject* go = overlay->gameObject();
    Once<std::function<void()>> yes(std::move(onYes));
    TextButton(card, "YesButton", 150, 270, 220, 90, "ui/button_pink.svg", "Yes")->onClick.Add(go, [go, yes, s = &services_] {
        s->Audio().PlayButton();
        World::Get().Destroy(go);
        yes();
    });
    Button* no = TextButton(card, "NoButton", 410, 270, 220, 90, "ui/button_green.svg", "No");
    no->onClick.Add(go, [go, s = &services_] {
        s->Audio().PlayButton();
        World::Get().Destroy(go);
    });
    // Staying is the safe answer to both keys.
    auto* keys = go->AddComponent<SheetKeys>();
    keys->back = no;
    keys->byDefault = no;
}

void DesktopSheets::ShowVideoBreak(double seconds, std::function<void(bool)> done) {
    RectTransform* overlay = Overlay("VideoBreak", 1000);
    RectTransform* bg = Node("Background", overlay, 360, 640, 720 * 1.4f, 1280 * 1.4f);
    AddImage(bg, "game/background.svg");
    Dim(overlay)->GetComponent<Image>()->color = Color(0.05f, 0.02f, 0.18f, 0.35f);
    RectTransform* rays = Node("Rays", overlay, 360, 560, 900, 900);
    AddImage(rays, "game/light_rays.svg")->color = Color(1, 1, 1, 0.35f);
    // A cream disc on a soft halo carries the seconds left.
    RectTransform* halo = Node("Halo", overlay, 360, 560, 300, 300);
    AddImage(halo, "ui/dot.svg")->color = Color(1, 1, 1, 0.16f);
    RectTransform* badge = Node("Badge", halo, 150, 150, 240, 240);
    AddImage(badge, "ui/dot.svg")->color = theme::kCream;
    Label(overlay, "Title", 360, 250, 640, 90, "A short break", kTitleFont, 58, theme::kCream)->shadowColor =
        Color(0.1f, 0.05f, 0.3f, 0.5f);
    Text* count = Label(badge, "Countdown", 120, 114, 200, 160, std::to_string(static_cast<int>(std::ceil(seconds))),
                        kTitleFont, 120, theme::kCardTitle);
    Text* hint = Label(overlay, "Hint", 360, 800, 680, 80, "", kLabelFont, 28, theme::kLilac);
    Label(overlay, "Note", 360, 1150, 640, 60, "A rewarded break of this game, no advert is shown.", kBodyFont, 22,
          Color(0.85f, 0.82f, 1.0f, 0.7f));
    RectTransform* track = Node("Track", overlay, 360, 900, 520, 36);
    AddImage(track, "ui/bar_track.svg", {18, 18, 18, 18});
    RectTransform* fillRt = Node("Fill", track, 260, 18, 520, 36);
    Image* fill = AddImage(fillRt, "ui/bar_fill.svg", {18, 18, 18, 18});
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;

    auto* brk = overlay->gameObject()->AddComponent<VideoBreak>();
    brk->remaining = brk->length = seconds;
    brk->countdown = count;
    brk->hint = hint;
    brk->fill = fill;
    brk->glow = rays;
    brk->done = std::move(done);
    RectTransform* close = Node("CloseButton", overlay, 640, 90, 88, 88);
    AddImage(close, "ui/button_grey.svg", {40, 40, 40, 40});
    Label(close, "X", 44, 40, 80, 80, "×", kTitleFont, 56, Color::White());
    Button* closeButton = close->gameObject()->AddComponent<Button>();
    closeButton->onClick.Add(brk, [brk, s = &services_] {
        s->Audio().PlayButton();
        brk->Close();
    });
    // Escape closes at any time (early: unpaid); Return and Space once the reward is ready.
    auto* keys = overlay->gameObject()->AddComponent<SheetKeys>();
    keys->back = closeButton;
    keys->byDefault = closeButton;
    keys->defaultReady = [brk = Ref<VideoBreak>(brk)] { return brk && brk->remaining <= 0; };
    brk->Update();
}

void DesktopSheets::ShowStoreSheet(const StoreSheet& sheet, std::function<void(bool)> done) {
    RectTransform* overlay = Overlay("StoreSheet", 950);
    Dim(overlay);
    RectTransform* card = Node("Card", overlay, 360, 1000, 680, 470);
    AddImage(card, "ui/panel.svg", {48, 48, 48, 48});
    Label(card, "Store", 340, 56, 600, 50, "Demo store", kLabelFont, 28, theme::kCardMuted);
    RectTransform* coin = Node("Coin", card, 120, 160, 110, 110);
    AddImage(coin, "ui/coin.svg");
    Label(card, "Title", 390, 135, 420, 70, sheet.title, kTitleFont, 48, theme::kCardTitle,
          TextAnchor::MiddleLeft);
    Label(card, "Price", 390, 195, 420, 50, sheet.price, kTitleFont, 36, theme::kCoral, TextAnchor::MiddleLeft);
    RectTransform* notice = Node("Notice", card, 340, 285, 600, 60);
    AddImage(notice, "ui/row.svg", {24, 24, 24, 24})->color = Color(1.0f, 0.96f, 0.86f, 1);
    AddText(Node("Text", notice, 300, 30, 580, 56), sheet.notice, kLabelFont, 28, theme::kInk);
    GameObject* go = overlay->gameObject();
    Once<std::function<void(bool)>> answer(std::move(done));
    Button* cancel = TextButton(card, "CancelButton", 190, 390, 260, 92, "ui/button_grey.svg", "Cancel");
    cancel->onClick.Add(go, [go, answer, s = &services_] {
        s->Audio().PlayButton();
        World::Get().Destroy(go);
        answer(false);
    });
    Button* buy = TextButton(card, "BuyButton", 490, 390, 260, 92, "ui/button_green.svg", "Buy");
    buy->onClick.Add(go, [go, answer, s = &services_] {
        s->Audio().PlayButton();
        World::Get().Destroy(go);
        answer(true);
    });
    auto* keys = go->AddComponent<SheetKeys>();
    keys->back = cancel;
    keys->byDefault = buy;
}

void DesktopSheets::ShowOfferWall(const OfferWallSheet& sheet, std::function<void(int)> credit,
                                  std::function<void()> closed) {
    RectTransform* overlay = Overlay("OfferWall", 950);
    Dim(overlay);
    const float h = 300 + 130 * static_cast<float>(sheet.tasks.size());
    RectTransform* card = Node("Card", overlay, 360, 640, 660, h);
    AddImage(card, "ui/panel.svg", {48, 48, 48, 48});
    Label(card, "Title", 330, 70, 600, 70, sheet.title, kTitleFont, 44, theme::kCardTitle);
    RectTransform* demo = Node("DemoBadge", card, 330, 130, 560, 44);
    AddImage(demo, "ui/row_gold.svg", {20, 20, 20, 20});
    AddText(Node("Text", demo, 280, 22, 540, 40), "DEMO: sample tasks, press Do it to credit", kLabelFont, 24,
            theme::kInk);
    auto sharedCredit = std::make_shared<std::function<void(int)>>(std::move(credit));
    for (size_t i = 0; i < sheet.tasks.size(); ++i) {
        const auto& task = sheet.tasks[i];
        const float y = 230 + 130 * static_cast<float>(i);
        RectTransform* row = Node("Task" + std::to_string(i), card, 330, y, 600, 112);
        AddImage(row, "ui/row.svg", {24, 24, 24, 24});
        Label(row, "Text", 200, 36, 360, 50, task.text, kLabelFont, 24, theme::kInk, TextAnchor::MiddleLeft);
        Label(row, "Reward", 200, 80, 360, 40, "+" + std::to_string(task.reward) + " " + sheet.unit, kTitleFont, 26,
              theme::kCoral, TextAnchor::MiddleLeft);
        Button* b = TextButton(row, "DoneButton", 500, 56, 170, 80, task.done ? "ui/button_grey.svg" : "ui/button_blue.svg",
                               task.done ? "Done" : "Do it", 30);
        b->interactable = !task.done;
        const int index = static_cast<int>(i);
        b->onClick.Add(b, [b, index, sharedCredit, s = &services_] {
            s->Audio().PlayButton();
            b->interactable = false;
            if (auto* t = b->gameObject()->GetComponentInChildren<Text>()) t->text = "Done";
            if (*sharedCredit) (*sharedCredit)(index);
        });
    }
    GameObject* go = overlay->gameObject();
    Once<std::function<void()>> close(std::move(closed));
    Button* closeButton = TextButton(card, "CloseButton", 330, h - 80, 280, 90, "ui/button_pink.svg", "Close");
    closeButton->onClick.Add(go, [go, close, s = &services_] {
        s->Audio().PlayButton();
        World::Get().Destroy(go);
        close();
    });
    auto* keys = go->AddComponent<SheetKeys>();
    keys->back = closeButton;
    keys->byDefault = closeButton;
}

}  // namespace content
