#include "platform/SocialDialogs.h"

#include "core/GameServices.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "core/PlayState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "engine/services/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/ConfigManager.h"
#include "net/HttpManager.h"
#include "platform/InvitePanel.h"
#include "platform/PlatformManager.h"
#include "presentation/SoundManager.h"
#include "presentation/Timer.h"
#include "tween/Tween.h"
#include "ui/Toast.h"

namespace platform {
using namespace engine;

namespace {
constexpr double kAlwaysShowAbove = 45.0;  // cash above which type 0 always shows, type 1 never
constexpr double kStoreCashLimit = 95.0;   // from here five stars open the feedback box instead
// The toast in OnReward spells out this amount, so the two change together.
constexpr int kPraiseReward = 100;

void ButtonSound(core::GameServices& services) { services.Audio().PlayButton(); }
void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// ---- PraiseButton ----

bool PraiseButton::IsVisible(int type, bool rated, const int* rateLimit, int level, double totalCash) {
    // With a limit of 10, level 10 hides the button and level 11 shows it to an unrated player;
    // with no limit the level does not matter.
    bool visible = !rated && !(rateLimit && level <= *rateLimit);
    // Replaces the result above, even for a player who has rated: at 46 type 0 shows and other
    // types hide, while at exactly 45 the rule above stands.
    if (totalCash > kAlwaysShowAbove) visible = type == 0;
    return visible;
}

void PraiseButton::Start() {
    if (!button.Get()) button = gameObject()->GetComponent<Button>();
    if (Button* b = button.Get()) b->onClick.Add(this, [this] { OnButtonClick(); });
    UpdateState();
}

void PraiseButton::Update() { UpdateState(); }

void PraiseButton::OnButtonClick() {
    ButtonSound(services ? *services : core::GameServices::Unwired());
    if (services) services->Dialogs().ShowDialog(core::DialogType::Praise, core::DialogShow::OVER_CURRENT);
    else Log::Error("PraiseButton: no services to open the rating dialog with");
}

void PraiseButton::UpdateState() {
    const std::optional<int> rateLimit = services ? services->Platform().RateLimitLevel() : std::nullopt;
    const int* limit = rateLimit ? &*rateLimit : nullptr;
    const int level = services ? core::Utils::GetLevel(services->Catalogue(), services->Play().Played()) : 0;
    gameObject()->SetActive(IsVisible(type, core::Global::GetIsPraise(), limit, level, core::Global::GetTotalCash()));
}

// ---- PraiseDialog ----

ui::BasePanel* PraiseDialog::MakePanel() { return AddPanel<PraisePanel>(); }

void PraiseDialog::Connect(ui::BasePanel* panel) {
    if (Button* b = closeBtn.Get()) b->onClick.Add(panel, [panel] {
            ButtonSound(panel->Services());
            panel->Close();
        });
    if (Button* b = okBtn.Get()) b->onClick.Add(this, [this] { OnReward(); });
    if (Button* b = sendBtn.Get()) b->onClick.Add(this, [this] { OnSend(); });
    for (int i = 0; i < 5; ++i) {
        if (Button* b = starBtns[i].Get()) b->onClick.Add(this, [this, i] { SelectStar(i); });
    }
}

void PraiseDialog::SetHeight(float height) {
    if (RectTransform* r = bg.Get()) r->SetSizeDelta({r->sizeDelta().x, height});
}

void PraiseDialog::Start() {
    if (storeDetailsUrl.empty()) storeDetailsUrl = Services().Platform().StoreDetailsUrl();
    for (const auto& star : stars) SetShown(star, false);
    SetShown(content, false);
    SetHeight(kShortHeight);
    SetShown(reward, false);
    if (!core::Global::GetIsGetPraiseReward()) {
        presentation::Timer::Schedule(this, 0.5f, [r = reward] {
            if (!core::Global::GetIsGetPraiseReward()) SetShown(r, true);
        });
    }
}

std::string PraiseDialog::StorePage() const {
    const std::string package(Device::AppId());
    return storeDetailsUrl + "?id=" + package;
}

void PraiseDialog::SelectStar(int index) {
    if (index < 0 || index > 4) {
        Log::Error(Cat("PraiseDialog: no star ", index));
        return;
    }
    ButtonSound(Services());
    for (int i = 0; i < 5; ++i) SetShown(stars[i], i <= index);
    if (core::Global::GetTotalCash() >= kStoreCashLimit || index < 4) {
        SetShown(content, true);
        SetHeight(kTallHeight);
        return;
    }
    SetShown(content, false);
    SetHeight(kShortHeight);
    if (storeDetailsUrl.empty()) Log::Warning("PraiseDialog: no store page address is set");
    else Device::OpenUrl(StorePage());
    core::Global::SetIsPraise(1);
    CloseLater();
}

void PraiseDialog::OnReward() {
    ButtonSound(Services());
    SetShown(reward, false);
    // The reward and its taken flag go to the store together.
    Services().Play().CreditCoins(kPraiseReward, {core::LedgerReason::Praise}, [] { core::Global::SetIsGetPraiseReward(1); });
    Services().Platform().ShowInGameToast("Congratulations! You got 100 coins!");
}

void PraiseDialog::OnSend() {
    ButtonSound(Services());
    Services().Platform().ShowInGameToast("Thank you for your advice.");
    // With a game server the typed feedback goes to it as mail (type 1 toasts whether it arrived);
    // without one there is nowhere to send it, and the player is not told it failed.
    net::HttpManager& http = net::HttpManager::Instance();
    const Text* typed = contentLab.Get();
    const std::string feedback = typed ? std::string(engine::text::Trim(typed->text)) : std::string();
    if (!feedback.empty() && http.HasServer()) {
        http.ReqSendMail(feedback, kFeedbackMailType);
    } else if (!feedback.empty()) {
        Log::Info("PraiseDialog: no game server; the feedback is not sent");
    }
    core::Global::SetIsPraise(1);
    CloseLater();
}

void PraiseDialog::CloseLater() {
    // The player may close the panel within that second, so the reference is resolved when the
    // timer fires.
    presentation::Timer::Schedule(this, 1.0f, [p = dialog] {
        if (ui::BasePanel* panel = p.Get()) panel->Close();
    });
}

// ---- ContactUsDialog ----

ui::BasePanel* ContactUsDialog::MakePanel() { return AddPanel<ContactUsPanel>(); }

void ContactUsDialog::Start() {
    if (Button* b = CloseBtn.Get()) b->onClick.Add(this, [this] {
            ButtonSound(Services());
            if (ui::BasePanel* p = dialog.Get()) p->Close();
        });
    if (Button* b = CopyBtn.Get()) b->onClick.Add(this, [this] {
            ButtonSound(Services());
            const Text* t = ContentText.Get();
            if (t) Services().Platform().Copy(t->text, "Copied!");
        });
}

// ---- SocialRegion ----

void SocialRegion::Awake() {}

void SocialRegion::OnDestroy() {}

void SocialRegion::ShowPanel() {
    SetShown(overlay, true);
    SetShown(panel, true);
    GameObject* p = panel.Get();
    if (p && panelOut.Get() && panelIn.Get()) {
        // Starts the slide from outside wherever the last one left the panel. With an anchor
        // missing, the panel appears where it stands.
        p->transform()->SetPosition(panelOut.Get()->position());
        tween::MoveTo(p->transform(), panelIn.Get()->position(), kSlideSeconds);
    }
    isShowing = true;
}

void SocialRegion::HidePanel() {
    SetShown(overlay, false);
    GameObject* p = panel.Get();
    if (p && panelOut.Get()) tween::MoveTo(p->transform(), panelOut.Get()->position(), kSlideSeconds);
    isShowing = false;
}

void SocialRegion::OnSocialClick() {
    if (net::ConfigManager::Config(config).enableFacebookFeatures) ShowPanel();
    else StartCoroutine(CROneStepSharing(this));
}

void SocialRegion::OnAskFriendClick() { StartCoroutine(CROneStepSharing(this)); }

Routine SocialRegion::CROneStepSharing(SocialRegion* self) {
    co_await WaitForEndOfFrame{};
    self->HidePanel();
    // Longer than the 0.3 second slide, so the banner comes up once the panel is out; a longer
    // kSlideSeconds needs a longer wait here.
    co_await WaitForSeconds(0.35);
    SetShown(self->bottomBanner, true);
    co_await WaitForEndOfFrame{};
    SetShown(self->bottomBanner, false);
}

}  // namespace platform
