#include "tools/levelgen/Dictionary.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>

#include "tools/levelgen/WordFilter.h"

namespace levelgen {

namespace {

enum class Suffix { Plural, Verb, Compare };

struct Stem {
    std::string text;
    Suffix kind;
    bool fromY = false;  // the stem's final y turned into i ("bandier" <- bandy)
};

bool EndsWith(const std::string& w, std::string_view suffix) {
    return w.size() > suffix.size() && w.compare(w.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The stems SCOWL's regular inflections could come from ("kited" <- kite, "egging" <- egg, "bandier"
// <- bandy). Only candidates: the caller keeps those that are words.
std::vector<Stem> CandidateStems(const std::string& w) {
    std::vector<Stem> out;
    auto add = [&](std::size_t cut, std::string_view append, Suffix kind) {
        if (w.size() <= cut) return;
        std::string stem = w.substr(0, w.size() - cut);
        stem += append;
        if (stem.size() < 3) return;
        out.push_back({stem, kind, append == "y"});
        // Doubled final consonant: "blobbed" <- blob, "hopper" <- hop.
        if (kind != Suffix::Plural && append.empty() && stem.size() >= 4 &&
            stem.back() == stem[stem.size() - 2]) {
            out.push_back({stem.substr(0, stem.size() - 1), kind, false});
        }
    };
    if (EndsWith(w, "ies")) add(3, "y", Suffix::Plural);
    if (EndsWith(w, "es")) add(2, "", Suffix::Plural);
    if (EndsWith(w, "s") && !EndsWith(w, "ss")) add(1, "", Suffix::Plural);
    if (EndsWith(w, "ied")) add(3, "y", Suffix::Verb);
    if (EndsWith(w, "ed")) {
        add(2, "", Suffix::Verb);
        add(1, "", Suffix::Verb);
    }
    if (EndsWith(w, "ing")) {
        add(3, "", Suffix::Verb);
        add(3, "e", Suffix::Verb);
    }
    if (EndsWith(w, "ier")) add(3, "y", Suffix::Compare);
    if (EndsWith(w, "iest")) add(4, "y", Suffix::Compare);
    if (EndsWith(w, "er")) {
        add(2, "", Suffix::Compare);
        add(1, "", Suffix::Compare);
    }
    if (EndsWith(w, "est")) {
        add(3, "", Suffix::Compare);
        add(2, "", Suffix::Compare);
    }
    return out;
}

bool Has(const std::map<std::string, int>& sizes, const std::string& w) {
    return sizes.count(w) != 0;
}

// True when the dictionary holds both an -er and an -est form of the word: then it is an adjective
// and its -er/-est/-s forms are degrees or odd nouns ("fuller", "fullest", "fulls").
bool HasDegrees(const std::string& stem, const std::map<std::string, int>& sizes) {
    auto forms = [&](std::string_view er) {
        std::vector<std::string> f = {stem + std::string(er), stem + stem.back() + std::string(er)};
        if (stem.back() == 'e') f.push_back(stem + std::string(er.substr(1)));
        if (stem.back() == 'y') f.push_back(stem.substr(0, stem.size() - 1) + "i" + std::string(er));
        return f;
    };
    auto any = [&](const std::vector<std::string>& f) {
        return std::any_of(f.begin(), f.end(), [&](const std::string& w) { return Has(sizes, w); });
    };
    return any(forms("er")) && any(forms("est"));
}

// Answers are everyday words. SCOWL lists every regular inflection of a lemma at the lemma's size,
// so size 35 holds forms nobody uses ("visaing", "awfuller", "fulls") next to plain words ("fox",
// "owl", "apples"). At size 35 these patterns are taken out of the answers (they stay bonus words):
//  - an -ed/-ing form of a word of size 20 or below: the rare verb use of a common noun ("egging",
//    "holed", "mooned");
//  - degrees of an adjective ("abler", "wryer", "tallest", "chubbier") and -s forms of one ("fulls",
//    "rares");
//  - comparatives of adjectives that take "more" ("awfuller").
// not_answers.txt catches what the patterns miss.
bool IsCommon(const std::string& w, int size, const std::map<std::string, int>& sizes) {
    if (size > kCommonMaxSize) return false;
    if (NotAnswers().Matches(w)) return false;
    if (size < kCommonMaxSize) return true;
    for (const Stem& s : CandidateStems(w)) {
        const auto it = sizes.find(s.text);
        if (it == sizes.end()) continue;
        switch (s.kind) {
            case Suffix::Verb:
                if (it->second < kCommonMaxSize) return false;
                break;
            case Suffix::Compare:
                // -ier/-iest of a word in y is a degree even when SCOWL lacks the other one.
                if (s.fromY || HasDegrees(s.text, sizes)) return false;
                for (const char* tail : {"ful", "ous", "ive", "ic", "al", "less", "ing", "ed", "some"}) {
                    if (EndsWith(s.text, tail)) return false;
                }
                break;
            case Suffix::Plural:
                if (HasDegrees(s.text, sizes)) return false;
                break;
        }
    }
    return true;
}

// The corpus splits contractions at the apostrophe, so "don't" and "haven't" count for "don" and
// "haven": those counts say nothing of the words themselves. ("won" and "can" are size 10, everyday
// either way.)
constexpr std::string_view kContractionPieces[] = {"don", "haven"};

int AnswerRank(const std::string& w, int size, int rank, const WordRanks& ranks,
               const std::set<std::string>& capitalised) {
    if (rank == kUnranked || size <= 10) return rank;
    if (std::find(std::begin(kContractionPieces), std::end(kContractionPieces), w) != std::end(kContractionPieces))
        return std::numeric_limits<int>::max();
    if (!ranks.MostlyCapitalised(w)) return rank;
    std::string name = w;
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    if (capitalised.count(name) == 0) return rank;
    const long long factor = size <= 20 ? 4 : 16;
    return static_cast<int>(std::min<long long>(rank * factor, std::numeric_limits<int>::max()));
}

bool PlainWord(const std::string& w) {
    if (w.size() < static_cast<std::size_t>(kMinWordLength) ||
        w.size() > static_cast<std::size_t>(kMaxWordLength)) {
        return false;
    }
    return std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

std::string SortedLower(const std::string& word) {
    std::string key = ToLower(word);
    std::sort(key.begin(), key.end());
    return key;
}

Dictionary Dictionary::LoadScowl(const std::filesystem::path& dir, const WordRanks& ranks) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        throw InputError("SCOWL folder not found: " + dir.string() +
                         " (install the Debian package scowl, or pass --scowl-dir)");
    }
    std::map<std::string, int> sizes;
    for (int size : kScowlSizes) {
        for (const char* list : {"english-words", "american-words"}) {
            const std::filesystem::path path = dir / (std::string(list) + "." + std::to_string(size));
            std::ifstream in(path, std::ios::binary);
            if (!in) throw InputError("missing word list: " + path.string());
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                // Apostrophes (possessives, contractions), capitals (names, abbreviations) and
                // accented letters all fall out here.
                if (!PlainWord(line) || Blocklist().Matches(line)) continue;
                auto [it, inserted] = sizes.emplace(line, size);
                if (!inserted) it->second = std::min(it->second, size);
            }
            if (in.bad()) throw InputError("cannot read word list: " + path.string());
        }
    }
    if (sizes.empty()) throw InputError("the word lists in " + dir.string() + " hold no words");

    std::set<std::string> capitalised;
    int capitalLists = 0;
    for (int size : kScowlSizes) {
        for (const char* list : {"english-upper", "american-upper", "english-proper-names", "american-proper-names"}) {
            const std::filesystem::path path = dir / (std::string(list) + "." + std::to_string(size));
            if (!std::filesystem::exists(path, ec)) continue;  // SCOWL has these at some sizes only
            std::ifstream in(path, std::ios::binary);
            if (!in) throw InputError("cannot read word list: " + path.string());
            ++capitalLists;
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.size() >= 2 && line[0] >= 'A' && line[0] <= 'Z') capitalised.insert(line);
            }
            if (in.bad()) throw InputError("cannot read word list: " + path.string());
        }
    }
    if (capitalLists == 0) throw InputError("no capitalised word lists (english-upper.N ...) in " + dir.string());

    Dictionary d;
    d.Build(sizes, ranks, capitalised);
    return d;
}

Dictionary Dictionary::FromSizes(const std::map<std::string, int>& sizes, const WordRanks& ranks,
                                 const std::set<std::string>& capitalised) {
    std::map<std::string, int> clean;
    for (const auto& [w, s] : sizes) {
        if (PlainWord(w) && !Blocklist().Matches(w)) clean.emplace(w, s);
    }
    Dictionary d;
    d.Build(clean, ranks, capitalised);
    return d;
}

void Dictionary::Build(const std::map<std::string, int>& sizes, const WordRanks& ranks,
                       const std::set<std::string>& capitalised) {
    words_.clear();
    byKey_.clear();
    words_.reserve(sizes.size());
    for (const auto& [w, size] : sizes) {
        Word word;
        word.text = w;
        word.size = size;
        word.common = IsCommon(w, size, sizes);
        word.rank = ranks.Rank(w);
        word.answerRank = AnswerRank(w, size, word.rank, ranks, capitalised);
        words_.push_back(std::move(word));
    }
    for (std::size_t i = 0; i < words_.size(); ++i)
        byKey_[SortedLower(words_[i].text)].push_back(static_cast<int>(i));
}

const Word* Dictionary::Find(const std::string& lower) const {
    const auto it = std::lower_bound(words_.begin(), words_.end(), lower,
                                     [](const Word& w, const std::string& s) { return w.text < s; });
    return it != words_.end() && it->text == lower ? &*it : nullptr;
}

const std::vector<int>* Dictionary::Anagrams(const std::string& key) const {
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : &it->second;
}

std::vector<const Word*> Dictionary::SubWords(const std::string& key) const {
    // Distinct letters with their counts; every sub-multiset is one choice of count per letter.
    std::vector<std::pair<char, int>> groups;
    for (char c : key) {
        if (!groups.empty() && groups.back().first == c) {
            ++groups.back().second;
        } else {
            groups.emplace_back(c, 1);
        }
    }
    std::vector<const Word*> out;
    std::string sub;
    std::function<void(std::size_t)> walk = [&](std::size_t g) {
        if (g == groups.size()) {
            if (sub.size() >= static_cast<std::size_t>(kMinWordLength)) {
                if (const auto* idx = Anagrams(sub)) {
                    for (int i : *idx) out.push_back(&words_[i]);
                }
            }
            return;
        }
        const std::size_t before = sub.size();
        for (int k = 0; k <= groups[g].second; ++k) {
            if (k > 0) sub.push_back(groups[g].first);
            walk(g + 1);
        }
        sub.resize(before);
    };
    walk(0);
    std::sort(out.begin(), out.end(), [](const Word* a, const Word* b) {
        if (a->text.size() != b->text.size()) return a->text.size() < b->text.size();
        return a->text < b->text;
    });
    return out;
}

}  // namespace levelgen
