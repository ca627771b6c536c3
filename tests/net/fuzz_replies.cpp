// Fuzz target of the game-server reply readers (every endpoint's reader and the restore text).
//
// As built by CMake this is a corpus runner: it runs every file under the folder given on the
// command line, then a few thousand deterministic mutations, and fails on any broken invariant
// (sanitizers catch the rest). For coverage-guided fuzzing build it with clang:
//
//   clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -DZC_LIBFUZZER -I. (continued)
//       -Ibuild/dev/include/net -Ibuild/dev/include/engine_services -Ibuild/dev/include/engine_core
//       tests/net/fuzz_replies.cpp net/ServerReplies.cpp engine/services/Json.cpp
//       engine/core/Log.cpp engine/core/TextUtil.cpp -o /tmp/fuzz_replies
//   mkdir -p /tmp/fuzz_replies_corpus
//   /tmp/fuzz_replies /tmp/fuzz_replies_corpus tests/net/corpus/replies -max_total_time=60 -max_len=4096
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "net/ServerReplies.h"

namespace fuzzreplies {

// Aborts instead of returning a failure, which both a fuzzing engine and a test runner see as a
// crash. Unlike assert, it also works in builds that define NDEBUG.
void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_replies: broken invariant: %s\n", what);
        std::abort();
    }
}

// A reader must either give a reply and leave the error empty, or give none and explain why. The
// caller has to pass an error that was empty before the read, otherwise an old message makes a
// good reply look broken.
template <class Reply>
void CheckReader(const std::optional<Reply>& reply, const std::string& error, const char* what) {
    Check(reply.has_value() == error.empty(), what);
}

void RunOne(const std::uint8_t* data, std::size_t size) {
    // The view does not copy the bytes, and it takes an explicit length so that zero bytes inside
    // the input stay part of the text.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;

    const auto code = net::ReadCodeReply(text, &error);
    CheckReader(code, error, "the code reader reports exactly its failures");
    // Kept as the yardstick for the readers below: each may be stricter than the code reader, but
    // none may accept a text that it refused. The checks write "A implies B" as "!A || B".
    const bool envelope = code.has_value();
    Check(!envelope || text.find('\0') == std::string_view::npos, "a reply holding a NUL byte is refused");

    // Needed before each reader, because a message from the previous refusal would otherwise still
    // be there when this one succeeds.
    error.clear();
    const auto version = net::ReadVersionReply(text, &error);
    CheckReader(version, error, "the version reader reports exactly its failures");
    Check(!version || envelope, "a version reply has a code");
    // The data rules hold only for code 0; a reply with another code is accepted without its other
    // keys, so its data says nothing.
    if (version && version->Ok()) {
        Check(!version->data.inviteOpen.empty(), "the invite switch is never empty");
        if (version->data.restore) Check(version->data.restore->userId > 0, "a restore names a user");
        // A text without bars still gives one entry, and an empty text gives no list at all, so a
        // list that is present but empty would be a splitting mistake.
        if (version->data.interstitialAdArray) Check(!version->data.interstitialAdArray->empty(), "a list has entries");
    }

    error.clear();
    const auto user = net::ReadUserReply(text, &error);
    CheckReader(user, error, "the user reader reports exactly its failures");
    Check(!user || envelope, "a user reply has a code");
    if (user && user->Ok()) Check(user->data.userId > 0, "a user id is above 0");

    error.clear();
    const auto friends = net::ReadFriendReply(text, &error);
    CheckReader(friends, error, "the friend reader reports exactly its failures");
    Check(!friends || envelope, "a friend reply has a code");
    if (friends && friends->Ok()) Check(friends->data.count >= 0, "the reward count is not negative");

    std::optional<net::RestoreData> restore;
    error.clear();
    // The raw input goes straight to the restore parser, not the open9 value of a reply, so it is
    // reached even when the input is not JSON.
    const bool parsed = net::ParseRestore(text, restore, &error);
    Check(parsed == error.empty(), "the restore reader reports exactly its failures");
    Check(parsed || !restore, "a refused restore restores nothing");
}

}  // namespace fuzzreplies

// C linkage keeps the name unmangled, which is how libFuzzer finds its entry point. The main
// function below calls the same entry, so both builds run identical checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzreplies::RunOne(data, size);
    return 0;
}

#ifndef ZC_LIBFUZZER
#include "tests/services/FuzzCorpus.h"

namespace {

// Byte flips, protocol keys and awkward values, cut-offs and splices of corpus inputs.
std::string Mutate(const std::vector<std::string>& corpus, std::mt19937& random) {
    // Several numbers sit just past a limit: 2147483648 is one above the largest 32-bit int,
    // 18446744073709551616 is one above the largest unsigned 64-bit value, and 1e999 overflows a
    // double. The last entry is built with a length because a "\0" literal would turn into an
    // empty string.
    static const std::string kTokens[] = {
        "{", "}", "[", "]", ",", ":", "\"", "|", "null", "true", "false", "-1", "0", "0.5", "1e999",
        "2147483648", "-2147483649", "18446744073709551616", "\"\"", "\"0\"", "\" 12 \"", "\"1|2|3|4|5|6\"",
        "\"code\":", "\"info\":{", "\"userId\":", "\"friends\":[", "\"count\":", "\"cid\":", "\"status\":",
        "\"username\":", "\"open9\":", "\"open3\":", "\"token\":", "\xff", "\\u0000", std::string(1, '\0')};
    // The emptiness tests here and below also prevent a remainder by zero.
    std::string s = corpus.empty() ? std::string() : corpus[random() % corpus.size()];
    const int steps = 1 + static_cast<int>(random() % 5);
    for (int i = 0; i < steps; ++i) {
        // Drawn again in each step since the length changes. It may equal the size, which makes an
        // insertion append.
        const std::size_t at = s.empty() ? 0 : random() % (s.size() + 1);
        switch (random() % 5) {
            case 0:
                if (!s.empty()) s[random() % s.size()] ^= static_cast<char>(1u << (random() % 8));
                break;
            case 1:
                s.insert(at, kTokens[random() % std::size(kTokens)]);
                break;
            case 2:
                // Only ever shortens, as at is not beyond the end: with 10 bytes and at 4, the
                // first 4 remain.
                s.resize(at);
                break;
            case 3:
                // Removes up to 11 bytes; erase stops at the end of the string if fewer are left.
                if (!s.empty()) s.erase(at, random() % 12);
                break;
            default:
                if (!corpus.empty()) {
                    const std::string& other = corpus[random() % corpus.size()];
                    const std::size_t from = other.empty() ? 0 : random() % other.size();
                    // Copies at most 47 bytes, and substr shortens the piece when the other input
                    // ends sooner.
                    s.insert(at, other.substr(from, random() % 48));
                }
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [generated-count]\n", argv[0]);
        return 2;
    }
    const auto corpus = fuzzing::ReadCorpus(argv[1]);
    // A count that is not a number becomes 0 through atoi, which leaves only the corpus run.
    const int generated = argc > 2 ? std::atoi(argv[2]) : 5000;
    long runs = 0;
    // Stored inputs run unchanged before any mutation, so a failure they cause does not depend on
    // the random sequence.
    for (const auto& input : corpus) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        ++runs;
    }
    // The fixed seed repeats the same sequence on each run, so a failing mutation comes back as
    // long as the corpus and its order stay the same.
    std::mt19937 random(20240917);
    for (int i = 0; i < generated; ++i) {
        const std::string input = Mutate(corpus, random);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        ++runs;
    }
    // Reached only if no check aborted. With 40 files and the default count it reports 5040
    // inputs.
    std::printf("fuzz_replies: %zu corpus files, %ld inputs run, no failure\n", corpus.size(), runs);
    return 0;
}
#endif
