/*
 * Reads the WordNet files into memory and finds short meanings for a word, plus a test for a crude
 * double meaning. Load must have returned true first: it parses the indexes and keeps each data
 * file as raw text, into which the synset offsets point. Lookup and CrudeSense then take the same
 * path: BaseForms leads from a word to its lemmas, Gloss reads a definition at an offset, and
 * ShortGloss trims it for display. Words are matched against the index as given, with no
 * lower-casing of the input.
 */
#include "tools/meanings/MeaningsBuilder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace meanings {
namespace {
constexpr std::size_t kMaxGloss = 120;
struct PartFiles {
    const char* file;  // index.<file>, data.<file>, <file>.exc
    const char* name;
};
// The order counts: parts_ follows it, so on equal usage nouns come before verbs, adjectives and
// adverbs. Rules compares against the second name, so a change there must be made in both places.
constexpr std::array<PartFiles, 4> kParts = {
    {{"noun", "noun"}, {"verb", "verb"}, {"adj", "adjective"}, {"adv", "adverb"}}};

// WordNet's detachment rules per word class (suffix, replacement), in its order.
const std::vector<std::pair<std::string, std::string>>& Rules(const std::string& part) {
    static const std::vector<std::pair<std::string, std::string>> noun = {
        {"s", ""},      {"ses", "s"},   {"xes", "x"},   {"zes", "z"},
        {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
    static const std::vector<std::pair<std::string, std::string>> verb = {
        {"s", ""}, {"ies", "y"}, {"es", "e"}, {"es", ""}, {"ed", "e"}, {"ed", ""}, {"ing", "e"}, {"ing", ""}};
    static const std::vector<std::pair<std::string, std::string>> adj = {
        {"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};
    // Adverbs have no endings to strip here; they reach a base only through the exception list.
    static const std::vector<std::pair<std::string, std::string>> none;
    if (part == "noun") return noun;
    if (part == "verb") return verb;
    if (part == "adjective") return adj;
    return none;
}

// A family game's card never shows these senses, whatever the word.
bool IsCrudeGloss(const std::string& gloss) {
    // Stems such as "copulat" catch several forms. A mark counts anywhere in the gloss, even
    // inside a longer word.
    static const char* kMarks[] = {"obscene",     "vulgar",   "offensive", "derogatory",
                                   "disparaging", "sexual",   "genital",   "penis",
                                   "vagina",      "buttocks", "copulat",   "slang for"};
    std::string lower = gloss;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* mark : kMarks)
        if (lower.find(mark) != std::string::npos) return true;
    return false;
}

bool ReadWhole(const std::filesystem::path& path, std::string* out) {
    // Binary mode keeps every byte: WordNet's offsets count bytes of the data file, and translated
    // line ends would shift them.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return !in.bad();
}
}  // namespace

std::string ShortGloss(const std::string& gloss) {
    // Examples follow the definition as `; "..."`.
    std::size_t end = gloss.find("; \"");
    // Covers an example that follows without a semicolon. With neither form present, end stays
    // npos and the whole gloss is kept.
    if (end == std::string::npos) end = gloss.find(" \"");
    std::string out = gloss.substr(0, end);
    while (!out.empty() && (out.back() == ' ' || out.back() == ';')) out.pop_back();
    // A card has room for a few lines per sense: a long definition keeps its first clauses.
    if (out.size() > kMaxGloss) {
        // rfind starts at 120, so the kept part is at most 120 bytes. A break at 75 is used; one
        // at 40 would keep less than half the room, so the text is cut at a word instead.
        std::size_t cut = out.rfind("; ", kMaxGloss);
        if (cut == std::string::npos || cut < kMaxGloss / 2) {
            // Searching from 117 leaves room for the three dots within the limit.
            cut = out.rfind(' ', kMaxGloss - 3);
            out = out.substr(0, cut == std::string::npos ? kMaxGloss - 3 : cut) + "...";
        } else {
            out.resize(cut);
        }
    }
    return out;
}

bool WordNet::Load(const std::filesystem::path& dir, std::string* error) {
    // A second Load replaces the first; after a failure the classes read before it remain in
    // parts_.
    parts_.clear();
    for (const PartFiles& files : kParts) {
        PartOfSpeech pos;
        pos.name = files.name;
        std::string index, exceptions;
        const auto indexPath = dir / (std::string("index.") + files.file);
        const auto dataPath = dir / (std::string("data.") + files.file);
        if (!ReadWhole(indexPath, &index)) return (*error = "cannot read " + indexPath.string()), false;
        if (!ReadWhole(dataPath, &pos.data)) return (*error = "cannot read " + dataPath.string()), false;
        std::istringstream lines(index);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == ' ') continue;  // the licence header
            std::istringstream f(line);
            std::string lemma, p;
            int synsets = 0, pointers = 0;
            // An index line holds the lemma, class, number of synsets, number of pointer symbols,
            // the symbols, number of senses, number of tagged senses and the offsets. For
            // instance, "cat n 2 1 @ 2 5 00000100 00000200" skips one symbol and stores 5 and the
            // offsets 100 and 200.
            if (!(f >> lemma >> p >> synsets >> pointers)) continue;
            std::string skip;
            for (int i = 0; i < pointers; ++i) f >> skip;
            int senses = 0;
            Lemma entry;
            if (!(f >> senses >> entry.taggedSenses)) continue;
            std::size_t offset = 0;
            while (f >> offset) entry.synsets.push_back(offset);
            if (!entry.synsets.empty()) pos.lemmas.emplace(lemma, std::move(entry));
        }
        // A part without irregular forms (none ships without one today) is not an error.
        if (ReadWhole(dir / (std::string(files.file) + ".exc"), &exceptions)) {
            std::istringstream exc(exceptions);
            while (std::getline(exc, line)) {
                std::istringstream f(line);
                std::string form, base;
                if (!(f >> form)) continue;
                while (f >> base) pos.exceptions[form].push_back(base);
            }
        }
        if (pos.lemmas.empty()) return (*error = indexPath.string() + " holds no lemmas"), false;
        parts_.push_back(std::move(pos));
    }
    return true;
}

std::vector<std::string> WordNet::SynsetWords(const PartOfSpeech& pos, std::size_t offset) {
    std::vector<std::string> words;
    if (offset >= pos.data.size()) return words;
    // The word fields end at the " | " before the gloss; if none follows, the header is empty, the
    // count 0 and the result empty.
    const std::size_t end = pos.data.find(" | ", offset);
    std::istringstream f(pos.data.substr(offset, end == std::string::npos ? 0 : end - offset));
    std::string offsetField, lexFile, type, countHex;
    f >> offsetField >> lexFile >> type >> countHex;
    // The word count is hexadecimal: "0a" means ten words, each followed by a lexical id.
    const long count = std::strtol(countHex.c_str(), nullptr, 16);
    for (long i = 0; i < count; ++i) {
        std::string w, lexId;
        if (!(f >> w >> lexId)) break;
        // Adjectives may carry a position mark, as in "ill(p)", which is not part of the word.
        if (const std::size_t paren = w.find('('); paren != std::string::npos) w.resize(paren);
        std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        words.push_back(w);
    }
    return words;
}

std::optional<std::string> WordNet::CrudeSense(const std::string& word,
                                               const std::function<bool(const std::string&)>& blocked) const {
    static const char* kSexual[] = {"sexual",      "sex ",      "obscene",  "vulgar",
                                    "penis",       "vagina",    "genital",  "copulat",
                                    "intercourse", "masturbat", "testicle", "prostitut"};
    // Every base the word reaches, with the word class in which that base is most used.
    std::map<std::string, std::pair<int, const PartOfSpeech*>> bases;
    for (const PartOfSpeech& pos : parts_) {
        std::vector<std::string> forms = BaseForms(pos, word);
        if (pos.lemmas.count(word)) forms.push_back(word);
        for (const std::string& b : forms) {
            const int tagged = pos.lemmas.at(b).taggedSenses;
            auto it = bases.find(b);
            // Strictly greater, so on a tie the earlier word class stays.
            if (it == bases.end() || tagged > it->second.first) bases[b] = {tagged, &pos};
        }
    }
    for (const auto& [base, best] : bases) {
        const PartOfSpeech& pos = *best.second;
        const Lemma& lemma = pos.lemmas.at(base);
        // WordNet lists the most used senses first, so this looks at the two commonest only.
        for (std::size_t i = 0; i < lemma.synsets.size() && i < 2; ++i) {
            std::string gloss = Gloss(pos, lemma.synsets[i], base);
            // The added spaces let a mark match at the very start, and let "sex " match as the
            // last word.
            std::string lower = " " + gloss + " ";
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            bool sexual = false;
            for (const char* mark : kSexual)
                // At a word's start, so "homosexual" does not read as "sexual".
                if (lower.find(std::string(" ") + mark) != std::string::npos) sexual = true;
            if (!sexual) continue;
            // A sexual gloss alone is not enough: another word of the same synset must be blocked
            // too. The base itself is passed over, so it never counts as its own evidence.
            for (const std::string& w : SynsetWords(pos, lemma.synsets[i]))
                if (w != base && blocked(w)) return ShortGloss(gloss);
        }
    }
    return std::nullopt;
}

std::vector<std::string> WordNet::BaseForms(const PartOfSpeech& pos, const std::string& word) const {
    std::vector<std::string> out;
    // Keeps only lemmas of this class, each once, so the rules below can propose non-words freely
    // and callers can use at() on the results.
    auto add = [&](const std::string& base) {
        if (pos.lemmas.count(base) && std::find(out.begin(), out.end(), base) == out.end())
            out.push_back(base);
    };
    if (auto it = pos.exceptions.find(word); it != pos.exceptions.end())
        for (const std::string& base : it->second) add(base);
    for (const auto& [suffix, replacement] : Rules(pos.name)) {
        // At least two letters must remain before the suffix: "red" is not cut to "r", while
        // "used" may be cut to "us". The length test comes first so that the subtraction cannot
        // wrap below zero.
        if (word.size() <= suffix.size() + 1 ||
            word.compare(word.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string stem = word.substr(0, word.size() - suffix.size());
        // "making" gives "mak": with "e" it becomes the lemma "make", while "mak" alone is refused
        // by add.
        add(stem + replacement);
        // stopped -> stop, running -> run: the doubled consonant the irregular lists leave out.
        if (replacement.empty() && stem.size() > 2 && stem.back() == stem[stem.size() - 2] &&
            std::string("aeiou").find(stem.back()) == std::string::npos)
            add(stem.substr(0, stem.size() - 1));
    }
    return out;
}

std::string WordNet::Gloss(const PartOfSpeech& pos, std::size_t offset, const std::string& lemma) {
    if (offset >= pos.data.size()) return {};
    const std::size_t end = pos.data.find('\n', offset);
    const std::string line = pos.data.substr(offset, end == std::string::npos ? end : end - offset);
    const std::size_t bar = line.find(" | ");
    if (bar == std::string::npos) return {};
    // A sense whose synset writes the lemma with capitals (WHO, May, IT) is a name or an
    // abbreviation, not the everyday word a player swiped.
    std::istringstream f(line.substr(0, bar));
    std::string offsetField, lexFile, type, countHex;
    f >> offsetField >> lexFile >> type >> countHex;
    const long count = std::strtol(countHex.c_str(), nullptr, 16);
    bool everyday = false;
    for (long i = 0; i < count; ++i) {
        std::string w, lexId;
        if (!(f >> w >> lexId)) break;
        if (const std::size_t paren = w.find('('); paren != std::string::npos) w.resize(paren);
        std::string lower = w;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        // The lemma must appear in lower case in the synset itself: "May" lowers to "may" but
        // differs from its own spelling, so it does not count.
        if (lower == lemma && lower == w) everyday = true;
    }
    if (!everyday) return {};
    std::string gloss = line.substr(bar + 3);
    while (!gloss.empty() && (gloss.back() == ' ' || gloss.back() == '\r')) gloss.pop_back();
    return gloss;
}

std::optional<core::WordMeaning> WordNet::Lookup(const std::string& word, std::size_t maxSenses) const {
    // Every reading of the word: as a lemma of its own in each word class, and as an inflected
    // form of a base. Each keeps its usable senses; the base whose readings are the most used in
    // WordNet's tagged texts wins (the word itself on a tie), so WON reads as a form of WIN rather
    // than as a currency.
    struct Reading {
        const PartOfSpeech* pos;
        std::string base;
        int tagged;
        std::vector<std::string> glosses;
    };
    std::vector<Reading> readings;
    for (const PartOfSpeech& pos : parts_) {
        std::vector<std::string> bases;
        if (pos.lemmas.count(word)) bases.push_back(word);
        for (const std::string& b : BaseForms(pos, word))
            if (b != word) bases.push_back(b);
        for (const std::string& b : bases) {
            const Lemma& lemma = pos.lemmas.at(b);
            Reading r{&pos, b, lemma.taggedSenses, {}};
            for (std::size_t offset : lemma.synsets) {
                // Gloss is empty for names and for records it cannot split; such senses drop out
                // here, and a reading left without glosses is not kept.
                const std::string gloss = ShortGloss(Gloss(pos, offset, b));
                if (!gloss.empty() && !IsCrudeGloss(gloss)) r.glosses.push_back(gloss);
            }
            if (!r.glosses.empty()) readings.push_back(std::move(r));
        }
    }
    if (readings.empty()) return std::nullopt;
    std::map<std::string, int> score;
    // Usage is summed over word classes: a base with 3 as a noun and 5 as a verb scores 8 and
    // beats the word's own 6.
    for (const Reading& r : readings) score[r.base] += r.tagged;
    std::string base = word;
    // The -1 lets a base with a score of 0 win when the word has no reading of its own. Between
    // tied bases the alphabetically first one stays, as the map is sorted.
    int best = score.count(word) ? score[word] : -1;
    for (const auto& [b, s] : score)
        if (s > best) best = s, base = b;
    std::vector<const Reading*> hits;
    for (const Reading& r : readings)
        if (r.base == base) hits.push_back(&r);
    // Most used class first; equal counts keep the order of kParts.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Reading* a, const Reading* b) { return a->tagged > b->tagged; });

    core::WordMeaning meaning;
    if (base != word) meaning.baseForm = base;
    std::set<std::string> seen;
    // Refuses senses past maxSenses and repeats of a gloss already taken, even from another class.
    auto add = [&](const Reading& r, const std::string& gloss) {
        if (meaning.senses.size() < maxSenses && seen.insert(gloss).second)
            meaning.senses.push_back({r.pos->name, gloss});
    };
    // The first sense of each word class, then further senses of the commonest one.
    for (const Reading* r : hits) add(*r, r->glosses.front());
    // The first gloss comes round again and is refused as seen. With maxSenses 3, verb glosses v1,
    // v2, v3 and a less used noun gloss n1 give v1, n1, v2.
    for (const std::string& gloss : hits.front()->glosses) add(*hits.front(), gloss);
    return meaning;
}

}  // namespace meanings
