/*
 * Drives component callbacks from an object's active state and searches the scene for active
 * objects. Attaching a component and toggling an object share the same bookkeeping: awoken_ lets
 * Awake run once, and enabledCalled_ pairs OnEnable with OnDisable. Activity flows down the
 * transform tree, each object combining its parent's result with its own flag. The searches walk
 * that tree from the world's roots and skip inactive or destroy-pending objects along with their
 * descendants.
 */
#include "engine/core/GameObject.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> owned) {
    Component* c = owned.get();
    // The back-pointer and the list entry must exist before Awake runs, since it may already call
    // transform() or GetComponent.
    c->gameObject_ = this;
    components_.push_back(std::move(owned));
    World::Get().RegisterComponent(c);
    // On an inactive object awoken_ stays false, so UpdateActiveInHierarchy sends Awake on the
    // first activation.
    if (!activeInHierarchy_) return;
    c->awoken_ = true;
    c->Awake();
    // Awake may have deactivated the object or disabled the component.
    if (activeInHierarchy_ && c->enabled_ && !c->enabledCalled_ && !c->destroyed_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Transform* parent = transform_->parent();
    // A root counts as having an active parent. Under an inactive parent the result stays false,
    // so no callback runs until the parent activates.
    UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: callbacks may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The pointer stays valid when a callback adds components: the vector may move its owning
        // pointers, but not the components they own.
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (now) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            // Awake may have deactivated this object or disabled the component, so both are read
            // again.
            if (activeInHierarchy_ && c->enabled_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        } else {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            World::Get().StopRoutines(c);
        }
    }
    // A copy, because callbacks in a child may reparent it and change the live list.
    const std::vector<Transform*> children = transform_->children();
    // Passes the member rather than now, since a callback above may have toggled this object
    // again.
    for (Transform* child : children) child->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::DontDestroyOnLoad() {
    if (transform_->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; detaching " + name_);
        transform_->SetParent(nullptr, true);
    }
    survives_ = true;
}

namespace {
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    // Empty parts are dropped: "/a//b" gives a and b, and slashes alone give nothing, which makes
    // Find return null.
    while (std::getline(in, part, '/'))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Depth first, parent before children, so an object wins over a namesake below it.
GameObject* FindByName(Transform* t, const std::string& name) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroyPending()) return nullptr;
    if (go->name() == name) return go;
    for (Transform* child : t->children())
        if (GameObject* hit = FindByName(child, name)) return hit;
    return nullptr;
}

template <typename F>
void ForEachActive(Transform* t, F&& f) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroyPending()) return;
    f(go);
    for (Transform* child : t->children()) ForEachActive(child, f);
}
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
    const std::vector<std::string> parts = SplitPath(nameOrPath);
    if (parts.empty()) return nullptr;
    const auto roots = World::Get().Roots();
    if (parts.size() == 1) {
        for (Transform* root : roots)
            if (GameObject* hit = FindByName(root, parts[0])) return hit;
        return nullptr;
    }
    // A path: the first name is any active object, the rest descend through active children.
    std::vector<GameObject*> starts;
    for (Transform* root : roots)
        ForEachActive(root, [&](GameObject* go) {
            if (go->name() == parts[0]) starts.push_back(go);
        });
    // Each start is tried in turn: for "A/B" with two objects named A, where only the second has a
    // child B, the first ends with t null and the second gives the result.
    for (GameObject* start : starts) {
        Transform* t = start->transform();
        for (size_t i = 1; t && i < parts.size(); ++i) {
            Transform* next = nullptr;
            for (Transform* child : t->children()) {
                GameObject* cgo = child->gameObject();
                if (cgo->name() == parts[i] && cgo->activeInHierarchy() && !cgo->IsDestroyPending()) {
                    next = child;
                    break;
                }
            }
            t = next;
        }
        if (t) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    for (Transform* root : World::Get().Roots()) {
        ForEachActive(root, [&](GameObject* go) {
            // ForEachActive cannot stop early, so the check on found keeps the first match.
            if (!found && go->tag() == tag) found = go;
        });
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (Transform* root : World::Get().Roots())
        ForEachActive(root, [&](GameObject* go) {
            if (go->tag() == tag) out.push_back(go);
        });
    return out;
}

}  // namespace engine
