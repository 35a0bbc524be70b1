#pragma once
// The hero cards of a team pick's list as a player reads them: each cell's
// portrait names its hero; strongest first (attack times hit points, as the
// card shows them), the list's order kept between equals.
#include <vector>

#include "data/GameRecords.h"

namespace engine {
class Node;
}
class UI_TV;

namespace testsupport {

struct HeroCard {
    engine::Node* cell = nullptr;
    int heroId = 0;
    double strength = 0;
};

// What a hero brings to a fight, as its card shows it.
double strengthOf(const FIGHT_NPC_INFO& hero);

// The list's cells whose portrait is one of the heroes, strongest first.
std::vector<HeroCard> strongestCards(const UI_TV* list, const std::vector<FIGHT_NPC_INFO>& heroes);

} // namespace testsupport
