#include "sdk/Settings.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "engine/services/Printable.h"

namespace sdk {
namespace {

using engine::Cat;

// True for empty text, so callers that need content must check the length themselves. Characters
// are handed on as unsigned char because the cctype tests are undefined for negative values.
bool AllOf(std::string_view text, const std::function<bool(unsigned char)>& ok) {
    for (unsigned char c : text) {
        if (!ok(c)) return false;
    }
    return true;
}

bool IsAlnum(std::string_view t, size_t n) {
    return t.size() == n && AllOf(t, [](unsigned char c) { return std::isalnum(c) != 0; });
}

struct Entry {
    const char* name;
    const char* help;
    // Stores the value when it passes; an empty answer means accepted, else the reason.
    std::function<std::string(Settings&, const std::string&)> set;
    std::function<std::string(const Settings&)> get;
};

// Like the setters after it, writes the field only once the value has passed; that is what lets
// Parse report the old value as kept.
std::string Address(std::string& field, const std::string& v) {
    if (!Settings::IsWebAddress(v)) return "expected an http://, https:// or file:// address";
    field = v;
    return {};
}

std::string Hex(std::string& field, const std::string& v, size_t n) {
    if (!Settings::IsLowerHex(v, n)) return Cat("expected ", n, " lower-case hexadecimal digits");
    field = v;
    return {};
}

// Exact lower-case words only: "True" or "on" is refused.
std::string Bool(bool& field, const std::string& v) {
    if (v == "true" || v == "1" || v == "yes") field = true;
    else if (v == "false" || v == "0" || v == "no") field = false;
    else return "expected true or false";
    return {};
}

std::string Seconds(double& field, const std::string& v, double lo, double hi) {
    double d = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    // The whole text has to be a number: for "5s" parsing stops at the s and the value is refused.
    // The range test is written as a negated "inside" so that nan, which from_chars accepts, fails
    // as well.
    if (ec != std::errc() || end != v.data() + v.size() || !(d >= lo && d <= hi)) return Cat("expected seconds from ", lo, " to ", hi);
    field = d;
    return {};
}

std::string Text(bool ok, std::string& field, const std::string& v, const char* expected) {
    if (!ok) return Cat("expected ", expected);
    field = v;
    return {};
}

// The setting's name in the file is the member's own name, made by #member, so renaming the field
// also renames the key that existing files use.
#define ZC_ADDRESS(member, help)                                                                      \
    Entry{#member, help, [](Settings& s, const std::string& v) { return Address(s.member, v); },   \
          [](const Settings& s) { return s.member; }}
#define ZC_HEX(member, n, help)                                                                       \
    Entry{#member, help, [](Settings& s, const std::string& v) { return Hex(s.member, v, n); },    \
          [](const Settings& s) { return s.member; }}

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> kEntries = {
        Entry{"config_url", "base address of the platform configuration (empty: the copy shipped with the game)",
              [](Settings& s, const std::string& v) {
                  if (v.empty()) {
                      s.config_url.clear();
                      return std::string();
                  }
                  return Address(s.config_url, v);
              },
              [](const Settings& s) { return s.config_url; }},
        Entry{"game_server_url", "address of the game server, http or https (empty: play without one)",
              [](Settings& s, const std::string& v) {
                  if (v.empty()) {
                      s.game_server_url.clear();
                      return std::string();
                  }
                  if (v.starts_with("file://")) return std::string("expected an http:// or https:// address");
                  return Address(s.game_server_url, v);
              },
              [](const Settings& s) { return s.game_server_url; }},
        ZC_ADDRESS(store_details_url, "store details page; \"?id=\" + package name is appended for sharing"),
        ZC_HEX(video_reward_id1, 32, "rewarded-video ad unit 1 (32 lower-case hex digits)"),
        ZC_HEX(video_reward_id2, 32, "rewarded-video ad unit 2"),
        ZC_HEX(video_reward_id3, 32, "rewarded-video ad unit 3"),
        ZC_HEX(ironsource_app_key, 8, "offer wall (tokens) application key (8 lower-case hex digits)"),
        Entry{"tapjoy_sdk_key", "offer wall (coins) SDK key (letters, digits, '-', '_')",
              [](Settings& s, const std::string& v) {
                  bool ok = !v.empty() && v.size() <= 128 &&
                            AllOf(v, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
                  return Text(ok, s.tapjoy_sdk_key, v, "letters, digits, '-' and '_'");
              },
              [](const Settings& s) { return s.tapjoy_sdk_key; }},
        Entry{"tapjoy_placement", "offer wall (coins) placement name",
              [](Settings& s, const std::string& v) {
                  bool ok = !v.empty() && v.size() <= 64 &&
                            AllOf(v, [](unsigned char c) { return std::isalnum(c) || c == '_'; });
                  return Text(ok, s.tapjoy_placement, v, "letters, digits and '_'");
              },
              [](const Settings& s) { return s.tapjoy_placement; }},
        Entry{"flurry_api_key", "analytics key (20 upper-case letters and digits)",
              [](Settings& s, const std::string& v) {
                  bool ok = v.size() == 20 &&
                            AllOf(v, [](unsigned char c) { return std::isupper(c) || std::isdigit(c); });
                  return Text(ok, s.flurry_api_key, v, "20 upper-case letters and digits");
              },
              [](const Settings& s) { return s.flurry_api_key; }},
        Entry{"appsflyer_dev_key", "attribution developer key (22 letters and digits)",
              [](Settings& s, const std::string& v) {
                  return Text(IsAlnum(v, 22), s.appsflyer_dev_key, v, "22 letters and digits");
              },
              [](const Settings& s) { return s.appsflyer_dev_key; }},
        Entry{"is_link", "desktop: the install came through a tracked link (cash player)",
              [](Settings& s, const std::string& v) { return Bool(s.is_link, v); },
              [](const Settings& s) { return std::string(s.is_link ? "true" : "false"); }},
        Entry{"non_organic", "desktop: attribution answers a non-organic install",
              [](Settings& s, const std::string& v) { return Bool(s.non_organic, v); },
              [](const Settings& s) { return std::string(s.non_organic ? "true" : "false"); }},
        Entry{"video_load_delay", "desktop: seconds until a requested rewarded video is ready (0-60)",
              [](Settings& s, const std::string& v) { return Seconds(s.video_load_delay, v, 0, 60); },
              [](const Settings& s) { return Cat(s.video_load_delay); }},
        Entry{"video_length", "desktop: seconds of the rewarded break before it pays (1-60)",
              [](Settings& s, const std::string& v) { return Seconds(s.video_length, v, 1, 60); },
              [](const Settings& s) { return Cat(s.video_length); }},
    };
    return kEntries;
}

#undef ZC_ADDRESS
#undef ZC_HEX

std::string Trim(std::string_view t) { return std::string(engine::text::Trim(t)); }

}  // namespace

bool Settings::IsWebAddress(std::string_view text) {
    if (text.size() > 2048) return false;
    for (unsigned char c : text) {
        if (c <= ' ' || c == 0x7f) return false;
    }
    for (std::string_view scheme : {"http://", "https://", "file://"}) {
        if (text.size() > scheme.size() && text.substr(0, scheme.size()) == scheme) return true;
    }
    return false;
}

bool Settings::IsLowerHex(std::string_view text, size_t length) {
    return text.size() == length &&
           AllOf(text, [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

std::string Settings::Describe() {
    const Settings defaults;
    std::ostringstream out;
    for (const Entry& e : Entries()) {
        // Written as a settings file itself, so the listing can be copied and edited.
        out << "# " << e.help << "\n" << e.name << " = " << e.get(defaults) << "\n";
    }
    return out.str();
}

// Applies the lines to out in order and returns how many were refused. out is not reset first, so
// settings the text does not name keep their values, and of two valid lines for one name the later
// wins.
int Settings::Parse(std::string_view text, std::string_view source, Settings& out) {
    int problems = 0, number = 0;
    std::istringstream in{std::string(text)};
    std::string raw;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number in a warning matches
        // the file.
        ++number;
        std::string line = Trim(raw);
        // # marks a comment only at the start of a line; after a value it becomes part of the
        // value.
        if (line.empty() || line[0] == '#') continue;
        // Splitting at the first = lets the value hold more of them: "a = b=c" gives the name a
        // and the value b=c.
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            engine::Log::Warning(Cat(source, ":", number, ": expected \"name = value\"; line ignored"));
            ++problems;
            continue;
        }
        std::string name = Trim(std::string_view(line).substr(0, eq));
        std::string value = Trim(std::string_view(line).substr(eq + 1));
        // One pair of quotes is dropped, so "" means empty; the length test keeps a lone quote
        // from counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        const Entry* entry = nullptr;
        for (const Entry& e : Entries()) {
            if (name == e.name) entry = &e;
        }
        if (!entry) {
            engine::Log::Warning(Cat(source, ":", number, ": unknown setting '", engine::Printable(name), "'; ignored"));
            ++problems;
            continue;
        }
        std::string why = entry->set(out, value);
        if (!why.empty()) {
            // get(out) shows the value still in force, which may come from an earlier line and not
            // the default.
            engine::Log::Warning(Cat(source, ":", number, ": ", name, " = '", engine::Printable(value), "': ", why,
                                     "; keeping '", entry->get(out), "'"));
            ++problems;
        }
    }
    return problems;
}

// The first candidate that is a regular file decides: later ones are not tried, even if it cannot
// be opened, is too large or has bad lines. With none found the defaults come back without a
// warning.
Settings Settings::Load(const std::vector<std::filesystem::path>& candidates) {
    Settings settings;
    for (const auto& path : candidates) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        // Catches a file that could not be opened. An empty file passes: the copy that moved
        // nothing marks text, not file, as failed, and parsing the empty body leaves the defaults.
        if (!file && !file.eof()) {
            engine::Log::Warning(Cat("Settings: cannot read ", path.string(), "; built-in defaults kept"));
            return settings;
        }
        std::string body = text.str();
        if (body.size() > (1u << 20)) {
            engine::Log::Warning(Cat("Settings: ", path.string(), " is larger than 1 MiB; built-in defaults kept"));
            return settings;
        }
        int problems = Parse(body, path.string(), settings);
        engine::Log::Info(Cat("Settings read from ", path.string(), problems ? Cat(" (", problems, " problems)") : ""));
        return settings;
    }
    return settings;
}

}  // namespace sdk
