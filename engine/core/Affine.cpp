/*
 * Builds 2D maps from transforms, dropping z.
 */
#include "engine/core/Affine.h"

#include "engine/core/Transform.h"

namespace engine {

Affine Affine::Local(const Transform* t) {
    const Vec3 p = t->localPosition();
    const Vec3 s = t->localScale();
    return TRS(p.xy(), t->localRotation(), {s.x, s.y});
}

Affine Affine::World(const Transform* t) {
    Affine m = Local(t);
    // Walks up to the root; each parent multiplies on the left, so it applies after its child.
    for (const Transform* p = t->parent(); p; p = p->parent()) m = Local(p) * m;
    return m;
}

}  // namespace engine
