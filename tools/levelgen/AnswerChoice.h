#pragma once
// Which of a letter set's everyday words go on the board. Words are ranked by a cost that grows with
// rarity and shrinks with length: each letter more is worth a word half as frequent. So a level
// shows the longer everyday words of its letters (DEAR, READ) before their rarer short ones (ERA),
// while a very common short word (ARE) still makes the board.

#include <string>
#include <vector>

namespace levelgen {

struct AnswerCandidate {
    std::string text;  // lower case
    int rank = 0;      // place in the word frequency list, 1 = most frequent
};

// 16 * log2(rank), in whole numbers and without floating point, so that every machine picks alike.
int RarityCost(int rank);

// Picks up to target answers among the candidates (all spelled from the level's letters, of which
// there are `letters`), in cost order: the cheapest full-length word first, then the cheapest words
// that keep the board readable. Letter counts above three keep at least one shorter word, and no
// shorter length takes more than half the board while another length could fill it. Returns the
// answers in board order (short to long, then alphabetical), upper case; nothing when no full-length
// word fits.
std::vector<std::string> ChooseAnswers(const std::vector<AnswerCandidate>& candidates, int letters,
                                       int target);

}  // namespace levelgen
