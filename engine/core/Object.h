#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

// Base of everything a weak handle can point at (objects and components). Each live object owns a
// slot in the registry; the slot's generation changes when the object dies, so stale handles read empty.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    // True from Destroy() until the object is really gone at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class World;
    // Drops the registry slot early: handles read empty from here on, though the memory lives
    // until the world frees it. Safe to call twice.
    void ReleaseSlot();
    uint32_t slot_;
    uint32_t generation_;
    bool registered_ = true;
    bool destroyPending_ = false;
};

// Process-wide slot table; main thread only.
class ObjectRegistry {
public:
    static Object* Lookup(uint32_t slot, uint32_t generation);
    static size_t LiveCount();

private:
    friend class Object;
    static void Register(Object* object, uint32_t& slot, uint32_t& generation);
    static void Unregister(uint32_t slot);
};

// Weak handle: reads as empty (== nullptr) once its object is destroyed, even after the slot is reused.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* object) {        // NOLINT: a raw pointer converts to a handle implicitly
        if (object) {
            slot_ = object->Slot();
            generation_ = object->Generation();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    T* Get() const {
        if (slot_ == kNone) return nullptr;
        return static_cast<T*>(ObjectRegistry::Lookup(slot_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { slot_ = kNone; }

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t slot_ = kNone;
    uint32_t generation_ = 0;
};

}  // namespace engine
