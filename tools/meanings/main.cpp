// Builds the packaged word meanings: every answer and bonus word of the catalogue that WordNet can
// explain, reduced to a short gloss or two.
//   meanings WORDNET_DIR LEVELS_JSON OUTPUT
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>

#include "tools/meanings/MeaningsBuilder.h"

namespace {
constexpr std::size_t kSensesPerWord = 2;

// Gathers the words of both lists of each level into one set, so a word repeated across levels is
// looked up once and the words come out in sorted order. A false return leaves the reason in
// `error`.
bool CatalogueWords(const std::string& path, std::set<std::string>* words, std::string* error) {
    std::ifstream in(path);
    if (!in) return (*error = "cannot read " + path), false;
    // With exceptions switched off, malformed JSON yields a discarded value; that is not an
    // object, so the next test reports it too.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array())
        return (*error = path + " is not a level catalogue (no \"levels\" array)"), false;
    for (const auto& level : doc["levels"])
        for (const char* key : {"answers", "validWords"}) {
            // A level may lack either list, but a list that is present has to be an array or the
            // whole run stops.
            if (!level.is_object() || !level.contains(key)) continue;
            if (!level[key].is_array()) return (*error = path + ": \"" + key + "\" is not an array"), false;
            for (const auto& w : level[key])
                if (w.is_string() && !w.get<std::string>().empty()) words->insert(w.get<std::string>());
        }
    if (words->empty()) return (*error = path + " holds no words"), false;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: meanings WORDNET_DIR LEVELS_JSON [MORE_LEVELS_JSON...] OUTPUT\n";
        return 2;
    }
    const char* output = argv[argc - 1];
    std::string error;
    meanings::WordNet wordnet;
    if (!wordnet.Load(argv[1], &error)) {
        std::cerr << "meanings: " << error << " (install wordnet-base: scripts/setup.sh)\n";
        return 1;
    }
    std::set<std::string> words;
    // The chapters and the daily puzzles: every word a board can show.
    for (int i = 2; i < argc - 1; ++i) {
        if (!CatalogueWords(argv[i], &words, &error)) {
            std::cerr << "meanings: " << error << "\n";
            return 1;
        }
    }
    std::vector<std::pair<std::string, core::WordMeaning>> entries;
    for (const std::string& word : words) {
        std::string lower = word;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (auto meaning = wordnet.Lookup(lower, kSensesPerWord))
            entries.emplace_back(word, std::move(*meaning));
    }
    const std::vector<std::uint8_t> bytes = core::WordMeanings::Serialize(std::move(entries));
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "meanings: cannot write " << output << "\n";
        return 1;
    }
    core::WordMeanings check;
    if (!check.Parse(bytes, &error)) {
        std::cerr << "meanings: the written file does not read back: " << error << "\n";
        return 1;
    }
    std::cout << "meanings: " << check.WordCount() << " of " << words.size() << " catalogue words explained, "
              << bytes.size() << " bytes\n";
    return 0;
}
