/*
 * Matches program arguments against a table of options, hands each option its own arguments and
 * stops at the first problem with a message. Add must fill the table before Parse runs; Usage
 * prints it in the order of adding. The number parsers stand apart and write to *out only on
 * success.
 */
#include "engine/platform/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {

void CommandLine::Add(const std::string& name, int argCount, const std::string& argNames, const std::string& help,
                      Handler handler) {
    // A name added again replaces the earlier entry in its place, so names stay unique and Parse
    // finds at most one match.
    for (auto& o : options_)
        if (o.name == name) {
            o = {name, argCount, argNames, help, std::move(handler)};
            return;
        }
    options_.push_back({name, argCount, argNames, help, std::move(handler)});
}

bool CommandLine::Parse(int argc, char** argv, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const Option* found = nullptr;
        for (auto& o : options_)
            if (o.name == arg) found = &o;
        if (!found) {
            *error = "unknown option " + arg + " (try --help)";
            return false;
        }
        // The last valid index is argc - 1: with argc 3, an option at index 2 that takes one
        // argument would need index 3 and is refused.
        if (i + found->argCount > argc - 1) {
            *error = arg + " needs " + found->argNames;
            return false;
        }
        std::vector<std::string> args;
        for (int k = 0; k < found->argCount; ++k) args.emplace_back(argv[++i]);
        const std::string problem = found->handler(args);
        if (!problem.empty()) {
            *error = arg + ": " + problem;
            return false;
        }
    }
    return true;
}

std::string CommandLine::Usage(const std::string& program) const {
    std::ostringstream out;
    out << "Usage: " << program << " [options]\n\nOptions:\n";
    for (auto& o : options_) {
        std::string left = "  " + o.name + (o.argNames.empty() ? "" : " " + o.argNames);
        if (left.size() < 28) left.resize(28, ' ');
        else left += "  ";
        out << left << o.help << "\n";
    }
    return out.str();
}

bool ParseInt(const std::string& text, int* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Where long has 64 bits, strtol takes 3000000000 without an error, so the int range is tested
    // too.
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

bool ParseDouble(const std::string& text, double* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also reads the words inf and nan as numbers.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

}  // namespace engine
