/*
 * Keeps a tree of transforms in parent-relative values and works out world values on demand by
 * walking up the parent links, so nothing needs refreshing when an ancestor moves. Each transform
 * stands in one ordered list, its parent's children or the world's roots, and SetParent keeps that
 * list and parent_ in step. Rotations add up and scales multiply per axis, so no skew is
 * represented.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
Vec2 RotateDeg(Vec2 v, float degrees) {
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// A scale of zero cannot be undone, so dividing by it gives 0 rather than an infinity or NaN.
float SafeDiv(float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; }
}  // namespace

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
    std::istringstream in(path);
    std::string part;
    const Transform* t = this;
    while (std::getline(in, part, '/')) {
        if (part.empty()) continue;
        // The first match in sibling order is final: with two children named "Board", only the
        // first one's children are searched for the rest of the path.
        const Transform* next = nullptr;
        for (Transform* child : t->children_) {
            if (child->gameObject()->name() == part && !child->gameObject()->IsDestroyPending()) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("SetParent: " + gameObject()->name() + " cannot become a child of its own descendant");
        return;
    }
    // Read before relinking, since world values are computed through parent_.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        World::Get().RemoveRoot(this);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        World::Get().AddRoot(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent of scale 4 becomes local scale 0.5.
        localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
    }
    gameObject()->UpdateActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : World::Get().Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        World::Get().MoveRoot(this, index);
        return;
    }
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped after the removal, so the index is the final place: in A B C D, moving A to 2 gives
    // B C A D.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself, and nothing is a child of null.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Vec2 Transform::TransformPoint(Vec2 local) const {
    // Scale, rotate, move, then the same in the parent: scale 2, 90 degrees and position (5, 0)
    // take (1, 0) to (2, 0), (0, 2) and finally (5, 2).
    Vec2 v{local.x * localScale_.x, local.y * localScale_.y};
    v = RotateDeg(v, localRotation_) + localPosition_.xy();
    return parent_ ? parent_->TransformPoint(v) : v;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    // Undoes TransformPoint from the outermost ancestor inwards, with move, rotation and scale
    // reversed at each level.
    Vec2 v = parent_ ? parent_->InverseTransformPoint(world) : world;
    v = RotateDeg(v - localPosition_.xy(), -localRotation_);
    return {SafeDiv(v.x, localScale_.x), SafeDiv(v.y, localScale_.y)};
}

Vec3 Transform::position() const {
    const Vec2 p = parent_ ? parent_->TransformPoint(localPosition_.xy()) : localPosition_.xy();
    // Depth simply adds up; the scale and rotation of the parents do not touch it.
    const float z = localPosition_.z + (parent_ ? parent_->position().z : 0.0f);
    return {p.x, p.y, z};
}

void Transform::SetPosition(Vec3 world) {
    const Vec2 p = parent_ ? parent_->InverseTransformPoint(world.xy()) : world.xy();
    const float z = world.z - (parent_ ? parent_->position().z : 0.0f);
    localPosition_ = {p.x, p.y, z};
}

float Transform::rotation() const { return localRotation_ + (parent_ ? parent_->rotation() : 0.0f); }
void Transform::SetRotation(float worldDegrees) {
    localRotation_ = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    const Vec3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

}  // namespace engine
