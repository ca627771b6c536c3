#include <array>
#include <limits>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "board/DrawLine.h"
#include "board/PanObject.h"
#include "board/WordRegion.h"
#include "board/Cell.h"
#include "board/LineWord.h"
#include "board/TextPreview.h"
#include "core/Ledger.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/GameServices.h"
#include "engine/services/Device.h"
#include "engine/platform/CommandLine.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Input.h"
#include "engine/platform/InputDriver.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/Utf8.h"

namespace content {
namespace {
// An object's rect as [x, y, w, h] in window pixels, origin top-left.
std::optional<nlohmann::json> WindowBox(engine::GameObject* go) {
    // A null object, a transform that is not a RectTransform or a missing main camera gives
    // nullopt, and the caller then leaves the entry out.
    auto* rt = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
    engine::Camera* cam = engine::Camera::main();
    if (!rt || !cam) return std::nullopt;
    engine::Vec2 corners[4];
    rt->GetWorldCorners(corners);
    // The box starts inside out, so the first corner sets all four bounds. Taking minimum and
    // maximum over the corners gives the upright bounds even when the rect is rotated.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::Vec2 c : corners) {
        const engine::Vec2 p = cam->WorldToScreenPoint(engine::Vec3(c.x, c.y, 0));
        // Screen points have y up and the box counts from the top: in a window 1280 high, y 1200
        // becomes 80.
        const float y = static_cast<float>(engine::Screen::height()) - p.y;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // The size is rounded from the exact difference, not from the rounded edges: 10.4 to 20.6
    // gives x 10 and width 10.
    return nlohmann::json::array({std::lround(x0), std::lround(y0), std::lround(x1 - x0), std::lround(y1 - y0)});
}
}  // namespace

using namespace engine;
using R = ScriptRunner::Result;

namespace {
// Seconds per letter of a scripted swipe: a human pace that never skips a letter's hit circle.
constexpr double kSwipeSecondsPerLetter = 0.12;

// The slots that spell `word`, each used once; empty when the wheel cannot spell it.
std::vector<int> SlotsFor(const board::PanObject& pan, const std::string& word) {
    const int n = static_cast<int>(pan.letterPositions.size());
    std::vector<int> slots;
    std::vector<bool> used(n, false);
    // The loop has no step of its own: utf8::Next moves i past one character, so the bytes from
    // start to i are that whole character, even when it takes several bytes. Malformed text gives
    // the same empty answer as a word that cannot be spelled.
    for (size_t i = 0; i < word.size();) {
        const size_t start = i;
        uint32_t cp = 0;
        if (!utf8::Next(word, i, &cp)) return {};
        const std::string letter = word.substr(start, i - start);
        int found = -1;
        // The lowest free slot wins. With A, B, A on the wheel, "ABA" gives 0, 1, 2, because slot
        // 0 is already used when the second A is looked up.
        for (int j = 0; j < n && found < 0; ++j)
            if (!used[j] && pan.LetterAtSlot(j) == letter) found = j;
        if (found < 0) return {};
        used[found] = true;
        slots.push_back(found);
    }
    return slots;
}

using engine::text::AsciiUpper;

// Compares a stored setting with a script's expectation in the kind it is stored as; the problem
// (with what is stored) in the answer, empty when they agree.
// Empty when every balance is the sum of its ledger rows and, with a reason, `count` rows have it.
std::string CheckLedger(const core::PlayState& play, const std::string& reason, int count) {
    const auto balances = play.LedgerBalances();
    std::array<int64_t, 3> sums{};
    int withReason = 0;
    for (const core::LedgerRow& row : core::Ledger::Rows()) {
        sums[static_cast<std::size_t>(row.currency)] += row.amount;
        if (row.reason == reason) ++withReason;
    }
    for (const core::Currency c : core::kCurrencies) {
        const auto i = static_cast<std::size_t>(c);
        if (sums[i] != balances[i])
            return Cat("the ", core::CurrencyName(c), " rows sum to ", sums[i], ", the balance is ", balances[i]);
    }
    if (!reason.empty() && withReason != count)
        return Cat("expected ", count, " ledger rows of ", reason, ", saw ", withReason);
    return {};
}

// Compares a stored setting with a script's expectation in the kind it is stored as; the problem
// (with what is stored) in the answer, empty when they agree.
std::string CompareStored(const std::string& key, const std::string& expected) {
    if (!PlayerPrefs::HasKey(key)) return "nothing is stored under " + key;
    // A read of another kind gives the default: two different defaults tell the kind apart.
    const int i1 = PlayerPrefs::GetInt(key, 1), i2 = PlayerPrefs::GetInt(key, 2);
    // A stored 7 reads as 7 under both defaults, so the two reads agree. A text reads as 1 and
    // then 2 and goes on to the float test.
    if (i1 == i2) {
        int want = 0;
        if (ParseInt(expected, &want) && want == i1) return {};
        return Cat(key, " holds the integer ", i1, ", expected ", expected);
    }
    const float f1 = PlayerPrefs::GetFloat(key, 1), f2 = PlayerPrefs::GetFloat(key, 2);
    if (f1 == f2) {
        double want = 0;
        // The tolerance is 1e-6, growing with the expected value above 1. It lets 0.1 match its
        // nearest float, which is about 1.5e-9 off.
        if (ParseDouble(expected, &want) && std::abs(want - f1) <= 1e-6 * std::max(1.0, std::abs(want))) return {};
        return Cat(key, " holds the number ", f1, ", expected ", expected);
    }
    // Neither number kind fitted, so the value is taken as text and must match exactly, case
    // included.
    const std::string text = PlayerPrefs::GetString(key);
    if (text == expected) return {};
    return Cat(key, " holds \"", text, "\", expected \"", expected, "\"");
}
}  // namespace

namespace {
// The game scene's parts by the names its builder gives them (scripts drive the scene from outside).
template <class T>
T* SceneComponent(const char* name) {
    // Null when the scene has no object of that name or the object lacks the component. Callers
    // must check, since a script may run a command in another scene.
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

void RegisterGameScriptCommands(const core::GameServices& services) {
    core::PlayState* play = &services.Play();  // lives for the whole run
    ScriptRunner::RegisterCommand("swipe", 1, 1, "swipe WORD", [](const std::vector<std::string>& a) {
        board::PanObject* pan = SceneComponent<board::PanObject>("ZX_Pan");
        if (!pan) return R::Fail("there is no letter wheel in this scene");
        pan->RefreshSlotPositions();  // the screen may have been laid out again since the last press
        const std::string word = AsciiUpper(a[0]);
        const std::vector<int> slots = SlotsFor(*pan, word);
        if (slots.empty() || word.empty()) return R::Fail("the wheel (" + pan->panWord + ") cannot spell " + word);
        std::vector<Vec2> points;
        for (int s : slots) points.push_back(InputDriver::WorldToScreen(pan->letterPositions[s].xy()));
        return R::Wait(InputDriver::DragPath(points, kSwipeSecondsPerLetter * static_cast<double>(slots.size())));
    });
    // Like swipe, but the finger stays down on the last letter until `release` (for mid-swipe shots).
    ScriptRunner::RegisterCommand("swipe hold", 1, 1, "swipe hold WORD", [](const std::vector<std::string>& a) {
        board::PanObject* pan = SceneComponent<board::PanObject>("ZX_Pan");
        if (!pan) return R::Fail("there is no letter wheel in this scene");
        pan->RefreshSlotPositions();  // the screen may have been laid out again since the last press
        const std::string word = AsciiUpper(a[0]);
        const std::vector<int> slots = SlotsFor(*pan, word);
        if (slots.empty() || word.empty()) return R::Fail("the wheel (" + pan->panWord + ") cannot spell " + word);
        auto points = std::make_shared<std::vector<Vec2>>();
        for (int s : slots) points->push_back(InputDriver::WorldToScreen(pan->letterPositions[s].xy()));
        Input::InjectPointerDown(points->front());
        auto next = std::make_shared<size_t>(1);
        auto step = std::make_shared<int>(0);
        constexpr int framesPerLetter = static_cast<int>(kSwipeSecondsPerLetter * 60);
        return R::Wait([points, next, step] {
            if (*next >= points->size()) return true;
            const Vec2 from = (*points)[*next - 1], to = (*points)[*next];
            const float t = float(++*step) / float(framesPerLetter);
            Input::InjectPointerMove(Vec2::Lerp(from, to, std::min(1.0f, t)));
            if (t >= 1.0f) {
                ++*next;
                *step = 0;
            }
            return false;
        });
    });
    ScriptRunner::RegisterCommand("release", 0, 0, "release", [](const std::vector<std::string>&) {
        Input::InjectPointerUp(Input::mousePosition());
        return R::Wait([] { return true; });
    });
    ScriptRunner::RegisterCommand("expect coins", 1, 1, "expect coins N", [play](const std::vector<std::string>& a) {
        int n = 0;
        if (!ParseInt(a[0], &n)) return R::Fail("expect coins needs a number, got " + a[0]);
        const int balance = play->Coins();
        if (balance == n) return R::Ok();
        return R::Fail("expected " + a[0] + " coins, saw " + std::to_string(balance));
    }, ScriptRunner::IntegerArg(0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                "expect coins needs a whole number"));
    ScriptRunner::RegisterCommand("set coins", 1, 1, "set coins N", [play](const std::vector<std::string>& a) {
        int n = 0;
        if (!ParseInt(a[0], &n) || n < 0) return R::Fail("set coins needs a number >= 0, got " + a[0]);
        play->SetCoins(n, {core::LedgerReason::Script});
        return R::Ok();
    }, ScriptRunner::IntegerArg(0, 0, std::numeric_limits<int>::max(), "set coins needs a number >= 0"));
    ScriptRunner::RegisterCommand("expect unlocked", 3, 3, "expect unlocked W S L", [](const std::vector<std::string>& a) {
        int want[3] = {};
        for (int i = 0; i < 3; ++i)
            if (!ParseInt(a[i], &want[i])) return R::Fail("expect unlocked needs three whole numbers, got " + a[i]);
        // The stored values themselves, not the cache, so a missed write shows.
        const int seen[3] = {PlayerPrefs::GetInt(core::PrefKeys::kUnlockedChapter, 0),
                             PlayerPrefs::GetInt(core::PrefKeys::kUnlockedSubChapter, 0),
                             PlayerPrefs::GetInt(core::PrefKeys::kUnlockedLevel, 0)};
        if (std::equal(want, want + 3, seen)) return R::Ok();
        return R::Fail(Cat("expected the furthest level ", want[0], " ", want[1], " ", want[2], ", stored is ", seen[0],
                           " ", seen[1], " ", seen[2]));
    });
    ScriptRunner::RegisterCommand("expect stored", 2, 2, "expect stored KEY VALUE", [](const std::vector<std::string>& a) {
        const std::string problem = CompareStored(a[0], a[1]);
        return problem.empty() ? R::Ok() : R::Fail(problem);
    });
    ScriptRunner::RegisterCommand("expect ledger", 0, 2, "expect ledger [REASON COUNT]",
                                  [play](const std::vector<std::string>& a) {
        int count = 0;
        if (a.size() == 1 || (a.size() == 2 && (!ParseInt(a[1], &count) || count < 0)))
            return R::Fail("expect ledger takes nothing, or a reason and a count >= 0");
        const std::string problem = CheckLedger(*play, a.empty() ? std::string() : a[0], count);
        return problem.empty() ? R::Ok() : R::Fail(problem);
    });
    ScriptRunner::RegisterCommand("network", 1, 1, "network on|off", [](const std::vector<std::string>& a) {
        if (a[0] != "on" && a[0] != "off") return R::Fail("network: expects on or off, got " + a[0]);
        engine::Device::SetReachabilityOverride(a[0] == "on");
        return R::Ok();
    });
    ScriptRunner::AddDumpField([play](nlohmann::json& j) {
        j["coins"] = play->Coins();
        if (board::WordRegion* board = SceneComponent<board::WordRegion>("ZX_WordRegion")) {
            nlohmann::json lines = nlohmann::json::array();
            for (const board::LineWord* line : board->Lines()) {
                std::string mask;
                for (const board::Cell* cell : line->cells) mask += cell->isShown ? '1' : '0';
                lines.push_back({{"answer", line->answer}, {"shown", mask}});
            }
            j["board"] = lines;
        }
        if (board::PanObject* pan = SceneComponent<board::PanObject>("ZX_Pan")) {
            pan->RefreshSlotPositions();
            j["wheel"] = pan->panWord;
            // Where each slot's disc is, in the design coordinates tapxy and drag take.
            const float r = pan->line ? pan->line->letterRadius : board::DrawLine::RADIUS;
            nlohmann::json letters = nlohmann::json::array();
            for (int s = 0; s < static_cast<int>(pan->letterPositions.size()); ++s) {
                const engine::Vec3 w = pan->letterPositions[static_cast<size_t>(s)];
                const engine::Vec2 d = engine::Camera::WorldToDesign(w.xy());
                const engine::Vec2 e = engine::Camera::WorldToDesign(w.xy() + engine::Vec2{r, 0});
                letters.push_back({{"letter", pan->LetterAtSlot(s)}, {"x", d.x}, {"y", d.y}, {"r", engine::Vec2::Distance(d, e)}});
            }
            j["wheelLetters"] = letters;
            nlohmann::json layout = nlohmann::json::object();
            if (auto box = WindowBox(pan->gameObject())) layout["wheel"] = *box;
            if (board::WordRegion* board = SceneComponent<board::WordRegion>("ZX_WordRegion"))
                if (auto box = WindowBox(board->gameObject())) layout["board"] = *box;
            j["layout"] = layout;
            // Where each letter is on the output (pixels, y up), for players outside the process.
            nlohmann::json points = nlohmann::json::array();
            for (const auto& at : pan->letterPositions) {
                const Vec2 p = InputDriver::WorldToScreen(at.xy());
                points.push_back({p.x, p.y});
            }
            j["wheelPoints"] = points;
        }
        if (board::TextPreview* preview = SceneComponent<board::TextPreview>("TextPreview"))
            j["preview"] = preview->GetText();
    });
}

}  // namespace content
