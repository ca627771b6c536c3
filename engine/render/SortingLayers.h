#pragma once
#include <string>
#include <vector>

namespace engine {

// Named sorting layers, drawn in the order they are listed ("Default" first unless set otherwise).
class SortingLayers {
  public:
    // Replaces the list; "Default" is added at the front when missing.
    static void Set(std::vector<std::string> names);
    static const std::vector<std::string>& Names();
    // An unknown name is appended after the known ones (logged once), so it draws on top.
    static int IndexOf(const std::string& name);
};

}  // namespace engine
