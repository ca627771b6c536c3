// Fuzz target of the JSON reader: the tree parser with its limits and the record filler.
//
// As built by CMake this is a corpus runner: it runs every file under the folder given on the
// command line, then a few thousand deterministic random and mutated inputs, and fails on any
// broken invariant (sanitizers catch the rest). For coverage-guided fuzzing build it with clang:
//
//   clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -DZC_LIBFUZZER -I. (continued)
//       tests/services/fuzz_json.cpp engine/services/Json.cpp engine/Log.cpp -o /tmp/fuzz_json
//   mkdir -p /tmp/fuzz_json_corpus
//   /tmp/fuzz_json /tmp/fuzz_json_corpus tests/services/corpus/json -max_total_time=60 -max_len=4096
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/services/Json.h"

namespace fuzzjson {

// One element of Record::friends and also the type of Record::info, so the filler has to descend
// into objects both inside an array and inside an optional.
struct Entry {
    std::string username;
    int status = 0;
    int cid = 0;
};
ZC_JSON_FIELDS(Entry, username, status, cid)

struct Record {
    // The fields cover the shapes the filler has to convert: a bool, signed and floating numbers,
    // a 16-bit unsigned integer that many JSON numbers do not fit, a nested array, an optional, a
    // string-keyed map and raw JSON. A new kind of field is only fuzzed once it is added both here
    // and to the ZC_JSON_FIELDS list below.
    int code = -1;
    bool open = false;
    double cash = 0;
    float ratio = 0;
    std::uint16_t small = 0;
    std::string name;
    std::vector<Entry> friends;
    std::vector<std::vector<int>> grid;
    std::optional<Entry> info;
    std::map<std::string, double> bands;
    nlohmann::json extra;
};
ZC_JSON_FIELDS(Record, code, open, cash, ratio, small, name, friends, grid, info, bands, extra)

void Check(bool condition, const char* what) {
    // Aborts instead of returning an error, because libFuzzer treats the signal as a crash and
    // saves the input. In the corpus runner it ends the process at the first broken invariant.
    if (!condition) {
        std::fprintf(stderr, "fuzz_json: broken invariant: %s\n", what);
        std::abort();
    }
}

void RunOne(const std::uint8_t* data, std::size_t size) {
    // The view wraps the caller's buffer without a copy or a terminating NUL, so the reader must
    // respect the size.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Json::Limits limits{.maxBytes = 1 << 16, .maxDepth = 16};
    std::string error;
    const auto tree = engine::Json::Parse(text, &error, limits);
    // Rejecting an input is a normal outcome. Only a rejection without a message counts as a
    // failure.
    if (!tree) {
        Check(!error.empty(), "a failed parse gives a reason");
        return;
    }
    Check(text.find('\0') == std::string_view::npos, "a text holding a NUL byte never parses");
    // What parses serialises and parses back to the same tree, within the same limits.
    const std::string dumped = tree->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The byte limit is raised from 65536 to 1048576 because a dump can be longer than its source:
    // 1e9, for example, is written back as 1000000000.0. The depth limit stays at 16, since
    // dumping adds no nesting.
    const auto again = engine::Json::Parse(dumped, &error, {.maxBytes = 1 << 20, .maxDepth = 16});
    // The dump replaces invalid UTF-8 instead of throwing, so if bad bytes ever got into the tree,
    // the replacement characters would make the two trees differ here.
    Check(again.has_value() && *again == *tree, "a dumped tree parses back to the same tree");
    Check(engine::Json::NestingDepth(dumped) <= limits.maxDepth, "depth stays within the limit");

    Record record;
    std::string recordError;
    // The root may be an array, a number or null as well as an object. Failing to fill the record
    // is allowed, but the result and the message must agree: true with no message, or false with
    // one.
    const bool filled = engine::Json::FromTree(*tree, record, &recordError);
    Check(filled == recordError.empty(), "the record filler reports exactly its failures");
}

}  // namespace fuzzjson

// C linkage gives the unmangled name that libFuzzer's own main looks up. The main below is
// compiled only without ZC_LIBFUZZER, and it calls this same function, so both builds check the
// same things.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzjson::RunOne(data, size);
    return 0;
}

#ifndef ZC_LIBFUZZER
#include "tests/services/FuzzCorpus.h"

namespace {

// Byte flips, structural characters, cut-offs, splices and repeats of corpus inputs.
std::string Mutate(const std::vector<std::string>& corpus, std::mt19937& random) {
    // Fragments near the edges of the grammar: a lone surrogate escape, a number too large for a
    // double, 2^64 (one above the unsigned 64-bit range), one below the signed 64-bit minimum, a
    // byte that is invalid in UTF-8, and keys of Record that steer inputs into its nested fields.
    static const std::string kTokens[] = {"{",
                                          "}",
                                          "[",
                                          "]",
                                          ",",
                                          ":",
                                          "\"",
                                          "\\",
                                          "\\u",
                                          "\\ud800",
                                          "null",
                                          "true",
                                          "-0",
                                          "1e999",
                                          "18446744073709551616",
                                          "-9223372036854775809",
                                          "\xff",
                                          std::string(1, '\0'),
                                          "\xc3\xa9",
                                          "\"code\":",
                                          "\"friends\":[",
                                          "\"grid\":[[",
                                          "\"info\":{"};
    // With an empty corpus the text starts empty, and only the token and bracket steps can make it
    // grow.
    std::string s = corpus.empty() ? std::string() : corpus[random() % corpus.size()];
    const int steps = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < steps; ++i) {
        // The position may equal the size, which lets an insertion append. It is drawn again for
        // each step because the previous one may have changed the length.
        const std::size_t at = s.empty() ? 0 : random() % (s.size() + 1);
        switch (random() % 6) {
            case 0:
                // Flips a single bit of one byte. The check for an empty string avoids a modulo by
                // zero.
                if (!s.empty()) s[random() % s.size()] ^= static_cast<char>(1u << (random() % 8));
                break;
            case 1:
                s.insert(at, kTokens[random() % std::size(kTokens)]);
                break;
            case 2:
                s.resize(at);
                break;
            case 3:
                // Removes up to 15 bytes; erase stops at the end of the string when fewer are
                // left.
                if (!s.empty()) s.erase(at, random() % 16);
                break;
            case 4:
                if (!corpus.empty()) {
                    const std::string& other = corpus[random() % corpus.size()];
                    // Copies at most 63 bytes from a random place in another input, which may be
                    // the same one this text started from.
                    const std::size_t from = other.empty() ? 0 : random() % other.size();
                    s.insert(at, other.substr(from, random() % 64));
                }
                break;
            default: {
                // A run of 1 to 40 opening brackets falls on either side of the depth limit of 16.
                const std::size_t n = 1 + random() % 40;
                s.insert(at, std::string(n, random() % 2 ? '[' : '{'));
            }
        }
    }
    return s;
}

std::string RandomBytes(std::mt19937& random) {
    std::string s(random() % 256, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [generated-count]\n", argv[0]);
        return 2;
    }
    const auto corpus = fuzzing::ReadCorpus(argv[1]);
    // Text that is not a number makes atoi return 0, which skips the generated inputs but still
    // runs the corpus and the nesting cases.
    const int generated = argc > 2 ? std::atoi(argv[2]) : 5000;
    long runs = 0;
    for (const auto& input : corpus) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        ++runs;
    }
    // The seed is fixed and values are reduced with a plain modulo, not a library distribution, so
    // the same corpus in the same order gives the same inputs on each run.
    std::mt19937 random(20240601);
    for (int i = 0; i < generated; ++i) {
        // Every tenth input is pure noise: with the default of 5000 that makes 500 random inputs
        // and 4500 mutated ones.
        const std::string input = i % 10 == 0 ? RandomBytes(random) : Mutate(corpus, random);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        ++runs;
    }
    // Deep nesting around the limit and far past it.
    for (const int depth : {15, 16, 17, 100000}) {
        // Depths 15 and 16 are within the limit and 17 is one past it. At 100000 the text has
        // 200000 bytes, so it exceeds the byte limit of 65536 as well.
        const std::string input = std::string(depth, '[') + std::string(depth, ']');
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        ++runs;
    }
    std::printf("fuzz_json: %zu corpus files, %ld inputs run, no failure\n", corpus.size(), runs);
    return 0;
}
#endif
