/*
 * Builds four pieces of social UI as node trees: a friend row and the invite, rating and contact
 * dialogs. Each dialog makes a frame, adds a platform component to its root, calls Setup on it and
 * stores the built nodes in fields. The rating and contact dialogs fill those fields before
 * Create(), while the invite dialog calls Create() first, because that call returns the
 * InvitePanel whose fields it fills. Positions are centres measured from the parent's top-left
 * corner, so children of a well or panel use its own coordinates.
 */
#include "content/DialogBuild.h"
#include "content/DialogTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/InvitePanel.h"
#include "platform/SocialDialogs.h"

namespace content {
using namespace engine;
using namespace content::ui;
using namespace content::dialog;

namespace {
// A text well with a caption above it and a copy button beside it.
Text* CopyRow(Transform* card, const std::string& name, float y, float w, const std::string& caption, Button** copy) {
    Label(card, name + "Caption", 60 + 200, y - 54, 400, 34, caption, kLabelFont, 24, theme::kCardBody,
          TextAnchor::MiddleLeft);
    // At w = 620 the well is 370 wide, from x 40 to 410, and the Copy button runs from 435 to 585.
    // The 250 taken off the width is what keeps room for the button.
    RectTransform* well = Node(name + "Well", card, 40 + (w - 250) / 2, y, w - 250, 72);
    AddImage(well, "ui/well.svg", {36, 36, 36, 36});
    Text* value = Label(well, name, (w - 250) / 2, 36, w - 290, 60, "", kTitleFont, 32, theme::kInk);
    value->wrap = false;
    *copy = TextButton(card, name + "Copy", w - 110, y, 150, 72, "blue", "Copy", 28);
    // The label goes back as the result and the button through copy, which must not be null
    // because it is written without a check.
    return value;
}
}  // namespace

// One friend on the invite list: the name, the reward and either Collect or "Collected".
GameObject* BuildInviteListItem(Transform* parent) {
    // The width matches the 500-wide "content" column of the invite dialog; change both together.
    const float w = 500, h = 84;
    RectTransform* row = Node("InviteListItem", parent, w / 2, h / 2, w, h);
    AddImage(row, "ui/row.svg", {30, 30, 30, 30});
    auto* item = row->gameObject()->AddComponent<platform::InviteListItem>();
    item->nameLab = Label(row, "nameLab", 150, h / 2, 250, 50, "", kTitleFont, 28, theme::kInk, TextAnchor::MiddleLeft);
    item->rewardLab = Label(row, "rewardLab", 310, h / 2, 80, 40, "$ 1", kTitleFont, 24, theme::kCardMuted);
    // The status text and the Collect button are built on the same spot, centre x 415 and 150
    // wide, so only one of them is meant to show at a time.
    item->statusLab = Label(row, "statusLab", w - 85, h / 2, 150, 50, "Collected", kLabelFont, 24, theme::kCardMuted);
    item->button = TextButton(row, "button", w - 85, h / 2, 150, 64, "green", "Collect", 26);
    return row->gameObject();
}

// The invite dialog: the player's code and link with copy buttons, the friend's code entry, the
// share buttons and the friend list.
GameObject* BuildInviteDialog(Transform*) {
    const float w = 620, h = 1120;
    Frame f = MakeFrame("InviteDialog", {360, 640}, {w, h});
    RectTransform* card = f.card;
    Text* title = Ribbon(card, "Invite friends");
    Button* close = IconButton(card, "closeBtn", w - 22, 22, 84, "ui/icon_close.svg");

    auto* holder = f.root->AddComponent<platform::InviteDialog>();
    Setup(holder, f, core::DialogType::InviteFriends, title->gameObject());
    // The cast is not checked, so it holds only while this dialog creates an InvitePanel. The
    // panel fields below need this pointer, which is why Create() can't move to the end as in the
    // other dialogs.
    auto* panel = static_cast<platform::InvitePanel*>(holder->Create());
    panel->closeBtn = close;

    Label(card, "Intro", w / 2, 120, w - 80, 70,
          "Share your code: a friend who enters it gets $1 of game cash, and you collect a reward.",
          kBodyFont, 22, theme::kCardBody);
    Button* copyCode = nullptr;
    Button* copyLink = nullptr;
    panel->codeLabel = CopyRow(card, "codeLabel", 230, w, "Your code", &copyCode);
    panel->linkLabel = CopyRow(card, "linkLabel", 350, w, "Your link", &copyLink);
    // CopyRow sets its value up for a short code, at size 32 with wrapping off; the link gets the
    // same well, so both settings are overridden after the row is built.
    if (Text* link = panel->linkLabel.Get()) {
        link->fontSize = 15;
        link->wrap = true;  // a store address is longer than the well
    }
    panel->copyCodeBtn = copyCode;
    panel->copyLinkBtn = copyLink;
    panel->inviteBtn = TextButton(card, "inviteBtn", w / 2, 450, 360, 84, "orange", "Share with friends", 30);

    // The friend's code.
    RectTransform* input = Node("inputPanel", card, w / 2, 575, w - 60, 140);
    AddImage(input, "ui/panel.svg", {30, 30, 30, 30});
    Label(input, "InputCaption", 30 + 180, 32, 360, 30, "Got a friend's code?", kLabelFont, 22, theme::kCardBody,
          TextAnchor::MiddleLeft);
    // The entry ends where the Claim button starts, with a small gap.
    RectTransform* entry = Node("inputCode", input, 192, 86, 324, 64);
    AddImage(entry, "ui/input.svg", {26, 26, 26, 26});
    auto* field = entry->gameObject()->AddComponent<InputField>();
    // Hint and typed text use the same box and alignment, so typing starts where the hint stood.
    Text* hint = Label(entry, "Placeholder", 162, 32, 284, 44, "8 characters", kBodyFont, 24, Color::Hex(0xa69fc4),
                       TextAnchor::MiddleLeft);
    hint->italic = true;
    field->textComponent =
        Label(entry, "Text", 162, 32, 284, 44, "", kTitleFont, 28, theme::kInk, TextAnchor::MiddleLeft);
    field->placeholder = hint;
    field->contentType = InputField::ContentType::Alphanumeric;
    field->characterLimit = 8;
    panel->inputCode = field;
    // The entry runs from x 30 to 354 in the panel and this button from 375 to 545, which leaves a
    // gap of 21.
    panel->getRewardBtn = TextButton(input, "getRewardBtn", w - 60 - 100, 86, 170, 64, "green", "Claim", 28);
    panel->inputPanel = input->gameObject();

    // The friend list.
    panel->friendTitle = Label(card, "friendTitle", 40 + 120, 715, 240, 40, "FRIEND LIST (0)", kTitleFont, 28,
                               theme::kCardTitle, TextAnchor::MiddleLeft);
    panel->UseCountLab = Label(card, "UseCountLab", w - 40 - 130, 715, 260, 40, "(You have received 0 times)",
                               kBodyFont, 18, theme::kCardMuted, TextAnchor::MiddleRight);
    Button* help = TextButton(card, "Help", 300, 715, 48, 48, "blue", "?", 26);
    // The panel is passed along with the listener and captured as a plain pointer, so the handler
    // must not run after the panel is gone.
    help->onClick.Add(panel, [panel] { panel->HelpHandler(); });
    RectTransform* list = Node("friendList", card, w / 2, 885, w - 60, 250);
    RectTransform* rows = Node("content", list, (w - 60) / 2, 125, 500, 250);
    auto* layout = rows->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 8;
    panel->content = rows;
    panel->friendList = list->gameObject();
    panel->listItemPrefab = kInviteListItemTemplate;
    panel->friendLoading = Label(card, "friendLoading", w / 2, 860, w - 80, 40, "Loading friends...", kBodyFont, 24,
                                 theme::kCardMuted)->gameObject();
    // The tip and the list start at the same height: 860 - 100 = 760 and 885 - 125 = 760, with the
    // loading line inside that area too. Each is handed over as a GameObject, so it can be
    // switched on or off as a whole.
    RectTransform* tip = Node("inviteTip", card, w / 2, 860, w - 60, 200);
    Label(tip, "TipText", (w - 60) / 2, 60, w - 100, 80, "No friend has used your code yet. Share it!", kBodyFont,
          24, theme::kCardBody);
    TextButton(tip, "inviteBtn2", (w - 60) / 2, 150, 260, 72, "orange", "Invite", 28);
    // The button is found again by its node name, so this string has to stay equal to the one
    // passed to TextButton above.
    panel->inviteBtn2 = tip->Find("inviteBtn2")->gameObject()->GetComponent<Button>();
    panel->inviteTip = tip->gameObject();
    panel->rewardLab = Label(card, "rewardLab", w / 2, 990, w - 80, 40, "After five rewards, each friend gives $0.1.",
                             kBodyFont, 22, theme::kCardMuted);
    Label(card, "Note", w / 2, h - 50, w - 80, 50, "Cash is the game's score; it is never paid out.", kBodyFont, 20,
          theme::kCardMuted);
    return f.root;
}

// The rating dialog: five stars, the one-time coin reward, and the feedback box below.
GameObject* BuildPraiseDialog(Transform*) {
    const float w = 600;
    // Children hang from the card's top-left corner, so the y values below stay valid if the
    // card's height changes from kShortHeight.
    Frame f = MakeFrame("PraiseDialog", {360, 640}, {w, platform::PraiseDialog::kShortHeight});
    RectTransform* card = f.card;
    Text* title = Ribbon(card, "Rate us");
    auto* holder = f.root->AddComponent<platform::PraiseDialog>();
    Setup(holder, f, core::DialogType::Praise, title->gameObject());
    holder->bg = card;
    holder->closeBtn = IconButton(card, "closeBtn", w - 22, 22, 84, "ui/icon_close.svg");
    Label(card, "Question", w / 2, 150, w - 80, 90, "Enjoying the puzzles? Tap a star to tell us how we're doing.",
          kBodyFont, 28, theme::kCardBody);
    for (int i = 0; i < 5; ++i) {
        // Star centres run 110, 205, 300, 395, 490, even around w / 2 = 300. The full star is a
        // child that covers the outline exactly, so showing or hiding it fills or empties star i
        // while the button stays in place.
        Button* star = IconButton(card, "Star" + std::to_string(i), 110 + i * 95, 290, 90, "ui/star_empty.svg");
        RectTransform* full = Node("Full", star->transform(), 45, 45, 90, 90);
        AddImage(full, "ui/star.svg")->preserveAspect = true;
        holder->starBtns[i] = star;
        holder->stars[i] = full->gameObject();
    }
    RectTransform* reward = Node("reward", card, w / 2, 500, w - 80, 200);
    AddImage(reward, "ui/panel.svg", {30, 30, 30, 30});
    AddImage(Node("Coin", reward, 70, 70, 70, 70), "game/coin.svg")->preserveAspect = true;
    Label(reward, "RewardText", 120 + 190, 70, 380, 80, "Thank-you gift: 100 coins", kTitleFont, 27, theme::kInk,
          TextAnchor::MiddleLeft);
    holder->okBtn = TextButton(reward, "okBtn", (w - 80) / 2, 150, 240, 72, "green", "Take 100", 28);
    holder->reward = reward->gameObject();

    RectTransform* box = Node("content", card, w / 2, 870, w - 60, 380);
    Label(box, "FeedbackCaption", (w - 60) / 2, 24, w - 80, 40, "How can we make the game better?", kLabelFont, 26,
          theme::kCardTitle);
    RectTransform* entry = Node("contentLab", box, (w - 60) / 2, 170, w - 80, 220);
    AddImage(entry, "ui/input.svg", {26, 26, 26, 26});
    auto* field = entry->gameObject()->AddComponent<InputField>();
    Text* hint = Label(entry, "Placeholder", (w - 80) / 2, 110, w - 120, 190, "Your ideas", kBodyFont, 24,
                       Color::Hex(0xa69fc4), TextAnchor::UpperLeft);
    hint->italic = true;
    Text* typed = Label(entry, "Text", (w - 80) / 2, 110, w - 120, 190, "", kBodyFont, 24, theme::kInk,
                        TextAnchor::UpperLeft);
    field->textComponent = typed;
    field->placeholder = hint;
    field->characterLimit = 500;
    // The holder gets the typed Text, not the field or the node that is also called contentLab, so
    // the hint never mixes with what the player wrote.
    holder->contentLab = typed;
    holder->sendBtn = TextButton(box, "sendBtn", (w - 60) / 2, 330, 240, 72, "green", "Send", 30);
    holder->content = box->gameObject();
    holder->Create();
    return f.root;
}

// The contact dialog: the contact text and a button that copies it.
GameObject* BuildContactUsDialog(Transform*) {
    const float w = 600, h = 520;
    Frame f = MakeFrame("ContactUsDialog", {360, 640}, {w, h});
    RectTransform* card = f.card;
    Text* title = Ribbon(card, "Contact us");
    auto* holder = f.root->AddComponent<platform::ContactUsDialog>();
    Setup(holder, f, core::DialogType::ContactUs, title->gameObject());
    holder->CloseBtn = IconButton(card, "CloseBtn", w - 22, 22, 84, "ui/icon_close.svg");
    Label(card, "Intro", w / 2, 140, w - 80, 80, "Found a bug or have an idea? We read every message.", kBodyFont,
          28, theme::kCardBody);
    RectTransform* well = Node("ContentWell", card, w / 2, 270, w - 80, 96);
    AddImage(well, "ui/well.svg", {40, 40, 40, 40});
    holder->ContentText = Label(well, "ContentText", (w - 80) / 2, 48, w - 120, 60, "support@zentrix-crumbix.example",
                                kTitleFont, 25, theme::kInk);
    // Wrapping is off to keep the contact text on one line in the 96-high well.
    if (Text* t = holder->ContentText.Get()) t->wrap = false;
    holder->CopyBtn = TextButton(card, "CopyBtn", w / 2, 410, 280, 88, "blue", "Copy", 32);
    holder->Create();
    return f.root;
}

}  // namespace content
