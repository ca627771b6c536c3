#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace board {

// The praise banner over the board: a backdrop picture with a praise word, popped in and faded out
// by its animator ("Idle" at rest, trigger "show").
class Compliment : public engine::Component {
  public:
    // Set by the builder.
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Image> sRenderer;
    engine::Ref<engine::Text> wordText;
    std::vector<engine::Sprite> sprites;    // the backdrops
    std::vector<engine::Vec2> wordOffsets;  // per backdrop: the word's centre from the picture's centre
    std::vector<std::string> words;         // the praise words

    // Pictures pair backdrop i % backdrops with word i % words.
    int PictureCount() const;
    // Nothing unless the banner is at rest.
    void ShowRandom();
    void Show(int type);
    bool IsAvailable2Show() const;
};

}  // namespace board
