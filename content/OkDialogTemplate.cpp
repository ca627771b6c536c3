#include "ui/DefaultButton.h"
#include "content/DialogBuild.h"
#include "content/DialogTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/BaseDialog.h"

namespace content {
using namespace engine;
using namespace content::ui;
using namespace content::dialog;

// A title on the ribbon, a message and an OK button; the caller's listener decides what OK does.
GameObject* BuildOkDialog(Transform*, core::GameServices& services) {
    const float w = 560, h = 420;
    Frame f = MakeFrame("OkDialog", {360, 640}, {w, h});
    RectTransform* card = f.card;
    Text* title = Ribbon(card, "TIPS");
    Text* message = Label(card, "Message", w / 2, 186, w - 80, 190, "", kBodyFont, 30, theme::kCardBody);
    Button* ok = TextButton(card, "OkButton", w / 2, 338, 300, 100, "green", "OK", 42);
    ClickSound(ok, services);

    auto* holder = f.root->AddComponent<::ui::OkDialog>();
    Setup(holder, f, core::DialogType::Ok, title->gameObject(), message->gameObject());
    holder->okbtn = ok;
    ok->gameObject()->AddComponent<::ui::DefaultButton>();
    holder->Create();
    return f.root;
}

// A title, a question and two answers side by side: the left one (the offer) is the default, the
// right one and the back key decline. The caller sets the texts.
GameObject* BuildYesNoDialog(Transform*, core::GameServices& services) {
    const float w = 600, h = 440;
    Frame f = MakeFrame("YesNoDialog", {360, 640}, {w, h});
    RectTransform* card = f.card;
    Text* title = Ribbon(card, "");
    Text* message = Label(card, "Question", w / 2, 186, w - 80, 190, "", kBodyFont, 30, theme::kCardBody);
    Button* yes = TextButton(card, "YesButton", w / 2 - 138, 350, 250, 96, "green", "", 36);
    Button* no = TextButton(card, "NoButton", w / 2 + 138, 350, 250, 96, "blue", "", 36);
    ClickSound(yes, services);
    ClickSound(no, services);

    auto* holder = f.root->AddComponent<::ui::YesNoDialog>();
    Setup(holder, f, core::DialogType::YesNo, title->gameObject(), message->gameObject());
    holder->yesbtn = yes;
    holder->nobtn = no;
    holder->yesLabel = yes->transform()->Find("Label")->gameObject();
    holder->noLabel = no->transform()->Find("Label")->gameObject();
    yes->gameObject()->AddComponent<::ui::DefaultButton>();
    holder->Create();
    return f.root;
}

}  // namespace content
