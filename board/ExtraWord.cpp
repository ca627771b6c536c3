#include "board/ExtraWord.h"

#include <algorithm>
#include <memory>

#include "board/TextPreview.h"
#include "core/ExtraReward.h"
#include "core/Prefs.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tween/Tween.h"

namespace board {
using namespace engine;

namespace {
// The services object outlives the scene; it reaches the handler only while the handler lives.
class ExtraWordService final : public core::IBonusWordService {
  public:
    explicit ExtraWordService(ExtraWord* handler) : handler_(handler) {}
    void ProcessExtraWord(const std::string& word) override {
        // The handler is looked up on every call, because the scene may have destroyed it since
        // the service was installed.
        if (ExtraWord* h = handler_.Get())
            h->ProcessWord(word);
        else
            Log::Warning("Bonus word " + word + ": the scene's bonus-word handler is gone");
    }
    void OnClaimed() override {
        if (ExtraWord* h = handler_.Get()) h->OnClaimed();
    }
    std::vector<std::string> FoundWords() const override {
        if (const ExtraWord* h = handler_.Get()) return h->extraWords;
        // Without a handler the list is empty, so a caller can use it without a check.
        return {};
    }

  private:
    Ref<ExtraWord> handler_;
};
}  // namespace

void ExtraWord::Install(core::GameServices& services) { services.SetBonusWords(std::make_shared<ExtraWordService>(this)); }

void ExtraWord::Awake() {}

void ExtraWord::OnDestroy() {}

void ExtraWord::Start() {
    const core::LevelPosition played = play ? play->BoardPosition() : core::LevelPosition{};
    world = played.world;
    subWorld = played.subWorld;
    level = played.level;
    extraWords = core::Prefs::GetExtraWords(world, subWorld, level);
    // An empty stored list reads as one empty word; keeping it would store a leading "|".
    std::erase(extraWords, std::string());
    if (GameObject* m = existMessage.Get()) {
        if (!existMessageCG.Get()) {
            CanvasGroup* cg = m->GetComponent<CanvasGroup>();
            existMessageCG = cg ? cg : m->AddComponent<CanvasGroup>();
        }
        m->SetActive(false);
    }
    UpdateUI();
}

void ExtraWord::UpdateUI() {
    // Lit once the stored progress reaches the target, equality included.
    if (GameObject* g = lightOpenEffect.Get()) g->SetActive(core::Prefs::ExtraProgress() >= core::ExtraClaim::StoredTarget());
}

void ExtraWord::ProcessWord(const std::string& word) {
    if (std::find(extraWords.begin(), extraWords.end(), word) != extraWords.end()) {
        if (!isMessageShowing) StartCoroutine(ShowMessage());
        return;
    }
    Transform* begin = beginPoint.Get();
    Transform* end = endPoint.Get();
    Transform* layer = flyLayer.Get();
    if (begin && end && layer) {
        const Vec3 p0 = begin->position(), p2 = end->position();
        const Vec3 p1 = core::Utils::GetMiddlePoint(p0, p2, kArcDelta);
        GameObject* go = CreateObject<RectTransform>("ExtraFlyText", layer);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta({400, 80});
        rt->SetPosition(p0);
        if (TextPreview* preview = textPreview.Get())
            if (Transform* shown = preview->textRT.Get()) rt->SetLocalScale(shown->localScale());
        Text* text = go->AddComponent<Text>();
        text->text = word;
        text->font = flyFont;
        text->fontSize = flyFontSize;
        text->wrap = false;
        text->color = Color::White();
        text->shadowColor = Color(0.1f, 0.05f, 0.3f, 0.5f);
        flyText = text;
        tween::MoveAlong(rt, {p0, p1, p2}, kFlySeconds).SetLink(this).OnComplete([this] { OnTextMoveToComplete(); });
    } else {
        Log::Warning("ExtraWord: no flight for " + word + " (begin, end or fly layer missing)");
    }
    AddNewExtraWord(word);
}

void ExtraWord::AddNewExtraWord(const std::string& word) {
    extraWords.push_back(word);
    // Saves the whole list, then raises both counters by one; the list, the progress and the total
    // have to change together for each new word.
    core::Prefs::SetExtraWords(world, subWorld, level, extraWords);
    core::Prefs::SetExtraProgress(core::Prefs::ExtraProgress() + 1);
    core::Prefs::SetTotalExtraAdded(core::Prefs::TotalExtraAdded() + 1);
}

void ExtraWord::OnTextMoveToComplete() {
    UpdateUI();
    // A flash that is still turning is left alone, so words landing close together do not start a
    // second turn on it.
    if (GameObject* flash = lightEffect.Get(); flash && !flash->activeSelf()) {
        flash->SetActive(true);
        // This tween is not linked to the component, so the callback holds a reference and checks
        // that the flash still exists.
        Ref<GameObject> f = flash;
        tween::RotateBy(flash->transform(), kFlashTurn, kFlashSeconds).OnComplete([f] {
            if (GameObject* g = f.Get()) g->SetActive(false);
        });
    }
    if (Text* t = flyText.Get()) {
        tween::FadeTo(t, 0.0f, kFadeSeconds).SetUnscaledTime();
        // Destruction waits for the length of the fade, so the text is gone only once it has
        // become transparent.
        Destroy(t->gameObject(), kFadeSeconds);
    }
}

Routine ExtraWord::ShowMessage() {
    // Stays set until the fade-out is over; ProcessWord reads it to avoid starting a second
    // message over this one.
    isMessageShowing = true;
    GameObject* m = existMessage.Get();
    CanvasGroup* cg = existMessageCG.Get();
    if (m && cg) {
        cg->alpha = 0;
        m->SetActive(true);
        tween::FadeTo(cg, 1.0f, kFadeSeconds);
        co_await WaitForSeconds(kFadeSeconds + kMessageHold);
        // Fetched again because the group may have been destroyed during the wait.
        if (CanvasGroup* g = existMessageCG.Get()) tween::FadeTo(g, 0.0f, kFadeSeconds);
        co_await WaitForSeconds(kFadeSeconds);
    }
    // Also reached when the message or its group is missing, so the flag does not stay set.
    isMessageShowing = false;
}

}  // namespace board
