#pragma once
// Rules of an endless run that need no node: the enemy level by fight
// number, the rating of a fight and its score bonus, the score a fight adds
// to the run, the draw of a fight's phases from the pool of endless waves
// and the phase list as it is stored and read back.
#include <functional>
#include <string>
#include <vector>

#include "data/GameRecords.h"

namespace EndlessRunRules {

using Draw = std::function<int(int)>;

// Ratings 0 S .. 4 D.
constexpr int kWorstRating = 4;

// The enemies' level in fight n of a run: 7 below maxCKLvl at fight 1, at
// it from fight 8, then one more every two fights; never below 0 nor above
// the highest fight level (Game_Unpack::kMaxFightLevel).
int enemyLevel(int maxCKLvl, int fightNo);

// The rating of a fight: the heroes lost, 4 for four or more and for any
// lost fight.
int rating(bool win, int inFightNum, int aliveHeroes);
// Its score bonus (0.3, 0.15, 0.05, 0.02, 0) and letter ("S" .. "D").
float ratingBonus(int rating);
const char* ratingLetter(int rating);

// What the fight adds to the run: int(fen x (bonus + 1)).
int fightGain(int fen, int rating);
// The run's new total sent to the server: int(fen x (bonus + 1) + runScore).
// Both are clamped to the int range.
int runTotal(int fen, int rating, int runScore);

// A fight's phases: three distinct opening waves (type 2) drawn from the
// pool, then one closing wave (type 1) when three were found; fewer
// opening waves and no closing one when the pool has fewer than three.
// Draws random(size) for each try, in that order.
std::vector<CK_P_INFO> drawPhases(const std::vector<CK_P_INFO>& pool, const Draw& draw);
// The ids joined by "|" ("" for none).
std::string phaseListText(const std::vector<CK_P_INFO>& phases);
// The pool waves of a stored list, in its order; unknown ids are skipped.
std::vector<CK_P_INFO> phasesOfText(const std::string& text, const std::vector<CK_P_INFO>& pool);

} // namespace EndlessRunRules
