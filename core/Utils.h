#pragma once
#include <charconv>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/LevelData.h"
#include "core/Progression.h"
#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Math.h"

namespace core {

namespace utils_detail {
using engine::text::Trim;
// The game's one random engine, seeded once from the device (main thread only).
std::mt19937& Rng();

// Invariant text-to-value conversion of one list piece; nothing when it does not convert.
template <class T>
std::optional<T> FromText(std::string_view piece) {
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(piece);
    } else {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "list items are numbers or texts");
        const std::string_view text = Trim(piece);
        T value{};
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
        return value;
    }
}

template <class T>
void AppendText(std::string& out, const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(value);
    } else {
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, ec == std::errc{} ? end : buffer);
    }
}
}  // namespace utils_detail

class Catalogue;

// Catalogue lookups, list texts and small stored helpers.
class Utils {
  public:
    // The level at (world, subWorld, level) as played; a record with level 0 and empty texts when
    // the catalogue has no level there. Always a new record.
    static GameLevel Load(const Catalogue& catalogue, int world, int subWorld, int level);
    // A level read from the JSON form (the daily puzzles) as the board plays it.
    static GameLevel ToGameLevel(const Level& level);
    // The displayed number of the level at `p`.
    static int GetLevel(const Catalogue& catalogue, LevelPosition p);
    // num_levels of that sub-chapter; 0 (logged) when the catalogue has none there.
    static int GetNumLevels(const Catalogue& catalogue, int world, int subWorld);

    // `values` cut at every `split`, empty pieces skipped, each piece converted to T (numbers in the
    // invariant form, texts as they stand). A piece that does not convert makes the whole text
    // unusable: logged, and an empty list (with *ok false when given).
    template <class T>
    static std::vector<T> BuildListFromString(std::string_view values, char split, bool* ok = nullptr) {
        if (ok) *ok = true;
        std::vector<T> out;
        std::size_t start = 0;
        while (start <= values.size()) {
            std::size_t end = values.find(split, start);
            if (end == std::string_view::npos) end = values.size();
            const std::string_view piece = values.substr(start, end - start);
            start = end + 1;
            if (piece.empty()) continue;
            auto value = utils_detail::FromText<T>(piece);
            if (!value) {
                engine::Log::Warning(engine::Cat("Utils: list item '", piece.substr(0, 40),
                                                 "' does not convert; the list is ignored"));
                if (ok) *ok = false;
                return {};
            }
            out.push_back(std::move(*value));
        }
        return out;
    }

    // The items' text forms with `split` between neighbours and none after the last.
    template <class Collection>
    static std::string BuildStringFromCollection(const Collection& values, char split) {
        std::string out;
        bool first = true;
        for (const auto& value : values) {
            if (!first) out += split;
            first = false;
            utils_detail::AppendText(out, value);
        }
        return out;
    }

    // A uniformly chosen element; an empty list is a caller's fault: logged, and a default value.
    template <class T>
    static T GetRandom(const std::vector<T>& arr) {
        if (arr.empty()) {
            engine::Log::Error("Utils: GetRandom on an empty list");
            return T{};
        }
        std::uniform_int_distribution<std::size_t> pick(0, arr.size() - 1);
        return arr[pick(utils_detail::Rng())];
    }

    // The control point of the three-point arcs that letters, words and coins fly along: the
    // midpoint of begin and end moved by `delta` along the left-hand normal (-dy, dx) of
    // end - begin. Coincident points give the midpoint.
    static engine::Vec3 GetMiddlePoint(engine::Vec3 begin, engine::Vec3 end, float delta);

    // The text of a packaged text resource, or nothing.
    static std::optional<std::string> ReadFileContent(std::string_view path);
    // Lines of a text with "\r\n", "\r" or "\n" endings; empty lines are kept.
    static std::vector<std::string> SeparateLines(std::string_view lines);

    // Stored helpers.
    static void SetNumofEnterScene(std::string_view sceneName, int value);
    static int GetNumofEnterScene(std::string_view sceneName);
    // Adds one visit, stores it and answers the new count.
    static int IncreaseNumofEnterScene(std::string_view sceneName);
    static void SetBuyItem();
};

}  // namespace core
