#include "tools/levelgen/WordFilter.h"

#include <algorithm>

namespace levelgen {

// Generated at build time from blocklist.txt and not_answers.txt (EmbedLists.cmake).
namespace embedded {
extern const std::string_view kBlocklist;
extern const std::string_view kNotAnswers;
}  // namespace embedded

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string ToUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

WordFilter WordFilter::Parse(std::string_view text) {
    WordFilter f;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty()) continue;
        if (line.back() == '*') {
            line.remove_suffix(1);
            if (!line.empty()) f.prefixes_.push_back(ToLower(line));
        } else {
            f.exact_.push_back(ToLower(line));
        }
    }
    for (auto* v : {&f.exact_, &f.prefixes_}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    return f;
}

bool WordFilter::Matches(std::string_view word) const {
    const std::string w = ToLower(word);
    if (std::binary_search(exact_.begin(), exact_.end(), w)) return true;
    // The greatest prefix entry not above w is the only candidate among entries that are not
    // themselves prefixes of one another; check a few neighbours to cover nested stems.
    auto it = std::upper_bound(prefixes_.begin(), prefixes_.end(), w);
    while (it != prefixes_.begin()) {
        --it;
        if (w.compare(0, it->size(), *it) == 0) return true;
        if (w.compare(0, 1, *it, 0, 1) != 0) break;
    }
    return false;
}

bool WordFilter::MatchesInside(std::string_view text, std::size_t minLength) const {
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (std::size_t n = minLength; i + n <= text.size(); ++n) {
            if (Matches(text.substr(i, n))) return true;
        }
    }
    return false;
}

const WordFilter& Blocklist() {
    static const WordFilter list = WordFilter::Parse(embedded::kBlocklist);
    return list;
}

const WordFilter& NotAnswers() {
    static const WordFilter list = WordFilter::Parse(embedded::kNotAnswers);
    return list;
}

}  // namespace levelgen
