#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "net/GameConfig.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace board {

// The word being spelled, above the wheel: its plate shows the verdict, then it fades out.
class TextPreview : public engine::Component {
public:
    // The local game configuration; set by the builder, the built-in defaults without one.
    const net::GameConfig* config = nullptr;
    // Set by the scene's builder.
    engine::Ref<engine::CanvasGroup> content;
    engine::Ref<engine::RectTransform> backgroundRT;
    engine::Ref<engine::RectTransform> textRT;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> BackImage;
    // 0 default, 1 answer, 2 wrong, 3 already found, 4 valid.
    engine::Sprite sprites[5];

    // The wheel letters in slot order, upper case (set by the wheel).
    std::u32string word;

    void SetIndexes(const std::vector<int>& indexes);
    void SetActive(bool isActive);
    void ClearText();
    void SetText(const std::string& textStr);
    std::string GetText() const;
    void SetAnswerColor();
    void SetValidColor();
    void SetWrongColor();
    void SetDefaultColor();
    void SetExistColor();
    // Fades the whole preview from opaque to clear in 0.4 s; FadeIn stops that at once.
    void FadeOut();
    void FadeIn();

    // For the scene's dump and tests: the group opacity, and whether the preview is on screen.
    float Opacity() const;
    bool IsShown() const;

private:
    void ShowPicture(int index);
};

}  // namespace board
