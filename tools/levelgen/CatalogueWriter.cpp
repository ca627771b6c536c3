/*
 * Builds the catalogue and extra-word JSON as strings, writing the outer structure by hand and
 * leaving values and single-line objects to the JSON library.
 */
#include "tools/levelgen/CatalogueWriter.h"

#include <nlohmann/json.hpp>

namespace levelgen {

namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& j) {
    // An indent of -1 keeps the value on one line, and the last argument escapes non-ASCII
    // characters, so the output is pure ASCII.
    return j.dump(-1, ' ', true);
}

}  // namespace

std::string CatalogueJsonText(const Catalogue& cat) {
    std::string out = "{\n";
    out += "\"version\": " + Dump(cat.version) + ",\n";
    out += "\"total_levels\": " + std::to_string(cat.totalLevels) + ",\n";
    out += "\"all_words_amount\": " + std::to_string(cat.allWordsAmount) + ",\n";
    out += "\"parts\": [\n";
    for (std::size_t i = 0; i < cat.parts.size(); ++i) {
        const SubChapter& p = cat.parts[i];
        // The ordered JSON type keeps keys in insertion order, so the order of these assignments
        // is the order in the text.
        Json j;
        j["name"] = p.name;
        j["id"] = p.id;
        j["num_levels"] = p.numLevels;
        out += Dump(j) + (i + 1 < cat.parts.size() ? ",\n" : "\n");
    }
    out += "],\n\"levels\": [\n";
    for (std::size_t i = 0; i < cat.levels.size(); ++i) {
        const Level& l = cat.levels[i];
        Json j;
        j["letters"] = l.letters;
        j["id"] = l.id;
        j["answers"] = l.answers;
        j["validWords"] = l.validWords;
        out += Dump(j) + (i + 1 < cat.levels.size() ? ",\n" : "\n");
    }
    out += "]\n}\n";
    return out;
}

std::string ExtraJsonText(const std::vector<std::string>& words) {
    std::string data;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The separator goes only between words: cat and dog give "cat|dog", and an empty list
        // gives an empty string.
        if (i > 0) data += '|';
        data += words[i];
    }
    Json j;
    j["data"] = data;
    return Dump(j) + "\n";
}

}  // namespace levelgen
