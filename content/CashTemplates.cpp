#include "content/CashTemplates.h"

#include "content/DialogBuild.h"
#include "content/DialogTemplates.h"
#include "economy/CashUpdate.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/DefaultButton.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/CashRewardDialog.h"
#include "progress/ExchangeDialog.h"
#include "ui/RubyFly.h"

namespace content {
using namespace engine;
using namespace content::ui;
using namespace content::dialog;

namespace {
constexpr Color kMoney = Color::Hex(0x16805b);  // dollar figures on light plates

// The defaults give the plain card text; callers pass a size or colour only to depart from it.
// Wrapping is left as Label sets it, unlike the money figures, which turn it off.
Text* Body(Transform* parent, const std::string& name, float x, float y, float w, float h, const std::string& text,
           float size = 26, Color colour = theme::kCardBody) {
    return Label(parent, name, x, y, w, h, text, kBodyFont, size, colour);
}

// The cash figure on its well: the note icon and the dollars.
RectTransform* CashWell(Transform* parent, const std::string& name, float x, float y, float w, Text** figure,
                        float fontSize = 52) {
    RectTransform* well = Node(name, parent, x, y, w, 96);
    AddImage(well, "ui/well.svg", {40, 40, 40, 40});
    AddImage(Node("Icon", well, 58, 48, 64, 64), "cash/cash_icon.svg")->preserveAspect = true;
    // The figure starts where the icon ends, whatever the width: the icon reaches 58 + 32 = 90,
    // and the label's left edge is w / 2 + 30 - (w - 120) / 2 = 90. At w = 500 it runs from 90 to
    // 470.
    Text* t = Label(well, "CashLab", w / 2 + 30, 46, w - 120, 80, "$ 0.00", kTitleFont, fontSize, kMoney);
    // A long sum has to stay on one line, since the well is only 96 high.
    t->wrap = false;
    *figure = t;
    // The well is returned so that the caller can switch the whole panel, while the text inside
    // comes back through `figure`.
    return well;
}

// A token offer or payout button that the overview can make invisible and inert.
Button* FadingButton(Transform* parent, const std::string& name, float x, float y, float w, const std::string& colour,
                     const std::string& label) {
    Button* b = TextButton(parent, name, x, y, w, 80, colour, label, 28);
    // The group sits on the button's own object, so it covers the plate and its label together.
    b->gameObject()->AddComponent<CanvasGroup>();
    return b;
}

// One payout method: its icon on a white row with its name.
Button* MethodRow(core::GameServices& services, Transform* parent, const std::string& name, float y, float w, const std::string& icon,
                  const std::string& label) {
    RectTransform* row = Node(name, parent, w / 2, y, w - 80, 84);
    AddImage(row, "ui/row.svg", {30, 30, 30, 30});
    AddImage(Node("Icon", row, 52, 42, 56, 56), icon)->preserveAspect = true;
    Label(row, "Label", (w - 80) / 2 + 30, 42, w - 240, 60, label, kLabelFont, 30, theme::kInk,
          TextAnchor::MiddleLeft);
    Button* b = row->gameObject()->AddComponent<Button>();
    ClickSound(b, services);
    return b;
}
}  // namespace

GameObject* BuildCashCounter(Transform* canvas, core::GameServices& services, float x, float y, float w) {
    RectTransform* plate = Node("CashCounter", canvas, x, y, w, 64);
    AddImage(plate, "cash/cash_plate.svg", {36, 34, 36, 34});
    RectTransform* icon = Node("CashIcon", plate, 30, 30, 48, 48);
    AddImage(icon, "cash/cash_icon.svg")->preserveAspect = true;
    icon->gameObject()->SetTag(economy::CashUpdate::kTag);
    // Right of the icon, inside the plate's rounded end.
    Text* label = Label(plate, "CashText", (w + 48) / 2, 28, w - 64, 48, "$ 0.00", kTitleFont, w < 180 ? 21 : 28,
                        Color::White());
    label->shadowColor = Color(0.03f, 0.25f, 0.15f, 0.5f);
    label->wrap = false;
    plate->gameObject()->AddComponent<CanvasGroup>();
    Button* button = plate->gameObject()->AddComponent<Button>();
    auto* counter = plate->gameObject()->AddComponent<economy::CashUpdate>();
    counter->cashLab = label;
    counter->services = &services;
    button->onClick.Add(counter, [counter] { counter->OpenCash(); });
    ClickSound(button, services);
    return plate->gameObject();
}

GameObject* BuildCashFly(Transform* parent) {
    RectTransform* note = Node("CashFly", parent, 0, 0, 96, 58);
    // A note passing over a button must not take the tap meant for it.
    AddImage(note, "cash/cash_note.svg")->raycastTarget = false;
    auto* fly = note->gameObject()->AddComponent<::ui::RubyFly>();
    // This must stay the same tag that BuildCashCounter puts on its icon; with another one the
    // note would not find the counter.
    fly->targetTag = economy::CashUpdate::kTag;
    return note->gameObject();
}

// The cash offer: a pile of notes over rays, the offer and the total, and the collect buttons.
GameObject* BuildCashRewardDialog(Transform*, core::GameServices&) {
    const float w = 600, h = 740;
    Frame f = MakeFrame("CashRewardDialog", {360, 700}, {w, h});
    RectTransform* card = f.card;
    auto* holder = f.root->AddComponent<progress::CashRewardDialog>();
    RectTransform* rays = Node("Light", card, w / 2, 210, 420, 420);
    Image* raysImage = AddImage(rays, "game/light_rays.svg");
    raysImage->color = Color(1, 0.93f, 0.6f, 0.45f);
    raysImage->raycastTarget = false;
    Text* title = Ribbon(card, "Cash reward");
    AddImage(Node("Pile", card, w / 2, 200, 260, 178), "cash/cash_pile.svg")->preserveAspect = true;

    RectTransform* panel1 = Node("CashPanel1", card, w / 2, 350, w - 120, 96);
    Text* offer = nullptr;
    AddImage(panel1, "ui/well.svg", {40, 40, 40, 40});
    offer = Label(panel1, "CashLab", (w - 120) / 2, 46, w - 160, 80, "$ 0.00", kTitleFont, 60, kMoney);
    offer->wrap = false;
    RectTransform* panel2 = Node("CashPanel2", card, w / 2, 350, w - 120, 96);
    Text* offerTokens = Label(panel2, "CashLab2", (w - 120) / 2, 46, w - 160, 80, "", kTitleFont, 44, kMoney);
    panel2->gameObject()->SetActive(false);

    Text* total = Body(card, "TotalCashLab", w / 2, 430, w - 80, 40, "$ 0.00", 28, theme::kCardTitle);
    Body(card, "TotalCaption", w / 2, 400, w - 80, 30, "Your cash score", 22, theme::kCardMuted);
    Text* totalTokens = Body(card, "TotalCashLab2", w / 2, 462, w - 80, 30, "", 20, theme::kCardMuted);

    Button* video = TextButton(card, "DoubleGetBtn", w / 2, 530, 400, 92, "orange", "      Video boost", 32);
    AddImage(Node("VideoIcon", video->transform(), 78, 40, 60, 40), "cash/video_icon.svg")->preserveAspect = true;
    Button* get = TextButton(card, "GetBtn", w / 2, 636, 260, 76, "green", "Collect", 32);
    Button* get2 = TextButton(card, "GetBtn2", w / 2, 580, 320, 96, "green", "Collect", 40);
    Body(card, "Note", w / 2, h - 44, w - 60, 30, "Cash is the game's score; it is never paid out.", 18,
         theme::kCardMuted);

    // Return or Space collects, with whichever Collect button is showing.
    get->gameObject()->AddComponent<::ui::DefaultButton>();
    get2->gameObject()->AddComponent<::ui::DefaultButton>();
    holder->GetBtn = get;
    holder->GetBtn2 = get2;
    holder->DoubleGetBtn = video;
    holder->CashLab = offer;
    holder->CashLab2 = offerTokens;
    holder->TotalCashLab = total;
    holder->TotalCashLab2 = totalTokens;
    holder->CashPanel1 = panel1->gameObject();
    holder->CashPanel2 = panel2->gameObject();
    holder->cashFly = kCashFlyTemplate;
    holder->enableEscape = false;  // it closes only by paying
    Setup(holder, f, core::DialogType::CashReward, title->gameObject());
    holder->Create();
    return f.root;
}

// The withdrawal dialog: overview with the three states, payout page with its form, help page.
GameObject* BuildExchangeDialog(Transform*, core::GameServices& services) {
    const float w = 640, h = 1000;
    Frame f = MakeFrame("ExchangeDialog", {360, 660}, {w, h});
    RectTransform* card = f.card;
    auto* holder = f.root->AddComponent<progress::ExchangeDialog>();
    Text* title = Ribbon(card, "My cash");
    holder->CloseBtn = IconButton(card, "CloseBtn", w - 22, 22, 84, "ui/icon_close.svg");

    // Overview.
    RectTransform* p1 = Node("Overview", card, w / 2, h / 2, w, h);
    Text* cash = nullptr;
    RectTransform* cashPanel = CashWell(p1, "CashPanel", w / 2, 150, w - 140, &cash);
    holder->CashPanel = cashPanel->gameObject();
    holder->CashPanel1 = Node("CashPanel1", p1, w / 2, 150, 1, 1)->gameObject();
    holder->CashLab = cash;
    holder->CashDescLab = Body(p1, "CashDescLab", w / 2, 226, w - 80, 36, "", 28, theme::kCardTitle);
    holder->CashStrLab = Body(p1, "CashStrLab", w / 2, 262, w - 80, 30, "", 22, theme::kCardMuted);
    holder->DescLab = Body(p1, "DescLab", w / 2, 330, w - 90, 90,
                           "Play levels to raise your cash score. At $100 the payout page opens.", 24);
    holder->TipLab = Body(p1, "TipLab", w / 2, 240, w - 90, 60, "You reached $100: pick a method to see its form.", 26,
                          theme::kCardTitle);
    holder->TipLab1 = Body(p1, "TipLab1", w / 2, 310, w - 90, 60,
                           "This edition makes no payouts; the balance is your score.", 22);
    Text* tips95 = Body(p1, "TipsCash95", w / 2, 392, w - 90, 60,
                        "Above $95, levels pay no more cash: special offers raise it further.", 22,
                        Color::Hex(0xd0603f));
    holder->TipsCash95 = tips95->gameObject();
    tips95->gameObject()->SetActive(false);

    holder->GetToken = FadingButton(p1, "GetToken", w / 2 - 140, 470, 250, "blue", "Token tasks");
    holder->GetToken1 = FadingButton(p1, "GetToken1", w / 2 + 140, 470, 250, "blue", "Token offers");
    holder->TokenBalanceLab = Body(p1, "TokenBalanceLab", w / 2, 516, w - 80, 26, "", 20, theme::kCardMuted);
    Body(p1, "MethodsCaption", w / 2, 548, w - 80, 30, "Payout methods", 24, theme::kCardTitle);
    holder->GiftCardBtn = MethodRow(services, p1, "GiftCardBtn", 610, w, "cash/gift_card.svg", "Gift card");
    holder->WalletBtn = MethodRow(services, p1, "WalletBtn", 704, w, "cash/wallet.svg", "Online wallet");
    holder->VoucherBtn = MethodRow(services, p1, "VoucherBtn", 798, w, "cash/parcel.svg", "Shop voucher");
    holder->HelpBtn = LinkButton(p1, "HelpBtn", w / 2, 880, 300, "How does cash work?");
    Body(p1, "Honest", w / 2, h - 54, w - 80, 56,
         "Cash is the game's score. This edition makes no payouts and never asks for payment details.", 19,
         theme::kCardMuted);
    holder->panel1 = p1->gameObject();

    // Payout page: the chosen method's form.
    RectTransform* p2 = Node("Payout", card, w / 2, h / 2, w, h);
    const char* icons[3] = {"cash/gift_card.svg", "cash/wallet.svg", "cash/parcel.svg"};
    const char* names[3] = {"Gift card", "Online wallet", "Shop voucher"};
    GameObject* items[3];
    for (int i = 0; i < 3; ++i) {
        RectTransform* item = Node("item" + std::to_string(i + 1), p2, w / 2, 170, w - 80, 120);
        AddImage(Node("Icon", item, 70, 60, 96, 96), icons[i])->preserveAspect = true;
        Label(item, "Name", (w - 80) / 2 + 50, 60, w - 260, 70, names[i], kTitleFont, 40, theme::kInk,
              TextAnchor::MiddleLeft);
        items[i] = item->gameObject();
    }
    holder->item1 = items[0];
    holder->item2 = items[1];
    holder->item3 = items[2];
    Body(p2, "Plainly", w / 2, 290, w - 90, 110,
         "This edition of the game makes no payouts. Your cash balance is the game's score, and nothing you "
         "type here is sent anywhere.", 24, theme::kCardTitle);
    RectTransform* email = Node("Email", p2, w / 2, 420, w - 120, 76);
    AddImage(email, "ui/input.svg", {26, 26, 26, 26});
    auto* field = email->gameObject()->AddComponent<InputField>();
    Text* hint = Label(email, "Placeholder", (w - 120) / 2, 38, w - 170, 50, "Contact e-mail", kBodyFont, 26,
                       Color::Hex(0xa69fc4), TextAnchor::MiddleLeft);
    hint->italic = true;
    Text* typed = Label(email, "Text", (w - 120) / 2, 38, w - 170, 50, "", kBodyFont, 26, theme::kInk,
                        TextAnchor::MiddleLeft);
    field->textComponent = typed;
    field->placeholder = hint;
    field->contentType = InputField::ContentType::EmailAddress;
    field->characterLimit = 254;
    holder->Email = email->gameObject();
    holder->EmailInput = field;
    holder->SendBtn = TextButton(p2, "SendBtn", w / 2, 530, 280, 88, "green", "Check address", 30);
    holder->EmailTipLab = Body(p2, "EmailTipLab", w / 2, 640, w - 90, 110, "", 24, theme::kCardBody);
    holder->GoLevel = TextButton(p2, "GoLevel", w / 2, 780, 280, 80, "orange", "Play on", 30);
    holder->BackBtn = TextButton(p2, "BackBtn", w / 2, 880, 220, 76, "blue", "Back", 30);
    holder->panel2 = p2->gameObject();

    // Help page.
    RectTransform* p3 = Node("Help", card, w / 2, h / 2, w, h);
    Label(p3, "HelpTitle", w / 2, 120, w - 80, 50, "How cash works", kTitleFont, 40, theme::kCardTitle);
    Body(p3, "HelpText", w / 2, 400, w - 100, 460,
         "Each solved level can add a little cash to your score, once per level. A video can boost a reward.\n\n"
         "Up to $95, levels pay cash. Above $95, only special offers add tokens (a million tokens make a "
         "dollar).\n\n"
         "At $100 the payout page opens. This edition makes no payouts: the cash balance is the game's "
         "score, and no form asks for passwords or payment details.",
         24);
    holder->GoLevel1 = TextButton(p3, "GoLevel1", w / 2, 760, 280, 80, "orange", "Play on", 30);
    holder->BackBtn2 = TextButton(p3, "BackBtn2", w / 2, 880, 220, 76, "blue", "Back", 30);
    holder->panel3 = p3->gameObject();

    Setup(holder, f, core::DialogType::Exchange, title->gameObject());
    holder->Create();
    return f.root;
}

}  // namespace content
