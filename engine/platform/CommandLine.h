#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Options of the executable. The engine adds its own; the game adds more before parsing.
class CommandLine {
public:
    // Handler receives the option's arguments; return an error text to reject them ("" = fine).
    using Handler = std::function<std::string(const std::vector<std::string>& args)>;
    void Add(const std::string& name, int argCount, const std::string& argNames, const std::string& help,
             Handler handler);
    // False with a message on an unknown option or bad arguments.
    bool Parse(int argc, char** argv, std::string* error);
    std::string Usage(const std::string& program) const;

private:
    struct Option {
        std::string name;
        int argCount;
        std::string argNames;
        std::string help;
        Handler handler;
    };
    std::vector<Option> options_;
};

// Strict number parsing for outside input: the whole text must be the number.
bool ParseInt(const std::string& text, int* out);
bool ParseDouble(const std::string& text, double* out);

}  // namespace engine
