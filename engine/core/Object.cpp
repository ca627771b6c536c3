/*
 * Gives every Object a slot and generation at construction, so a stale reference can be detected
 * instead of followed. Destruction empties the slot and raises its generation; a later object may
 * reuse the slot, but Lookup with the old pair returns null.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {
struct Entry {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// Built on first use, so objects constructed during static initialisation can already register.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> slots;
    return slots;
}
size_t gLive = 0;
}  // namespace

Object::Object() { ObjectRegistry::Register(this, slot_, generation_); }
Object::~Object() { ReleaseSlot(); }

void Object::ReleaseSlot() {
    // Makes a repeated release harmless, as the destructor calls this too.
    if (!registered_) return;
    registered_ = false;
    ObjectRegistry::Unregister(slot_);
}

void ObjectRegistry::Register(Object* object, uint32_t& slot, uint32_t& generation) {
    auto& entries = Entries();
    auto& free = FreeSlots();
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries.size());
        entries.push_back({});
    }
    entries[slot].object = object;
    generation = entries[slot].generation;
    ++gLive;
}

void ObjectRegistry::Unregister(uint32_t slot) {
    auto& entries = Entries();
    if (slot >= entries.size() || !entries[slot].object) return;
    entries[slot].object = nullptr;
    // If slot 4 was handed out with generation 1, its next owner gets 2 and Lookup(4, 1) fails.
    entries[slot].generation++;
    FreeSlots().push_back(slot);
    --gLive;
}

Object* ObjectRegistry::Lookup(uint32_t slot, uint32_t generation) {
    auto& entries = Entries();
    if (slot >= entries.size()) return nullptr;
    const Entry& e = entries[slot];
    if (e.generation != generation || !e.object) return nullptr;
    return e.object;
}

size_t ObjectRegistry::LiveCount() { return gLive; }

}  // namespace engine
