#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/WordMeanings.h"

namespace meanings {

// The parts of a WordNet database folder (index.*, data.*, *.exc) that give a word's senses: lemmas
// with their synsets in frequency order, the synsets' glosses, and the irregular forms.
class WordNet {
  public:
    // Reads the four parts of speech from `dir`; false with the reason when a file is missing or
    // unreadable.
    bool Load(const std::filesystem::path& dir, std::string* error);

    // The meaning of `word` (lower case): its own senses when it is a lemma, else those of the base
    // form that WordNet's inflection rules reach, at most `maxSenses` of them from different parts of
    // speech first; nothing when no base form is in the database.
    std::optional<core::WordMeaning> Lookup(const std::string& word, std::size_t maxSenses) const;

    // A crude sense that sits beside the word's everyday ones: among the first two senses of the
    // commonest word class of the word (or of a base form it inflects), a sense about sex or
    // marked obscene whose synset also holds a word that `blocked` refuses. Its gloss, or nothing.
    std::optional<std::string> CrudeSense(const std::string& word,
                                          const std::function<bool(const std::string&)>& blocked) const;

  private:
    struct Lemma {
        int taggedSenses = 0;
        std::vector<std::size_t> synsets;  // byte offsets into `data`, in WordNet's sense order
    };
    struct PartOfSpeech {
        std::string name;
        std::string data;  // the whole data.* file: synsets are found by byte offset
        std::map<std::string, Lemma> lemmas;
        std::map<std::string, std::vector<std::string>> exceptions;  // form -> base forms
    };
    std::vector<std::string> BaseForms(const PartOfSpeech& pos, const std::string& word) const;
    // The words of the synset at `offset`, lower case.
    static std::vector<std::string> SynsetWords(const PartOfSpeech& pos, std::size_t offset);
    // The gloss of the synset at `offset`; empty when the data file has no such line or the synset
    // spells `lemma` only with capitals (a name or an abbreviation).
    static std::string Gloss(const PartOfSpeech& pos, std::size_t offset, const std::string& lemma);

    std::vector<PartOfSpeech> parts_;
};

// Shortens a WordNet gloss for a small card: drops the quoted examples, keeps the definition.
std::string ShortGloss(const std::string& gloss);

}  // namespace meanings
