#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Reading JSON from outside (resources, stored texts, remote configuration, server replies).
//
// Records are filled by member name from a field list declared next to the record:
//
//     struct Reply { int code = -1; std::string name; std::vector<int> ids; };
//     ZC_JSON_FIELDS(Reply, code, name, ids)
//
//     Reply reply;
//     std::string error;
//     if (!Json::FromJson(body, reply, &error)) Log::Error(error);
//
// A member missing from the text keeps its default, an unknown one is ignored, null counts as
// missing, and a value of the wrong type (or an integer out of the member's range) fails with an
// error naming the member ("member 'info.userId': expected an integer, got string"). Supported
// member types: bool, integers, float, double, std::string, std::optional<T>, std::vector<T>,
// std::map<std::string, T>, nlohmann::json (any value) and records with their own field list.
struct JsonLimits {
    std::size_t maxBytes = 16u << 20;
    int maxDepth = 64;  // nesting of arrays and objects; a scalar document has depth 0
};

class Json {
  public:
    using Limits = JsonLimits;

    // Parses into a value tree. Texts over the size or nesting limit are refused before parsing;
    // after the top value only white space may follow (a NUL byte anywhere is refused).
    // On failure returns nothing and, when error is given, a one-line reason.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr,
                                               const Limits& limits = {});

    // Parses text and fills `out`. On failure `out` may be partly filled; the error says why.
    template <class T>
    static bool FromJson(std::string_view text, T& out, std::string* error = nullptr,
                         const Limits& limits = {});

    // Fills `out` from a tree that is already parsed.
    template <class T>
    static bool FromTree(const nlohmann::json& tree, T& out, std::string* error = nullptr);

    // Depth of arrays and objects, counted on the raw text without recursion; stops counting at
    // `stopAt` + 1. Brackets inside strings do not count.
    static int NestingDepth(std::string_view text, int stopAt = std::numeric_limits<int>::max());
};

namespace json_detail {

const char* TypeName(const nlohmann::json& value);
// Sets the error ("member 'a.b': expected an integer, got string") and returns false.
bool Fail(std::string& error, std::string_view path, std::string_view expected, const nlohmann::json& value);
bool FailRange(std::string& error, std::string_view path, const nlohmann::json& value);
std::string MemberPath(std::string_view parent, std::string_view member);
std::string IndexPath(std::string_view parent, std::size_t index);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
bool Read(const nlohmann::json& value, T& out, std::string& error, std::string_view path);

template <class T>
concept Record = requires(const nlohmann::json& j, T& t, std::string& e, std::string_view p) {
    { ZcJsonRead(j, t, e, p) } -> std::same_as<bool>;
};

template <class T>
bool Read(const nlohmann::json& value, T& out, std::string& error, std::string_view path) {
    using nlohmann::json;
    if constexpr (std::is_same_v<T, json>) {
        out = value;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return Fail(error, path, "expected a boolean", value);
        out = value.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                return FailRange(error, path, value);
            }
            out = static_cast<T>(v);
            return true;
        }
        if (value.is_number_integer()) {
            const auto v = value.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0) return FailRange(error, path, value);
                if (static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max()) {
                    return FailRange(error, path, value);
                }
            } else {
                if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
                    return FailRange(error, path, value);
                }
            }
            out = static_cast<T>(v);
            return true;
        }
        return Fail(error, path, "expected an integer", value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) return Fail(error, path, "expected a number", value);
        const double v = value.get<double>();
        if (v > static_cast<double>(std::numeric_limits<T>::max()) ||
            v < static_cast<double>(std::numeric_limits<T>::lowest())) {
            return FailRange(error, path, value);
        }
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return Fail(error, path, "expected a string", value);
        out = value.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (value.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type inner{};
        if (!Read(value, inner, error, path)) return false;
        out = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) return Fail(error, path, "expected an array", value);
        T result;
        result.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            typename T::value_type item{};
            if (!Read(value[i], item, error, IndexPath(path, i))) return false;
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        if (!value.is_object()) return Fail(error, path, "expected an object", value);
        T result;
        for (const auto& [key, item] : value.items()) {
            typename T::mapped_type mapped{};
            if (!Read(item, mapped, error, MemberPath(path, key))) return false;
            result.emplace(key, std::move(mapped));
        }
        out = std::move(result);
        return true;
    } else if constexpr (Record<T>) {
        if (!value.is_object()) return Fail(error, path, "expected an object", value);
        return ZcJsonRead(value, out, error, path);
    } else {
        static_assert(sizeof(T) == 0, "no JSON reader for this member type: add ZC_JSON_FIELDS for it");
    }
}

// A present, non-null member is read; a missing or null one leaves the default.
template <class T>
bool ReadMember(const nlohmann::json& object, const char* name, T& member, std::string& error,
                std::string_view parent) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    return Read(*it, member, error, MemberPath(parent, name));
}

}  // namespace json_detail

template <class T>
bool Json::FromTree(const nlohmann::json& tree, T& out, std::string* error) {
    std::string message;
    const bool ok = json_detail::Read(tree, out, message, "");
    if (!ok && error) *error = std::move(message);
    return ok;
}

template <class T>
bool Json::FromJson(std::string_view text, T& out, std::string* error, const Limits& limits) {
    auto tree = Parse(text, error, limits);
    return tree && FromTree(*tree, out, error);
}

}  // namespace engine

// Applies a macro to every argument (C++20 __VA_OPT__, up to 256 arguments).
#define ZC_JSON_PARENS ()
#define ZC_JSON_EXPAND(...) ZC_JSON_EXPAND4(ZC_JSON_EXPAND4(ZC_JSON_EXPAND4(ZC_JSON_EXPAND4(__VA_ARGS__))))
#define ZC_JSON_EXPAND4(...) ZC_JSON_EXPAND3(ZC_JSON_EXPAND3(ZC_JSON_EXPAND3(ZC_JSON_EXPAND3(__VA_ARGS__))))
#define ZC_JSON_EXPAND3(...) ZC_JSON_EXPAND2(ZC_JSON_EXPAND2(ZC_JSON_EXPAND2(ZC_JSON_EXPAND2(__VA_ARGS__))))
#define ZC_JSON_EXPAND2(...) ZC_JSON_EXPAND1(ZC_JSON_EXPAND1(ZC_JSON_EXPAND1(ZC_JSON_EXPAND1(__VA_ARGS__))))
#define ZC_JSON_EXPAND1(...) __VA_ARGS__
#define ZC_JSON_FOR_EACH(macro, ...) __VA_OPT__(ZC_JSON_EXPAND(ZC_JSON_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define ZC_JSON_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(ZC_JSON_FOR_EACH_AGAIN ZC_JSON_PARENS(macro, __VA_ARGS__))
#define ZC_JSON_FOR_EACH_AGAIN() ZC_JSON_FOR_EACH_HELPER

#define ZC_JSON_READ_MEMBER(member) \
    if (!::engine::json_detail::ReadMember(zcJson, #member, zcOut.member, zcError, zcPath)) return false;

// Declares the JSON field list of a record; use it at namespace scope in the record's namespace.
#define ZC_JSON_FIELDS(Type, ...)                                                                            \
    [[maybe_unused]] inline bool ZcJsonRead(const nlohmann::json& zcJson, Type& zcOut, std::string& zcError, \
                                            std::string_view zcPath) {                                       \
        (void)zcJson, (void)zcOut, (void)zcError, (void)zcPath;                                              \
        ZC_JSON_FOR_EACH(ZC_JSON_READ_MEMBER, __VA_ARGS__)                                                   \
        return true;                                                                                         \
    }
