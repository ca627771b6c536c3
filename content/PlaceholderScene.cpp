/*
 * Draws two bare screens out of plain filled rectangles, with a button on each that loads a scene
 * by index. Both component types hook a callback into the graphics draw event in OnEnable and take
 * it out by its handle in OnDisable, so drawing follows the component's enabled state. Both
 * builders create a camera first, because drawing and hit testing do nothing without a main
 * camera.
 */
#include "content/PlaceholderScene.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace content {
using namespace engine;

void PlaceholderView::OnEnable() {
    drawHandle_ = Graphics::Get().onDraw().Add([this] { Draw(); });
}

void PlaceholderView::OnDisable() { Graphics::Get().onDraw().Remove(drawHandle_); }

void PlaceholderView::Draw() {
    SDL_Renderer* r = Graphics::Get().renderer();
    Camera* cam = Camera::main();
    if (!r || !cam) return;
    auto fill = [&](Vec2 designMin, Vec2 designSize, Color c) {
        // Design y grows downwards while the camera's screen y grows upwards, so the design
        // minimum becomes the top edge. That is why the height is a.y - b.y, and why SDL's
        // downward y needs Screen::height() - a.y.
        const Vec2 a = cam->WorldToScreenPoint(Camera::DesignToWorld(designMin));
        const Vec2 b = cam->WorldToScreenPoint(Camera::DesignToWorld(designMin + designSize));
        SDL_FRect rect{a.x, float(Screen::height()) - a.y, b.x - a.x, a.y - b.y};
        SDL_SetRenderDrawColor(r, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255));
        SDL_RenderFillRectF(r, &rect);
    };
    // Design area backdrop: a soft vertical gradient in bands.
    for (int i = 0; i < 32; ++i) {
        const float t = i / 31.0f;
        // 32 bands at 40 apart span 0 to 1280; each is 41 tall, so neighbours overlap by one unit
        // and rounding leaves no seam.
        fill({0, i * 40.0f}, {720, 41}, Color::Lerp(Color::Hex(0x3b5bdb), Color::Hex(0x7048e8), t));
    }
    const std::string word = "ZENTRIX";
    const float tile = 84, gap = 10;
    // Centres the row: 7 tiles of 84 and 6 gaps of 10 make 648, so it starts at (720 - 648) / 2 =
    // 36.
    const float startX = (720 - word.size() * tile - (word.size() - 1) * gap) / 2;
    for (size_t i = 0; i < word.size(); ++i) {
        // The 0.6 phase step per tile makes the row move as a wave, between y 512 and 528.
        const float bob = 8.0f * std::sin(float(Time::time()) * 2.5f + float(i) * 0.6f);
        const Vec2 at{startX + i * (tile + gap), 520 + bob};
        // Painted back to front: shadow 8 units lower, pale tile, then a face inset by 6 that
        // leaves the pale tile as a border.
        fill(at + Vec2{0, 8}, {tile, tile}, Color(0, 0, 0, 0.25f));
        fill(at, {tile, tile}, Color::Hex(0xfff4d6));
        fill(at + Vec2{6, 6}, {tile - 12, tile - 12}, Color::Hex(0xffd43b));
    }
}

bool PlaceholderButton::Contains(Vec2 screen) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Vec2 w = cam->ScreenToWorldPoint(screen).xy();
    const Vec2 c = transform()->position().xy();
    return std::fabs(w.x - c.x) <= halfSize.x && std::fabs(w.y - c.y) <= halfSize.y;
}

void PlaceholderButton::Update() {
    // A click needs both press and release inside. Any release clears pressed_, so a press that
    // slides off and is let go elsewhere loads nothing.
    if (Input::GetMouseButtonDown() && Contains(Input::mousePosition())) pressed_ = true;
    if (Input::GetMouseButtonUp()) {
        if (pressed_ && Contains(Input::mousePosition())) SceneManager::LoadScene(targetScene);
        pressed_ = false;
    }
}

void PlaceholderButton::OnEnable() {
    drawHandle_ = Graphics::Get().onDraw().Add([this] {
        SDL_Renderer* r = Graphics::Get().renderer();
        Camera* cam = Camera::main();
        if (!r || !cam) return;
        const Vec2 c = transform()->position().xy();
        const Vec2 a = cam->WorldToScreenPoint(c - halfSize);
        const Vec2 b = cam->WorldToScreenPoint(c + halfSize);
        // These corners come from world space, where y grows upwards, so b holds the top edge
        // here, the reverse of the tile drawing.
        SDL_FRect rect{a.x, float(Screen::height()) - b.y, b.x - a.x, b.y - a.y};
        const Color k = pressed_ ? Color::Lerp(color, Color::Black(), 0.2f) : color;
        SDL_SetRenderDrawColor(r, Uint8(k.r * 255), Uint8(k.g * 255), Uint8(k.b * 255), 255);
        SDL_RenderFillRectF(r, &rect);
    });
}

void PlaceholderButton::OnDisable() { Graphics::Get().onDraw().Remove(drawHandle_); }

void BuildPlaceholderScene() {
    GameObject* cam = CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    GameObject* view = CreateObject("Placeholder");
    view->AddComponent<PlaceholderView>();
    GameObject* play = CreateObject("PlayButton");
    play->transform()->SetPosition({0, -2.5f});
    play->AddComponent<PlaceholderButton>()->targetScene = 1;
}

void BuildPlaceholderSecondScene() {
    GameObject* cam = CreateObject("Main Camera");
    cam->AddComponent<Camera>()->backgroundColor = Color::Hex(0x2b8a3e);
    GameObject* back = CreateObject("BackButton");
    back->transform()->SetPosition({0, 0});
    auto* button = back->AddComponent<PlaceholderButton>();
    button->targetScene = 0;
    button->color = Color::Hex(0xffd43b);
}

}  // namespace content
