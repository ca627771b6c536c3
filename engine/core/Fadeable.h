#pragma once

namespace engine {

// Anything with an alpha a tween or an animator can drive (canvas groups, images, texts, sprites).
class Fadeable {
public:
    virtual ~Fadeable() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
