/*
 * Runs a text script of commands against the live game: pointer and key input, waits, checks,
 * screenshots and quitting. LoadText checks the lines against the command table before anything
 * runs, so a typo fails at load and not halfway through. Tick then runs lines until one has to
 * wait; the step that command returned is kept in pending_ and polled on later ticks. A bad line
 * at either stage goes through Fail, which ends the script. Other code adds commands, dump fields
 * and the text reader through the static methods, and its commands must be registered before the
 * script loads.
 */
#include "engine/platform/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/App.h"
#include "engine/platform/CommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Graphics.h"
#include "engine/core/Input.h"
#include "engine/platform/InputDriver.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// One entry of the command table. LoadText holds the argument count against minArgs and maxArgs
// and then calls checker, if there is one; Tick calls handler when the line's turn comes. A
// handler can thus count on its arguments being there.
struct Command {
    int minArgs;
    int maxArgs;
    std::string usage;
    ScriptRunner::Handler handler;
    ScriptRunner::Checker checker;
};

// A screenshot goes only into a folder that exists: a script never creates folders.
std::string ShotFolderExists(const std::vector<std::string>& a) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(a[0]).parent_path();
    if (parent.empty() || std::filesystem::is_directory(parent, ec)) return {};
    return "shot: the folder " + parent.string() + " does not exist";
}

std::map<std::string, Command>& Commands();

// Matches parts[i] on this object and the rest on its direct children, level by level. If one
// child leads nowhere the next is tried, so two siblings of the same name don't hide each other.
// An object waiting to be destroyed is passed over with what hangs below it. i must be less than
// parts.size().
GameObject* FindAny(Transform* t, const std::vector<std::string>& parts, size_t i) {
    GameObject* go = t->gameObject();
    if (go->IsDestroyPending() || go->name() != parts[i]) return nullptr;
    if (i + 1 == parts.size()) return go;
    for (Transform* child : t->children())
        if (GameObject* hit = FindAny(child, parts, i + 1)) return hit;
    return nullptr;
}

// Like GameObject::Find, but also finds inactive objects: a name anywhere, or a path from any object.
GameObject* FindIncludingInactive(const std::string& path) {
    std::vector<std::string> parts;
    std::istringstream in(path);
    std::string part;
    while (std::getline(in, part, '/'))
        if (!part.empty()) parts.push_back(part);
    if (parts.empty()) return nullptr;
    // Walks the world depth first. Roots and children are pushed in reverse, so the first one is
    // popped first and the hit is the first in hierarchy order. For Menu/Play under Canvas, Canvas
    // fails on the first name, its child Menu matches, and Play is found below it.
    std::vector<Transform*> stack(World::Get().Roots().rbegin(), World::Get().Roots().rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (GameObject* hit = FindAny(t, parts, 0)) return hit;
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

std::string Describe(GameObject* go) {
    if (!go) return "no such object";
    return go->activeInHierarchy() ? "active" : "inactive";
}

// Lets `frames` whole frames run before the script goes on (the current frame counts as the first).
ScriptRunner::Result WaitFrames(int frames) {
    if (frames <= 0) return ScriptRunner::Result::Ok();
    // For 3 frames left starts at 2: the next three ticks see 2, 1 and 0, and the third lets the
    // script go on. A count of 0 sets no wait, so the next command runs in the same tick.
    auto left = std::make_shared<int>(frames - 1);
    return ScriptRunner::Result::Wait([left] { return (*left)-- <= 0; });
}

// Reads a[at] and a[at + 1], which the caller must know to exist. Callers look only at the error
// of the result; *out is left alone on failure.
ScriptRunner::Result ParsePoint(const std::vector<std::string>& a, size_t at, Vec2* out) {
    double x = 0, y = 0;
    if (!ParseDouble(a[at], &x) || !ParseDouble(a[at + 1], &y))
        return ScriptRunner::Result::Fail("coordinates must be numbers, got " + a[at] + " " + a[at + 1]);
    *out = {static_cast<float>(x), static_cast<float>(y)};
    return ScriptRunner::Result::Ok();
}

std::optional<KeyCode> KeyByName(const std::string& name) {
    static const std::map<std::string, KeyCode> keys = {
        {"escape", KeyCode::Escape}, {"back", KeyCode::Escape},        {"return", KeyCode::Return},
        {"enter", KeyCode::Return},  {"backspace", KeyCode::Backspace}, {"delete", KeyCode::Delete},
        {"left", KeyCode::Left},     {"right", KeyCode::Right},         {"home", KeyCode::Home},
        {"end", KeyCode::End},       {"tab", KeyCode::Tab},             {"space", KeyCode::Space},
        {"up", KeyCode::Up},         {"down", KeyCode::Down},           {"pageup", KeyCode::PageUp},
        {"pagedown", KeyCode::PageDown}};
    auto it = keys.find(name);
    if (it == keys.end()) return std::nullopt;
    return it->second;
}

std::vector<std::function<void(nlohmann::json&)>>& DumpFields() {
    static std::vector<std::function<void(nlohmann::json&)>> fields;
    return fields;
}
std::function<std::optional<std::string>(GameObject*)>& TextReader() {
    static std::function<std::optional<std::string>(GameObject*)> reader;
    return reader;
}

constexpr int kMaxDragPoints = 64;

void RegisterBuiltins(std::map<std::string, Command>& c) {
    using R = ScriptRunner::Result;
    c["wait"] = {1, 1, "wait SECONDS", [](const std::vector<std::string>& a) {
                     double s = 0;
                     if (!ParseDouble(a[0], &s) || s < 0) return R::Fail("wait needs seconds >= 0, got " + a[0]);
                     const double until = Time::unscaledTime() + s;
                     // The margin absorbs rounding: sixty steps of 1/60 can add up to slightly
                     // less than 1, which would cost an extra frame. Even wait 0 is first polled
                     // on the next tick.
                     return R::Wait([until] { return Time::unscaledTime() + 1e-9 >= until; });
                 }, ScriptRunner::NumberArg(0, 0, 1e6, "wait needs seconds between 0 and 1000000")};
    c["frames"] = {1, 1, "frames N", [](const std::vector<std::string>& a) {
                       int n = 0;
                       if (!ParseInt(a[0], &n) || n < 0) return R::Fail("frames needs a count >= 0, got " + a[0]);
                       return WaitFrames(n);
                   }, ScriptRunner::IntegerArg(0, 0, 100000000, "frames needs a count >= 0")};
    c["tap"] = {1, 1, "tap OBJECT", [](const std::vector<std::string>& a) {
                    GameObject* go = GameObject::Find(a[0]);
                    if (!go) return R::Fail("tap: no active object " + a[0] + " (" + Describe(FindIncludingInactive(a[0])) + ")");
                    return R::Wait(InputDriver::Tap(InputDriver::ObjectToScreen(go)));
                }};
    c["tapxy"] = {2, 2, "tapxy X Y", [](const std::vector<std::string>& a) {
                      Vec2 p;
                      if (R r = ParsePoint(a, 0, &p); !r.error.empty()) return r;
                      return R::Wait(InputDriver::Tap(InputDriver::DesignToScreen(p)));
                  }, ScriptRunner::All({ScriptRunner::NumberArg(0, -1e5, 1e5, "tapxy needs coordinates"),
                                        ScriptRunner::NumberArg(1, -1e5, 1e5, "tapxy needs coordinates")})};
    // Any number of points: the finger goes down on the first, through the others at a steady
    // speed, and lifts on the last.
    c["drag"] = {5, 2 * kMaxDragPoints + 1, "drag X1 Y1 X2 Y2 ... SECONDS", [](const std::vector<std::string>& a) {
                     std::vector<Vec2> points;
                     // The last argument is the seconds and must not start a pair: with 5
                     // arguments i takes 0 and 2 and stops at 4.
                     for (size_t i = 0; i + 1 < a.size(); i += 2) {
                         Vec2 p;
                         if (R r = ParsePoint(a, i, &p); !r.error.empty()) return r;
                         points.push_back(InputDriver::DesignToScreen(p));
                     }
                     double s = 0;
                     if (!ParseDouble(a.back(), &s) || s < 0) return R::Fail("drag needs seconds >= 0, got " + a.back());
                     return R::Wait(InputDriver::DragPath(std::move(points), s));
                 }, [](const std::vector<std::string>& a) -> std::string {
                     // The count limits let even numbers through, and those leave a coordinate
                     // without its partner.
                     if (a.size() % 2 == 0) return "drag needs pairs of coordinates and then the seconds";
                     for (size_t i = 0; i + 1 < a.size(); ++i)
                         if (std::string why = ScriptRunner::NumberArg(i, -1e5, 1e5, "drag needs coordinates")(a); !why.empty())
                             return why;
                     return ScriptRunner::NumberArg(a.size() - 1, 0, 3600, "drag needs seconds between 0 and 3600")(a);
                 }};
    // Wheel notches (positive away from the user, as the platform reports them), over the pointer
    // where it is, or over a design point.
    c["scroll"] = {1, 3, "scroll DY [X Y]", [](const std::vector<std::string>& a) {
                       double dy = 0;
                       if (!ParseDouble(a[0], &dy)) return R::Fail("scroll needs notches, got " + a[0]);
                       if (a.size() == 3) {
                           Vec2 p;
                           if (R r = ParsePoint(a, 1, &p); !r.error.empty()) return r;
                           Input::InjectPointerMove(InputDriver::DesignToScreen(p));
                       }
                       Input::InjectScroll(static_cast<float>(dy));
                       return WaitFrames(1);
                   }, [](const std::vector<std::string>& a) -> std::string {
                       // Limits of 1 to 3 arguments also admit 2, which would be a point without
                       // its y.
                       if (a.size() == 2) return "scroll takes notches, or notches and a design point";
                       return ScriptRunner::All({ScriptRunner::NumberArg(0, -1000, 1000, "scroll needs notches between -1000 and 1000"),
                                                 ScriptRunner::NumberArg(1, -1e5, 1e5, "scroll needs coordinates"),
                                                 ScriptRunner::NumberArg(2, -1e5, 1e5, "scroll needs coordinates")})(a);
                   }};
    c["key"] = {1, 1, "key NAME", [](const std::vector<std::string>& a) {
                    auto key = KeyByName(a[0]);
                    if (!key) return R::Fail("unknown key " + a[0]);
                    Input::InjectKeyDown(*key);
                    return WaitFrames(1);
                }, [](const std::vector<std::string>& a) { return KeyByName(a[0]) ? std::string() : "unknown key " + a[0]; }};
    c["type"] = {1, 1, "type TEXT", [](const std::vector<std::string>& a) {
                     Input::InjectText(a[0]);
                     return WaitFrames(1);
                 }};
    c["expect scene"] = {1, 1, "expect scene N|NAME", [](const std::vector<std::string>& a) {
                             const SceneInfo s = SceneManager::GetActiveScene();
                             int n = 0;
                             // A whole number is compared with the build index, anything else with
                             // the name, so a scene whose name is a number can't be matched by
                             // that name.
                             const bool ok = ParseInt(a[0], &n) ? s.buildIndex == n : s.name == a[0];
                             if (ok) return R::Ok();
                             return R::Fail(Cat("expected scene ", a[0], ", saw scene ", s.buildIndex, " (", s.name, ")"));
                         }};
    c["expect active"] = {1, 1, "expect active OBJECT", [](const std::vector<std::string>& a) {
                              if (GameObject::Find(a[0])) return R::Ok();
                              return R::Fail("expected " + a[0] + " active, saw " + Describe(FindIncludingInactive(a[0])));
                          }};
    c["expect gone"] = {1, 1, "expect gone OBJECT", [](const std::vector<std::string>& a) {
                            GameObject* go = FindIncludingInactive(a[0]);
                            if (!go || go->IsDestroyPending()) return R::Ok();
                            return R::Fail("expected no " + a[0] + ", saw " + Describe(go));
                        }};
    c["expect inactive"] = {1, 1, "expect inactive OBJECT", [](const std::vector<std::string>& a) {
                                GameObject* go = FindIncludingInactive(a[0]);
                                if (go && !go->activeInHierarchy()) return R::Ok();
                                return R::Fail("expected " + a[0] + " inactive, saw " + Describe(go));
                            }};
    c["expect text"] = {2, 2, "expect text OBJECT \"TEXT\"", [](const std::vector<std::string>& a) {
                            GameObject* go = FindIncludingInactive(a[0]);
                            if (!go) return R::Fail("expect text: no object " + a[0]);
                            const auto text = ScriptRunner::ReadText(go);
                            if (!text) return R::Fail("expect text: " + a[0] + " has no text");
                            if (*text == a[1]) return R::Ok();
                            return R::Fail("expected text \"" + a[1] + "\" on " + a[0] + ", saw \"" + *text + "\"");
                        }};
    c["shot"] = {1, 1, "shot FILE.png", [](const std::vector<std::string>& a) {
                     // Checked again although the checker ran at load, since the folder can have
                     // gone by now. SaveScreenshot would create it, which a script must not do.
                     if (std::string missing = ShotFolderExists(a); !missing.empty()) return R::Fail(missing);
                     if (!Graphics::Get().SaveScreenshot(a[0])) return R::Fail("cannot write screenshot " + a[0]);
                     Log::Info("Screenshot written: " + a[0]);
                     return R::Ok();
                 }, ShotFolderExists};
    c["dump"] = {0, 0, "dump", [](const std::vector<std::string>&) {
                     const std::string line = ScriptRunner::Dump();
                     std::fwrite(line.data(), 1, line.size(), stdout);
                     std::fputc('\n', stdout);
                     std::fflush(stdout);
                     return R::Ok();
                 }};
    c["quit"] = {0, 0, "quit", [](const std::vector<std::string>&) {
                     // Tick finds the request after this handler returns and ends the script, so
                     // lines after quit don't run.
                     App::Get().Quit(0);
                     return R::Ok();
                 }};
}

// Filled with the built-in commands on the first call, so they are in place before RegisterCommand
// adds to them, whichever code comes first.
std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands = [] {
        std::map<std::string, Command> c;
        RegisterBuiltins(c);
        return c;
    }();
    return commands;
}

}  // namespace

// A name already in the table is replaced, built-in ones included. LoadText tries the first two
// words joined by one space and then the first word alone, so names should have one of these
// forms.
void ScriptRunner::RegisterCommand(const std::string& name, int minArgs, int maxArgs, const std::string& usage,
                                   Handler handler, Checker checker) {
    Commands()[name] = {minArgs, maxArgs, usage, std::move(handler), std::move(checker)};
}

ScriptRunner::Checker ScriptRunner::IntegerArg(std::size_t index, long long min, long long max, const std::string& what) {
    return [=](const std::vector<std::string>& a) -> std::string {
        // A missing argument passes: the count is LoadText's business, and this lets optional
        // arguments use the same checkers.
        if (index >= a.size()) return {};
        int n = 0;
        if (ParseInt(a[index], &n) && n >= min && n <= max) return {};
        return what + ", got " + a[index];
    };
}

ScriptRunner::Checker ScriptRunner::NumberArg(std::size_t index, double min, double max, const std::string& what) {
    return [=](const std::vector<std::string>& a) -> std::string {
        if (index >= a.size()) return {};
        double v = 0;
        if (ParseDouble(a[index], &v) && std::isfinite(v) && v >= min && v <= max) return {};
        return what + ", got " + a[index];
    };
}

ScriptRunner::Checker ScriptRunner::All(std::vector<Checker> checkers) {
    return [checkers = std::move(checkers)](const std::vector<std::string>& a) -> std::string {
        for (const auto& check : checkers)
            if (std::string why = check(a); !why.empty()) return why;
        return {};
    };
}

void ScriptRunner::AddDumpField(std::function<void(nlohmann::json&)> writer) { DumpFields().push_back(std::move(writer)); }
void ScriptRunner::SetTextReader(std::function<std::optional<std::string>(GameObject*)> reader) {
    TextReader() = std::move(reader);
}
std::optional<std::string> ScriptRunner::ReadText(GameObject* object) {
    if (!TextReader() || !object) return std::nullopt;
    return TextReader()(object);
}

std::string ScriptRunner::Dump() {
    const SceneInfo s = SceneManager::GetActiveScene();
    nlohmann::json j;
    j["frame"] = Time::frameCount();
    j["time"] = Time::time();
    j["scene"] = s.buildIndex;
    j["sceneName"] = s.name;
    // Run after the engine's own fields, so a writer that uses one of their keys replaces its
    // value.
    for (auto& f : DumpFields()) f(j);
    // dump() throws on strings that are not valid UTF-8; when a script asked for the dump, Tick
    // turns that into a failed line.
    return j.dump();
}

// Splits one line into words: expect text Title "a \"b\"" # note gives the four tokens expect,
// text, Title and a "b". No tokens can mean a blank line, a comment or an error, so callers must
// look at the error first.
std::vector<std::string> ScriptRunner::Tokenize(const std::string& line, std::string* error) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // Only a # at the start of a word begins a comment; in a#b it is an ordinary character.
        if (i >= line.size() || line[i] == '#') break;
        std::string token;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    token += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    token += line[i++];
                }
            }
            if (!closed) {
                *error = "unterminated quoted text";
                return {};
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') token += line[i++];
        }
        out.push_back(token);
    }
    return out;
}

bool ScriptRunner::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Not through Fail, as there is no line to name. finished_ makes a later Tick return at
        // once.
        failed_ = finished_ = true;
        error_ = "cannot read script " + path;
        Log::Error(error_);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path);
}

// Turns the text into lines_ without running anything: split the line, find the command, check the
// count, check the values. The first bad line ends the load.
bool ScriptRunner::LoadText(const std::string& text, const std::string& sourceName) {
    source_ = sourceName;
    lines_.clear();
    next_ = 0;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // A byte order mark would otherwise stick to the first word and make it an unknown command.
    std::istringstream in(text.compare(0, kBom.size(), kBom) == 0 ? text.substr(kBom.size()) : text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string problem;
        std::vector<std::string> tokens = Tokenize(raw, &problem);
        Line line{number, {}, {}};
        // Must come before the test for no tokens: Tokenize returns none on an error as well, and
        // the bad line would be skipped.
        if (!problem.empty()) {
            Fail(line, problem);
            return false;
        }
        if (tokens.empty()) continue;
        std::string name = tokens[0];
        size_t argStart = 1;
        // The two-word name is tried first. For expect scene 2 the table has "expect scene", which
        // leaves 2 as the only argument; tap Play falls back to its first word.
        if (tokens.size() >= 2 && Commands().count(tokens[0] + " " + tokens[1])) {
            name = tokens[0] + " " + tokens[1];
            argStart = 2;
        }
        auto it = Commands().find(name);
        if (it == Commands().end()) {
            Fail(line, "unknown command \"" + tokens[0] + "\"");
            return false;
        }
        line.command = name;
        line.args.assign(tokens.begin() + static_cast<long>(argStart), tokens.end());
        const int argc = static_cast<int>(line.args.size());
        // Comes before the checker, since some checkers read a[0] without testing that it is
        // there.
        if (argc < it->second.minArgs || argc > it->second.maxArgs) {
            Fail(line, "usage: " + it->second.usage);
            return false;
        }
        if (it->second.checker) {
            if (std::string why = it->second.checker(line.args); !why.empty()) {
                Fail(line, why);
                return false;
            }
        }
        lines_.push_back(std::move(line));
    }
    return true;
}

// Setting finished_ keeps Tick from running more lines. error_ starts with the source and line, as
// in play.txt:12, and then gives the message.
void ScriptRunner::Fail(const Line& line, const std::string& message) {
    failed_ = finished_ = true;
    error_ = Cat(source_, ":", line.number, ": ", message);
    std::fprintf(stderr, "%s\n", error_.c_str());
    Log::Error("Script failed: " + error_);
}

// Commands that set no wait run one after another in the same tick; a wait ends the tick. Once a
// wait is over, the script goes on in that same tick.
void ScriptRunner::Tick() {
    if (finished_) return;
    if (pending_) {
        if (!pending_()) return;
        pending_ = nullptr;
    }
    while (next_ < lines_.size()) {
        const Line& line = lines_[next_++];
        // LoadText found this name and entries are not removed from the table, so the result needs
        // no test.
        auto it = Commands().find(line.command);
        Result r;
        try {
            r = it->second.handler(line.args);
        } catch (const std::exception& e) {
            r = Result::Fail(std::string("command threw: ") + e.what());
        }
        // The order counts: a failure is reported even when a quit was requested, and a requested
        // quit drops the wait the command returned.
        if (!r.error.empty()) {
            Fail(line, line.command + ": " + r.error);
            return;
        }
        if (App::Get().quitRequested()) {
            finished_ = true;
            return;
        }
        if (r.pending) {
            pending_ = std::move(r.pending);
            return;
        }
    }
    // Reached when the last line set no wait, or on the tick its wait ended; a script without
    // lines finishes on its first tick.
    finished_ = true;
}

}  // namespace engine
