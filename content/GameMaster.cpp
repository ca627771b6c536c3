#include "content/GameMaster.h"

#include <memory>

#include "content/DialogTemplates.h"
#include "content/GameScene.h"
#include "content/Layers.h"
#include "content/UiBuild.h"
#include "core/GameServices.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StandardControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/services/AudioClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/CameraUI.h"
#include "presentation/SoundManager.h"
#include "progress/GameMaster.h"
#include "progress/PlayTimeCounter.h"
#include "ui/PanelManager.h"
#include "ui/PanelOverlay.h"
#include "ui/ScreenHelper.h"
#include "ui/Toast.h"
#include "content/WordMeaningService.h"

namespace content {
using namespace engine;
using namespace content::ui;

namespace {
constexpr const char* kRootName = "GameMaster";

void AddAudio(Transform* root, core::GameServices& services) {
    auto* sound = CreateObject("SoundController", root)->AddComponent<presentation::SoundManager>();
    sound->buttonClips = {AudioClip::LoadResource("sounds/button_default.ogg")};
    sound->otherClips = {AudioClip::LoadResource("sounds/match.ogg"), AudioClip::LoadResource("sounds/win.ogg"),
                         AudioClip::LoadResource("sounds/coin.ogg")};
    auto* music = CreateObject("MusicController", root)->AddComponent<presentation::MusicManager>();
    const auto streamed = AudioClip::Mode::Streamed;
    music->musicClips = {nullptr, AudioClip::LoadResource("sounds/music_menu.ogg", streamed),
                         AudioClip::LoadResource("sounds/music_main_0.ogg", streamed),
                         AudioClip::LoadResource("sounds/music_main_1.ogg", streamed),
                         AudioClip::LoadResource("sounds/music_main_2.ogg", streamed)};
    services.SetAudio(std::make_shared<presentation::AudioService>(sound, music));
}

// A child of the shell canvas drawn at its own place on the shell layer.
RectTransform* Layer(const char* name, Transform* parent, int order) {
    RectTransform* rt = Fill(name, parent);
    auto* canvas = rt->gameObject()->AddComponent<Canvas>();
    // Without the override the canvas would sort with its parent, and the layer and order set
    // below would not apply.
    canvas->overrideSorting = true;
    canvas->sortingLayerName = layers::kShell;
    canvas->sortingOrder = order;
    return rt;
}

void AddOverlay(Transform* ui, ::ui::PanelManager* dialogs) {
    RectTransform* dim = Layer("DialogOverlay", ui, layers::kDimOrder);
    dim->gameObject()->AddComponent<Image>()->color = Color::Hex(0x0b0826, 0.62f);
    dim->gameObject()->AddComponent<::ui::PanelOverlay>()->manager = dialogs;
}

void AddToast(Transform* ui, core::GameServices& services) {
    RectTransform* layer = Layer("ToastLayer", ui, layers::kToastOrder);
    // Above the outside services' sheets too: their credits are told while they are still open.
    layer->GetComponent<Canvas>()->sortingLayerName = layers::kTop;
    auto* rt = static_cast<RectTransform*>(CreateObject<RectTransform>("Toast", layer)->transform());
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({680, 84});
    rt->SetAnchoredPosition({0, -330});
    auto* group = rt->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    auto* anim = rt->gameObject()->AddComponent<Animator>(StandardControllers::ToastController());
    anim->SetFadeTarget(group);

    auto* background = static_cast<RectTransform*>(CreateObject<RectTransform>("Background", rt)->transform());
    background->SetSizeDelta({200, 84});
    AddImage(background, "ui/toast.svg", {42, 42, 42, 42});
    auto* message = static_cast<RectTransform*>(CreateObject<RectTransform>("Message", rt)->transform());
    message->SetSizeDelta({640, 70});
    message->SetAnchoredPosition({0, 4});
    Text* text = AddText(message, "", theme::kLabelFont, 30, theme::kCream);
    text->wrap = false;

    auto* toast = rt->gameObject()->AddComponent<::ui::Toast>();  // after its children: it hides them
    toast->backgroundTransform = background;
    toast->messageTransform = message;
    toast->anim = anim;
    services.SetToasts(std::make_shared<::ui::ToastService>(toast));
}

void AddFader(Transform* ui, core::GameServices& services) {
    RectTransform* fader = Layer("ScreenFader", ui, layers::kFaderOrder);
    auto* image = fader->gameObject()->AddComponent<Image>();
    image->color = theme::kNight;
    auto* anim = fader->gameObject()->AddComponent<Animator>(StandardControllers::FaderController());
    anim->SetFadeTarget(image);
    auto* helper = fader->gameObject()->AddComponent<::ui::ScreenHelper>();
    helper->image = image;
    helper->anim = anim;
    services.SetScenes(std::make_shared<::ui::FadedScenes>(helper));
}
}  // namespace

GameObject* EnsureGameMaster(core::GameServices& services) {
    if (GameObject* existing = services.root.Get()) return existing;
    layers::Register();
    GameObject* root = CreateObject(kRootName);
    root->DontDestroyOnLoad();
    Transform* t = root->transform();

    auto* dialogs = CreateObject("DialogController", t)->AddComponent<::ui::PanelManager>();
    dialogs->baseDialogs = RegisterDialogTemplates(services);
    AddAudio(t, services);

    // The shell draws through whichever camera the scene has, over the whole screen.
    GameObject* ui = CreateObject<RectTransform>("UI", t);
    ui->AddComponent<Canvas>();
    ui->AddComponent<presentation::CameraUI>();
    AddOverlay(ui->transform(), dialogs);
    AddMeaningCard(ui->transform(), services);
    AddToast(ui->transform(), services);
    AddFader(ui->transform(), services);

    dialogs->Install(services);
    // Last: its daily-gift check may show a toast on its first frame.
    auto* gameMaster = root->AddComponent<progress::GameMaster>();
    gameMaster->play = &services.Play();
    gameMaster->services = &services;
    root->AddComponent<progress::PlayTimeCounter>();
    // The daily puzzle lasts while the board shows it: any other screen goes back to the chapters.
    SceneManager::sceneLoaded().Add(root, [play = &services.Play()](int index, const std::string&) {
        if (index == kGameSceneIndex || !play->dailyDate) return;
        play->dailyDate.reset();
        play->dailyPaid = 0;
    });
    services.root = root;
    return root;
}

void RegisterGameMasterTemplate(core::GameServices& services) {
    // The lambda holds services by reference and may run much later, so the object must live as
    // long as the registration. The parent passed in is ignored, since the root stays at the top
    // level.
    Templates::Register(kGameMasterTemplate, [&services](Transform*) { return EnsureGameMaster(services); });
}

}  // namespace content
