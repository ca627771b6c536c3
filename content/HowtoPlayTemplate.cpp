#include "ui/DefaultButton.h"
#include <algorithm>
#include <array>
#include <cmath>

#include "content/DialogBuild.h"
#include "content/DialogTemplates.h"
#include "engine/anim/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/ScrollRect.h"
#include "tween/Tween.h"
#include "ui/BaseDialog.h"

namespace content {
using namespace engine;
using namespace content::ui;
using namespace content::dialog;

namespace {
// The demo word and where its letters sit on the little wheel (from its centre, y up).
constexpr const char* kWord = "NOW";
// In the order of kWord: N at the lower left, O at the top, W at the lower right. The discs, the
// trail and the hand all read these points, so moving one here moves all three together.
constexpr std::array<Vec2, 3> kLetterAt = {Vec2{-88, -52}, Vec2{0, 98}, Vec2{88, -52}};

// One loop of the demo, in seconds: the hand lands on N, traces N-O-W, lifts, the word fills the
// three cells, then everything clears.
constexpr float kAppear = 0.35f, kReachO = 1.05f, kReachW = 1.75f, kLift = 2.05f, kClear = 2.35f,
                kCellsOff = 3.2f, kLoop = 3.6f;

// Places a child by its offset from the parent's centre with y up, as kLetterAt is given, whereas
// Node counts down from the top.
RectTransform* Centred(const std::string& name, Transform* parent, Vec2 at, Vec2 size) {
    auto* rt = static_cast<RectTransform*>(CreateObject<RectTransform>(name, parent)->transform());
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The demo's parts as references, small enough to copy into the tween. Pose checks each one before
// use, so a part that is gone is skipped.
struct Demo {
    std::array<Ref<Image>, 3> faces;
    std::array<Ref<Text>, 3> letters;
    std::array<Ref<RectTransform>, 2> trail;
    std::array<Ref<CanvasGroup>, 3> cellTiles;
    Ref<RectTransform> hand;
    Ref<CanvasGroup> handGroup;
    Sprite face, faceSelected;
};

// Draws the part of the line from `from` that has been traced so far. The segment's pivot is the
// middle of its left end, so setting position, width and angle makes it grow towards `to`. From N
// to O the offset is (88, 150): length about 174, angle about 60 degrees, and half progress gives
// a width of about 87.
void ShowSegment(RectTransform* seg, Vec2 from, Vec2 to, float progress, float alpha) {
    if (!seg) return;
    const Vec2 d = to - from;
    // An untraced or fully faded segment is switched off rather than drawn with no width.
    seg->gameObject()->SetActive(progress > 0 && alpha > 0);
    seg->SetAnchoredPosition(from);
    seg->SetSizeDelta({d.Length() * progress, 24});
    seg->SetLocalRotation(std::atan2(d.y, d.x) * 180.0f / 3.14159265f);
    if (auto* img = seg->gameObject()->GetComponent<Image>()) img->color.a = 0.85f * alpha;
}

// Poses the demo at `t` seconds into its loop.
void Pose(const Demo& d, float t) {
    const Vec2 n = kLetterAt[0], o = kLetterAt[1], w = kLetterAt[2];
    Vec2 tip = n;
    float handAlpha = 1, press = 1;
    // The hand slides in from 50 right of and 70 below N, fading in with the same eased value that
    // moves it.
    if (t < kAppear) {
        const float s = Evaluate(Ease::OutQuad, t / kAppear);
        tip = Vec2::Lerp(n + Vec2{50, -70}, n, s);
        handAlpha = s;
    } else if (t < kReachO) {
        tip = Vec2::Lerp(n, o, Evaluate(Ease::InOutSine, (t - kAppear) / (kReachO - kAppear)));
        press = 0.9f;
    } else if (t < kReachW) {
        tip = Vec2::Lerp(o, w, Evaluate(Ease::InOutSine, (t - kReachO) / (kReachW - kReachO)));
        press = 0.9f;
    } else {
        // The hand starts to leave W at 1.75 and is gone at 2.35; at 2.05 its alpha is one half.
        // The clamp keeps it invisible for the rest of the loop.
        const float s = Clamp01((t - kReachW) / (kClear - kReachW));
        tip = w + Vec2{40, -60} * Evaluate(Ease::InQuad, s);
        handAlpha = 1 - s;
    }
    if (RectTransform* hand = d.hand.Get()) {
        hand->SetAnchoredPosition(tip);
        hand->SetLocalScale(press);
    }
    if (CanvasGroup* g = d.handGroup.Get()) g->alpha = handAlpha;

    // The trail stays at full strength until 2.05 seconds and is gone at 2.35, together with the
    // hand.
    const float trailAlpha = 1 - Clamp01((t - kLift) / (kClear - kLift));
    ShowSegment(d.trail[0].Get(), n, o, t < kAppear ? 0 : Clamp01((t - kAppear) / (kReachO - kAppear)), trailAlpha);
    // The clamp holds this segment at 0 until the hand reaches O at 1.05; at 1.4 it is half drawn.
    ShowSegment(d.trail[1].Get(), o, w, Clamp01((t - kReachO) / (kReachW - kReachO)), trailAlpha);

    const float reached[3] = {kAppear, kReachO, kReachW};
    for (size_t i = 0; i < 3; ++i) {
        // Letters light up one by one, at 0.35, 1.05 and 1.75 seconds, and all go out together at
        // 2.35.
        const bool on = t >= reached[i] && t < kClear;
        if (Image* face = d.faces[i].Get()) {
            const Sprite& want = on ? d.faceSelected : d.face;
            // Assigned only when it differs, as this runs on every tween step and the face changes
            // just twice a loop.
            if (!(face->sprite == want)) face->sprite = want;
        }
        if (Text* letter = d.letters[i].Get()) letter->color = on ? Color::White() : theme::kLetterInk;
        // The word drops into its cells one letter after another.
        if (CanvasGroup* tile = d.cellTiles[i].Get()) {
            // Tile i starts at 1.85 + 0.12 * i and takes 0.2 seconds, so the last one runs from
            // 2.09 to 2.29.
            const float in = Clamp01((t - kReachW - 0.1f - 0.12f * float(i)) / 0.2f);
            // Reaches 1 exactly at the loop's end, so the tiles are invisible when time jumps back
            // to 0 and the restart shows no break.
            const float out = Clamp01((t - kCellsOff) / (kLoop - kCellsOff));
            tile->alpha = in * (1 - out);
            // OutBack passes 1 before it settles, which makes the tile pop slightly over its size.
            // The scale follows `in` alone, so it stays at 1 while the tile fades out.
            tile->transform()->SetLocalScale(0.6f + 0.4f * Evaluate(Ease::OutBack, in));
        }
    }
}

// Three board cells that fill with the traced word.
void BuildCells(Transform* card, float cx, float y, Demo& d) {
    for (int i = 0; i < 3; ++i) {
        // Centres are 84 apart and the cells 74 wide, leaving gaps of 10. With cx 300 they stand
        // at 216, 300 and 384.
        RectTransform* cell = Node(std::string("Cell") + char('0' + i), card, cx + 84.0f * float(i - 1), y, 74, 74);
        // The demo's images take no pointer hits, so a swipe that begins on them reaches the
        // pager's own catcher.
        AddImage(cell, "game/cell_hidden.svg")->raycastTarget = false;
        RectTransform* tile = Fill("Tile", cell);
        AddImage(tile, "game/cell_shown.svg")->raycastTarget = false;
        Text* letter = Label(tile, "Letter", 37, 34, 74, 74, std::string(1, kWord[i]), kTitleFont, 46, theme::kLetterInk);
        letter->raycastTarget = false;
        auto* group = tile->gameObject()->AddComponent<CanvasGroup>();
        group->alpha = 0;
        d.cellTiles[i] = group;
    }
}

void BuildWheel(Transform* card, float cx, float cy, Demo& d) {
    RectTransform* wheel = Node("DemoWheel", card, cx, cy, 330, 330);
    AddImage(wheel, "game/wheel.svg")->raycastTarget = false;
    // The trail runs under the letters, as the game's swipe line does.
    for (int i = 0; i < 2; ++i) {
        RectTransform* seg = Centred(std::string("Trail") + char('0' + i), wheel, {0, 0}, {0, 24});
        // ShowSegment relies on this pivot: with a centred one the line would grow both ways from
        // its starting letter.
        seg->SetPivot({0, 0.5f});
        Image* img = AddImage(seg, "ui/dot.svg", {12, 12, 12, 12});
        img->color = theme::kCoral;
        img->raycastTarget = false;
        seg->gameObject()->SetActive(false);
        d.trail[i] = seg;
    }
    d.face = Sprite::Load("game/letter_face.svg");
    d.faceSelected = Sprite::Load("game/letter_face_selected.svg");
    for (size_t i = 0; i < 3; ++i) {
        RectTransform* disc = Centred(std::string("Letter") + kWord[i], wheel, kLetterAt[i], {112, 112});
        Image* face = disc->gameObject()->AddComponent<Image>();
        face->sprite = d.face;
        face->raycastTarget = false;
        d.faces[i] = face;
        RectTransform* label = Centred("Text", disc, {0, 4}, {112, 112});
        Text* t = AddText(label, std::string(1, kWord[i]), kTitleFont, 58, theme::kLetterInk);
        d.letters[i] = t;
    }
    // The fingertip is the hand's pivot, so it lands exactly on each letter.
    RectTransform* hand = Centred("Hand", wheel, kLetterAt[0], {96, 120});
    // Pivots are fractions counted from the lower left: 31.2 of 96 across and 6.4 of 120 down from
    // the top give about (0.325, 0.947). Scaling also works around this point, so the press does
    // not move the fingertip.
    hand->SetPivot({31.2f / 96, 1 - 6.4f / 120});
    AddImage(hand, "ui/hand.svg")->raycastTarget = false;
    d.hand = hand;
    d.handGroup = hand->gameObject()->AddComponent<CanvasGroup>();
}


// A page of the tutorial's pager, one card wide.
RectTransform* Page(Transform* content, int index, float w, float h) {
    // Pages stand side by side: with w 600 their centres are at 300 and 900.
    RectTransform* page = Node("Page" + std::to_string(index), content, w / 2 + w * float(index), h / 2, w, h);
    return page;
}

// The second page: bonus words and the keyboard.
void BuildTipsPage(RectTransform* page, float w) {
    RectTransform* jar = Node("Jar", page, w / 2, 110, 150, 150);
    AddImage(jar, "game/button_extra_words.svg")->preserveAspect = true;
    Label(page, "Bonus", w / 2, 250, w - 90, 90,
          "Real words that are not on the board fill the jar. A full jar pays coins!", kLabelFont, 28,
          theme::kCardBody);
    RectTransform* keys = Node("Keys", page, w / 2, 380, 420, 64);
    AddImage(keys, "ui/well.svg", {28, 28, 28, 28});
    Label(keys, "Text", 210, 30, 400, 50, "Type  \xC2\xB7  Return  \xC2\xB7  Space", kTitleFont, 30, theme::kCardTitle);
    Label(page, "Keyboard", w / 2, 470, w - 90, 90,
          "On a keyboard: type the letters, Return checks the word, Space shuffles.", kLabelFont, 26,
          theme::kCardBody);
}

// Two dots under the pages; the second child of each is its lit look.
GameObject* BuildDots(Transform* card, float x, float y) {
    RectTransform* root = Node("Dots", card, x, y, 80, 24);
    for (int i = 0; i < 2; ++i) {
        RectTransform* dot = Node("Dot" + std::to_string(i), root, 20 + 40.0f * float(i), 12, 18, 18);
        // Base must be created before Lit, because the lit look is found by its place among the
        // children.
        Image* base = AddImage(Node("Base", dot, 9, 9, 18, 18), "ui/dot.svg");
        base->color = Color(0.55f, 0.5f, 0.7f, 0.45f);
        Image* lit = AddImage(Node("Lit", dot, 9, 9, 18, 18), "ui/dot.svg");
        lit->color = theme::kCoral;
    }
    return root->gameObject();
}
}  // namespace

// The first-level tutorial on two pages that a swipe (or a tap on the dots) turns: a hand traces a
// word on a little wheel and the word fills its cells; then the bonus words and the keyboard.
GameObject* BuildHowtoPlayDialog(Transform*, core::GameServices& services) {
    const float w = 600, h = 860, pageH = 600;
    Frame f = MakeFrame("HowtoPlayDialog", {360, 640}, {w, h});
    RectTransform* card = f.card;
    Text* title = Ribbon(card, "How to play");

    RectTransform* view = Node("Pages", card, w / 2, 100 + pageH / 2, w, pageH);
    view->gameObject()->AddComponent<RectMask2D>();
    view->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0);  // catches the swipe
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->vertical = false;
    RectTransform* content = Node("Content", view, w, pageH / 2, 2 * w, pageH);
    scroll->content = content;
    RectTransform* first = Page(content, 0, w, pageH);
    BuildTipsPage(Page(content, 1, w, pageH), w);

    Demo demo;
    BuildCells(first, w / 2, 50, demo);
    BuildWheel(first, w / 2, 290, demo);
    Text* line = Label(first, "Message", w / 2, 520, w - 90, 70, "Swipe across the letters to spell a word.",
                       kLabelFont, 30, theme::kCardBody);

    GameObject* dots = BuildDots(card, w / 2, 724);
    auto* pager = view->gameObject()->AddComponent<progress::ScrollRect>();
    pager->services = &services;
    pager->indicatorRoot = dots;
    pager->OnInit();
    pager->SetPage(0);
    auto* strip = dots->AddComponent<progress::ScrollView>();
    strip->snapScroll = pager;
    strip->numItems = 2;
    dots->AddComponent<Image>()->color = Color(0, 0, 0, 0);  // the strip takes the taps

    // Next leads through the pages (Return and Space press it) until the last, where Got it! is
    // the default; Got it! closes from any page.
    Button* ok = TextButton(card, "CloseButton", 160, 790, 240, 100, "green", "Got it!", 38);
    ClickSound(ok, services);
    auto* okDefault = ok->gameObject()->AddComponent<::ui::DefaultButton>();
    Button* next = TextButton(card, "NextButton", 440, 790, 240, 100, "blue", "Next", 38);
    ClickSound(next, services);
    next->gameObject()->AddComponent<::ui::DefaultButton>();
    next->onClick.Add(pager, [pager = Ref<progress::ScrollRect>(pager)] {
        if (progress::ScrollRect* p = pager.Get()) p->MoveToPage(p->index + 1);
    });
    auto showPage = [ok = Ref<Button>(ok), next = Ref<Button>(next), okDefault = Ref<::ui::DefaultButton>(okDefault),
                     last = 1, w](int page) {
        const bool onLast = page >= last;
        if (Button* n = next.Get()) n->gameObject()->SetActive(!onLast);
        if (::ui::DefaultButton* d = okDefault.Get()) d->SetEnabled(onLast);
        if (Button* o = ok.Get())
            if (auto* rt = dynamic_cast<RectTransform*>(o->transform()))
                rt->SetAnchoredPosition({onLast ? w / 2 : 160.0f, rt->anchoredPosition().y});
    };
    pager->onPageChanged.Add(pager, showPage);
    showPage(0);

    Pose(demo, 0);
    tween::ValueTo(card->gameObject(), 0.0f, kLoop, kLoop, [demo](float t) { Pose(demo, t); })
        .SetEase(Ease::Linear)
        .SetLoops(-1);

    auto* holder = f.root->AddComponent<::ui::Dialog>();
    Setup(holder, f, core::DialogType::HowtoPlay, title->gameObject(), line->gameObject());
    holder->CloseButton = ok;
    holder->Create();
    return f.root;
}

}  // namespace content
