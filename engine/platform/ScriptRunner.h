#pragma once
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Scripted play: one command per line, '#' starts a comment. The script runs at the start of each
// frame until a command has to wait. A failed expectation or a bad command stops the run with
// exit status 1, naming the line.
class ScriptRunner {
public:
    // Polled once per frame (before the update) until it answers true.
    using Pending = std::function<bool()>;
    struct Result {
        std::string error;  // non-empty: the command failed
        Pending pending;
        static Result Ok() { return {}; }
        static Result Fail(std::string message) { return {std::move(message), {}}; }
        static Result Wait(Pending p) { return {{}, std::move(p)}; }
    };
    using Handler = std::function<Result(const std::vector<std::string>& args)>;
    // Checks a line's arguments before the run starts: an empty answer accepts them, anything
    // else is the reason they are refused ("wait needs seconds >= 0, got -1").
    using Checker = std::function<std::string(const std::vector<std::string>& args)>;

    // Commands are matched by their first word, or by their first two words ("expect scene") when
    // registered that way. Registering a name again replaces it.
    static void RegisterCommand(const std::string& name, int minArgs, int maxArgs, const std::string& usage,
                                Handler handler, Checker checker = {});
    // Argument checks for commands: a number in [min, max] at `index`.
    static Checker IntegerArg(std::size_t index, long long min, long long max, const std::string& what);
    static Checker NumberArg(std::size_t index, double min, double max, const std::string& what);
    // Every checker in turn; the first refusal wins.
    static Checker All(std::vector<Checker> checkers);
    // Adds members to the JSON line of `dump`.
    static void AddDumpField(std::function<void(nlohmann::json&)> writer);
    // How `expect text` reads an object's label; the UI layer installs it.
    static void SetTextReader(std::function<std::optional<std::string>(GameObject*)> reader);
    static std::optional<std::string> ReadText(GameObject* object);
    // The JSON object `dump` prints.
    static std::string Dump();

    bool LoadFile(const std::string& path);
    // Checks every line up front: unknown commands, wrong argument counts and arguments a command's
    // checker refuses (numbers out of range, unknown keys, missing folders) fail before anything
    // runs. A UTF-8 byte-order mark at the start is skipped.
    bool LoadText(const std::string& text, const std::string& sourceName);

    void Tick();
    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

    static std::vector<std::string> Tokenize(const std::string& line, std::string* error);

private:
    struct Line {
        int number;
        std::string command;
        std::vector<std::string> args;
    };
    void Fail(const Line& line, const std::string& message);

    std::string source_;
    std::vector<Line> lines_;
    size_t next_ = 0;
    Pending pending_;
    const Line* pendingLine_ = nullptr;
    bool finished_ = false;
    bool failed_ = false;
    std::string error_;
};

}  // namespace engine
