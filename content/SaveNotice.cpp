/*
 * Keeps one banner alive across scene loads and shows in it the news and save problems that
 * PlayerPrefs reports. EnsureSaveNotice builds the canvas, plate and label once, then hands the
 * last two to a component that polls in LateUpdate, composes the text and switches the plate on or
 * off.
 */
#include "content/SaveNotice.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/UiBuild.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/SortingLayers.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {
using namespace engine;
using namespace content::ui;

namespace {
constexpr const char* kNoticeLayer = "Notice";
constexpr float kNewsSeconds = 8.0f;
constexpr float kFontSize = 18;
constexpr float kSmallestFont = 12;
constexpr float kTextHeight = 76;

// Scenes register their own layers as they load; the banner's stays the top one.
void KeepLayerOnTop() {
    // The early return leaves the layer list alone while the banner's layer is already last.
    // Otherwise the old entry is erased before the new one is appended, so the name never appears
    // twice.
    std::vector<std::string> names = SortingLayers::Names();
    if (!names.empty() && names.back() == kNoticeLayer) return;
    names.erase(std::remove(names.begin(), names.end(), kNoticeLayer), names.end());
    names.push_back(kNoticeLayer);
    SortingLayers::Set(names);
}

class SaveNotice : public Component {
  public:
    Ref<GameObject> banner;
    Ref<Text> label;

    void LateUpdate() override {
        KeepLayerOnTop();
        // Newer news replaces the current message and restarts its eight seconds. Unscaled time
        // keeps the countdown running when game time is slowed or stopped.
        if (std::string news = PlayerPrefs::TakeNotice(); !news.empty()) {
            news_ = std::move(news);
            newsUntil_ = Time::unscaledTime() + kNewsSeconds;
        }
        if (!news_.empty() && Time::unscaledTime() >= newsUntil_) news_.clear();
        const std::string problem = PlayerPrefs::SaveProblem();
        std::string text;
        if (!problem.empty())
            text = "Progress cannot be saved right now: " + problem + ". The game keeps trying.";
        // News goes above the problem; with neither, the text stays empty and the banner is hidden
        // below.
        if (!news_.empty()) text = text.empty() ? news_ : news_ + "\n" + text;
        // Measuring happens just when the text changes. The size restarts at 18 and drops by 1
        // until the height fits 76 or the size reaches 12, where it stops even if the text is
        // still taller.
        if (Text* t = label.Get(); t && t->text != text) {
            t->text = text;
            // Two messages at once get smaller type rather than running out of the strip.
            t->fontSize = kFontSize;
            while (t->fontSize > kSmallestFont && t->preferredHeight() > kTextHeight) t->fontSize -= 1;
        }
        if (GameObject* b = banner.Get(); b && b->activeSelf() != !text.empty()) b->SetActive(!text.empty());
    }

  private:
    std::string news_;
    double newsUntil_ = 0;
};
}  // namespace

void EnsureSaveNotice() {
    // A repeated call finds the surviving root by name and builds no second banner.
    if (GameObject::Find("SaveNotice")) return;
    GameObject* root = CreateObject<RectTransform>("SaveNotice");
    root->DontDestroyOnLoad();
    static_cast<RectTransform*>(root->transform())->SetSizeDelta({float(Screen::kDesignWidth), float(Screen::kDesignHeight)});
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingLayerName = kNoticeLayer;
    KeepLayerOnTop();

    // The bottom strip below the wheel, between the shuffle and hint buttons: seen, yet hiding
    // nothing in play.
    RectTransform* plate = Node("Banner", root->transform(), 360, 1238, 440, 84);
    plate->gameObject()->AddComponent<Image>()->color = Color(0.45f, 0.08f, 0.16f, 0.9f);
    Text* text = Label(plate, "Text", 220, 42, 424, kTextHeight, "", kLabelFont, kFontSize, Color::White());
    text->wrap = true;

    // The component sits on the root, not on the plate: the plate starts inactive, and the polling
    // that reveals it must go on meanwhile.
    auto* notice = root->AddComponent<SaveNotice>();
    notice->banner = plate->gameObject();
    notice->label = text;
    plate->gameObject()->SetActive(false);
}

}  // namespace content
