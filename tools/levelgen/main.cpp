// levelgen: generates assets/data/levels.json and assets/data/extra.json from SCOWL and a word
// frequency list, checks them and prints their statistics. See README.md beside this file.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/CatalogueWriter.h"
#include "tools/levelgen/Dictionary.h"
#include "tools/levelgen/Generator.h"
#include "tools/levelgen/LevelChecks.h"
#include "tools/levelgen/Stats.h"
#include "tools/levelgen/WordFilter.h"
#include "tools/levelgen/WordFrequency.h"
#include "tools/meanings/MeaningsBuilder.h"

namespace {

namespace fs = std::filesystem;
using namespace levelgen;

constexpr int kExitFailure = 1;  // bad input, failed check, write error
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage:\n"
    "  levelgen --scowl-dir DIR --out-dir DIR [--freq FILE] [--levels N] [--seed S]\n"
    "      generate DIR/levels.json and DIR/extra.json (defaults: 6000 levels, seed 20240611)\n"
    "  levelgen --daily LEVELS_JSON --scowl-dir DIR --out-dir DIR [--freq FILE] [--days N] [--seed S]\n"
    "      generate DIR/daily.json, the daily puzzles, apart from the chapters of LEVELS_JSON\n"
    "      (defaults: 400 puzzles, seed 20240611)\n"
    "  levelgen --stats LEVELS_JSON [--freq FILE]\n"
    "      per-chapter statistics of a catalogue, and of the daily pool (daily.json beside it)\n"
    "  levelgen --check LEVELS_JSON [--extra EXTRA_JSON] [--freq FILE]\n"
    "      check the catalogue's invariants (extra defaults to extra.json beside it), and the daily\n"
    "      pool's (daily.json beside it, when there is one)\n"
    "  --freq: the word frequency list (default: the one in tools/levelgen/data)\n"
    "  --wordnet DIR: WordNet for the double-meaning check (default /usr/share/wordnet, wordnet-base)\n";

struct Args {
    std::optional<std::string> scowlDir, outDir, stats, check, extra, daily;
    int days = kDefaultDailyDays;
    std::string freq = DefaultFrequencyListPath();
    std::string wordnet = "/usr/share/wordnet";
    int levels = kDefaultLevels;
    std::uint64_t seed = kDefaultSeed;
};

// A type of its own lets main answer a bad command line with the usage text and exit code 2, apart
// from failures of the work itself.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::uint64_t ParseNumber(const std::string& flag, const std::string& text, std::uint64_t max) {
    // Digits only, so signs and leading spaces, which stoull would accept, are refused. Nineteen
    // digits are at most 9999999999999999999, below the 64-bit limit of 18446744073709551615, so
    // stoull cannot overflow.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 19) {
        throw UsageError(flag + " needs a whole number, not \"" + text + "\"");
    }
    const std::uint64_t v = std::stoull(text);
    // The limit is the flag's own; with UINT64_MAX, as for --seed, this never triggers.
    if (v > max) throw UsageError(flag + " " + text + " is too large");
    return v;
}

Args ParseArgs(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(flag + " needs a value");
            return argv[++i];
        };
        if (flag == "--help" || flag == "-h") {
            std::cout << kUsage;
            std::exit(EXIT_SUCCESS);
        } else if (flag == "--scowl-dir") {
            a.scowlDir = value();
        } else if (flag == "--out-dir") {
            a.outDir = value();
        } else if (flag == "--levels") {
            a.levels = static_cast<int>(ParseNumber(flag, value(), kMaxLevels));
            if (a.levels < kMinLevels)
                throw UsageError("--levels must be at least " + std::to_string(kMinLevels));
        } else if (flag == "--seed") {
            a.seed = ParseNumber(flag, value(), UINT64_MAX);
        } else if (flag == "--daily") {
            a.daily = value();
        } else if (flag == "--days") {
            a.days = static_cast<int>(ParseNumber(flag, value(), kMaxDailyDays));
            if (a.days < kMinDailyDays) throw UsageError("--days must be at least " + std::to_string(kMinDailyDays));
        } else if (flag == "--stats") {
            a.stats = value();
        } else if (flag == "--check") {
            a.check = value();
        } else if (flag == "--extra") {
            a.extra = value();
        } else if (flag == "--freq") {
            a.freq = value();
        } else if (flag == "--wordnet") {
            a.wordnet = value();
        } else {
            throw UsageError("unknown argument " + flag);
        }
    }
    const int modes = (a.stats ? 1 : 0) + (a.check ? 1 : 0) + (a.scowlDir || a.outDir || a.daily ? 1 : 0);
    if (modes != 1) throw UsageError("choose one of generate (--scowl-dir/--out-dir), --stats or --check");
    if (!a.stats && !a.check && (!a.scowlDir || !a.outDir)) {
        throw UsageError("generating needs both --scowl-dir and --out-dir");
    }
    if (a.extra && !a.check) throw UsageError("--extra goes with --check");
    if (a.days != kDefaultDailyDays && !a.daily) throw UsageError("--days goes with --daily");
    return a;
}

void WriteFile(const fs::path& path, const std::string& text) {
    // Write beside the target and rename, so an interrupted run leaves the old file whole.
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Writes are buffered, so a full disk may show only here; flushing first lets the test
        // below see it.
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    // The end of the block above has closed the stream, so the text has left its buffer before the
    // file takes the target's name.
    fs::rename(tmp, path);
}

// Every check, with the double-meaning check over WordNet (whose absence is a bad input).
Problems CheckEverything(const Catalogue& cat, const std::vector<std::string>& extra, const WordRanks& ranks,
                         const std::string& wordnetDir) {
    // Loaded before any check runs, so a wrong directory ends the run with an error and not with a
    // list of problems.
    meanings::WordNet wordnet;
    std::string error;
    if (!wordnet.Load(wordnetDir, &error))
        throw std::runtime_error(error + " (the double-meaning check needs wordnet-base, or --wordnet DIR)");
    Problems problems = CheckAll(cat, extra, CheckRules{}, &ranks);
    CheckDoubleMeanings(cat, wordnet, problems);
    return problems;
}

void PrintProblems(const Problems& problems) {
    for (const auto& p : problems) std::cerr << "  " << p << "\n";
}

int RunGenerate(const Args& a) {
    // steady_clock does not jump when the system time is set.
    const auto started = std::chrono::steady_clock::now();
    const WordRanks ranks = WordRanks::Load(a.freq);
    // Ranks come first: the dictionary is built with them, and the check below uses the same ones.
    const Dictionary dict = Dictionary::LoadScowl(*a.scowlDir, ranks);
    const Generated gen = Generate(dict, GenOptions{a.levels, a.seed});
    // The check runs before the output directory is created, so a catalogue that breaks a rule
    // leaves earlier output untouched.
    const Problems problems = CheckEverything(gen.catalogue, gen.extra, ranks, a.wordnet);
    if (!problems.empty()) {
        std::cerr << "levelgen: the generated catalogue breaks " << problems.size()
                  << " rule(s); nothing written:\n";
        PrintProblems(problems);
        return kExitFailure;
    }
    const fs::path outDir = *a.outDir;
    fs::create_directories(outDir);
    WriteFile(outDir / "levels.json", CatalogueJsonText(gen.catalogue));
    WriteFile(outDir / "extra.json", ExtraJsonText(gen.extra));
    // Taken after both files are written, so the time covers loading, generating, checking and
    // writing.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "levelgen: " << gen.catalogue.levels.size() << " levels (" << gen.catalogue.allWordsAmount
              << " answers) -> " << (outDir / "levels.json").string() << "; " << gen.extra.size()
              << " bonus words -> " << (outDir / "extra.json").string() << "; " << dict.Words().size()
              << " dictionary words; " << static_cast<int>(seconds * 1000) << " ms\n";
    return EXIT_SUCCESS;
}

// The daily pool beside a catalogue, when there is one.
std::optional<Catalogue> DailyBeside(const fs::path& levels) {
    const fs::path daily = levels.parent_path() / "daily.json";
    if (!fs::exists(daily)) return std::nullopt;
    return LoadCatalogue(daily.string());
}

int RunDaily(const Args& a) {
    const auto started = std::chrono::steady_clock::now();
    const Catalogue chapters = LoadCatalogue(*a.daily);
    const WordRanks ranks = WordRanks::Load(a.freq);
    const Dictionary dict = Dictionary::LoadScowl(*a.scowlDir, ranks);
    const Catalogue pool = GenerateDaily(dict, chapters, DailyOptions{a.days, a.seed});
    std::vector<std::string> extra;
    for (const Word& w : dict.Words()) extra.push_back(ToUpper(w.text));
    Problems problems = CheckDaily(pool, chapters, extra, &ranks);
    meanings::WordNet wordnet;
    std::string error;
    if (!wordnet.Load(a.wordnet, &error))
        throw std::runtime_error(error + " (the double-meaning check needs wordnet-base, or --wordnet DIR)");
    CheckDoubleMeanings(pool, wordnet, problems);
    if (!problems.empty()) {
        std::cerr << "levelgen: the daily pool breaks " << problems.size() << " rule(s); nothing written:\n";
        PrintProblems(problems);
        return kExitFailure;
    }
    const fs::path outDir = *a.outDir;
    fs::create_directories(outDir);
    WriteFile(outDir / "daily.json", CatalogueJsonText(pool));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "levelgen: " << pool.levels.size() << " daily puzzles (" << pool.allWordsAmount << " answers) -> "
              << (outDir / "daily.json").string() << "; " << static_cast<int>(seconds * 1000) << " ms\n";
    return EXIT_SUCCESS;
}

int RunStats(const Args& a) {
    const Catalogue cat = LoadCatalogue(*a.stats);
    const WordRanks ranks = WordRanks::Load(a.freq);
    PrintStats(cat, ranks, std::cout);
    if (const auto pool = DailyBeside(*a.stats)) PrintDailyStats(*pool, cat, ranks, std::cout);
    return EXIT_SUCCESS;
}

int RunCheck(const Args& a) {
    const fs::path levels = *a.check;
    const fs::path extra = a.extra ? fs::path(*a.extra) : levels.parent_path() / "extra.json";
    const Catalogue cat = LoadCatalogue(levels.string());
    const WordRanks ranks = WordRanks::Load(a.freq);
    const std::vector<std::string> extraWords = LoadExtraWords(extra.string());
    Problems problems = CheckEverything(cat, extraWords, ranks, a.wordnet);
    const std::optional<Catalogue> pool = DailyBeside(levels);
    if (pool) {
        Problems daily = CheckDaily(*pool, cat, extraWords, &ranks);
        meanings::WordNet wordnet;
        std::string error;
        if (wordnet.Load(a.wordnet, &error)) CheckDoubleMeanings(*pool, wordnet, daily);
        for (auto& p : daily) problems.push_back("daily.json: " + p);
    }
    if (!problems.empty()) {
        std::cerr << "levelgen: " << problems.size() << " problem(s):\n";
        PrintProblems(problems);
        return kExitFailure;
    }
    std::cout << "levelgen: " << levels.string() << " and " << extra.string() << ": all checks pass ("
              << cat.levels.size() << " levels" << (pool ? ", " + std::to_string(pool->levels.size()) + " daily puzzles" : "")
              << ")\n";
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Args a = ParseArgs(argc, argv);
        if (a.stats) return RunStats(a);
        if (a.check) return RunCheck(a);
        if (a.daily) return RunDaily(a);
        return RunGenerate(a);
    } catch (const UsageError& e) {
        std::cerr << "levelgen: " << e.what() << "\n" << kUsage;
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return kExitFailure;
    }
}
