/*
 * Builds the dialog that shows progress towards the bonus-word reward and lists the words found,
 * plus the chip that list uses for one word. The dialog builder lays out the card and passes each
 * widget to board::ExtraWordDialog or board::BonusWordList, which own the behaviour. The list
 * receives its chip and the dialog its coin by template name, so both names have to be registered
 * as well.
 */
#include "board/BonusWordList.h"
#include "board/ExtraWordPanel.h"
#include "content/DialogBuild.h"
#include "content/DialogTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/DefaultButton.h"

namespace content {
using namespace engine;
using namespace content::ui;
using namespace content::dialog;

namespace {
constexpr float kW = 580, kH = 760;
constexpr float kListTop = 420, kListH = 190;  // the found words, between the bar and the claim
constexpr float kBarW = 420, kBarH = 40;
}  // namespace

// A found bonus word in the dialog's list: a small sky-blue pill, pressed for the word's meaning.
GameObject* BuildBonusWordChip(Transform* parent) {
    RectTransform* rt = Node("BonusWordChip", parent, 0, 0, 120, board::BonusWordList::kChipHeight);
    // Side borders of 24 keep the rounded ends in shape when the list changes the chip's width.
    AddImage(rt, "game/preview_valid.svg", {24, 0, 24, 0});
    rt->gameObject()->AddComponent<Button>();
    Text* t = Label(rt, "Word", 60, board::BonusWordList::kChipHeight / 2 - 2, 110, 40, "", kTitleFont, 24,
                    Color::White());
    t->wrap = false;
    // The label follows the chip's width, which the list sets per word.
    auto* label = static_cast<RectTransform*>(t->transform());
    // Anchoring to all four corners with no extra size makes the label as large as the chip at any
    // width. The offset of 2 lifts the text slightly, as in the placement above.
    label->SetAnchors({0, 0}, {1, 1});
    label->SetSizeDelta({0, 0});
    label->SetAnchoredPosition({0, 2});
    return rt->gameObject();
}

// The bonus-words dialog: the jar, the progress towards the next reward, and the claim.
GameObject* BuildExtraWordDialog(Transform*) {
    Frame f = MakeFrame("ExtraWordDialog", {360, 640}, {kW, kH});
    RectTransform* card = f.card;
    auto* holder = f.root->AddComponent<board::ExtraWordDialog>();
    Text* title = Ribbon(card, "Bonus words");
    Text* message = Label(card, "Message", kW / 2, 112, kW - 80, 70,
                          "Find extra words to fill the jar. A full jar pays coins!", kBodyFont, 26, theme::kCardBody);

    RectTransform* jar = Node("Jar", card, kW / 2, 240, 170, 170);
    AddImage(jar, "game/button_extra_words.svg")->preserveAspect = true;
    holder->claimTr = jar;

    // The track is 12 larger than the fill both ways, 432 by 52, which leaves a rim of 6 all
    // round.
    RectTransform* track = Node("BarTrack", card, kW / 2, 360, kBarW + 12, kBarH + 12);
    AddImage(track, "ui/bar_track.svg", {20, 20, 20, 20});
    RectTransform* fill = Node("Progress", track, 6, (kBarH + 12) / 2, kBarW, kBarH);
    // With the pivot on the left edge, x = 6 marks where the bar begins, so the full 420 ends at
    // 426 inside the 432 track.
    fill->SetPivot({0, 0.5f});  // the bar grows from its left end
    AddImage(fill, "ui/bar_fill.svg", {18, 18, 18, 18});
    holder->Progress = fill->gameObject();
    Text* progress = Label(track, "ProgressText", (kBarW + 12) / 2, (kBarH + 12) / 2 - 2, kBarW, kBarH, "0/5",
                           kTitleFont, 28, Color::White());
    progress->shadowColor = Color(0.1f, 0.05f, 0.3f, 0.5f);
    holder->progressText = progress;

    Button* claim = TextButton(card, "ClaimButton", kW / 2, kH - 90, 300, 96, "green", "Claim", 40);
    holder->Claim = claim;
    claim->gameObject()->AddComponent<::ui::DefaultButton>();
    holder->claimButton = claim->gameObject();
    // Centred at (556, 18) with a size of 72, the button hangs 12 over the card's right edge and
    // 18 over its top.
    holder->CloseButton = IconButton(card, "CloseButton", kW - 24, 18, 72, "ui/icon_close.svg");

    Label(card, "FoundTitle", kW / 2, kListTop, kW - 80, 36, "Found in this level", kTitleFont, 28,
          theme::kCardTitle);
    RectTransform* listArea =
        Node("BonusWordList", card, kW / 2, kListTop + 30 + kListH / 2, kW - 80, kListH);
    auto* list = listArea->gameObject()->AddComponent<board::BonusWordList>();
    list->chipTemplate = kBonusWordChipTemplate;
    list->dialogRoot = f.root;
    // This label is a child of the list area and is placed from that corner, while the "More"
    // label below belongs to the card.
    list->emptyText =
        Label(listArea, "Empty", (kW - 80) / 2, 40, kW - 80, 60, "", kBodyFont, 24, theme::kCardMuted);
    list->moreText = Label(card, "More", kW / 2, kListTop + 30 + kListH + 18, kW - 80, 30, "", kLabelFont, 22,
                           theme::kCardMuted);

    holder->coinTemplate = kRubyFlyTemplate;
    Setup(holder, f, core::DialogType::ExtraWord, title->gameObject(), message->gameObject());
    // Create comes last, once the widgets, the coin template and the frame have all been handed to
    // the holder.
    holder->Create();
    return f.root;
}

}  // namespace content
