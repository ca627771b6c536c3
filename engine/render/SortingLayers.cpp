/*
 * Keeps one process-wide ordered list of layer names whose positions serve as draw order, so
 * indices handed out earlier may mean other layers after Set.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    List() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Names() {
    return List();
}

int SortingLayers::IndexOf(const std::string& name) {
    auto& list = List();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    Log::Warning("SortingLayers: unknown layer \"" + name + "\", drawn above the others");
    // Appending makes the next lookup succeed, so the warning isn't repeated until Set installs a
    // list without this name.
    list.push_back(name);
    return static_cast<int>(list.size() - 1);
}

}  // namespace engine
