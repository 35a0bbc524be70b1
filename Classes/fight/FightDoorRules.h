#pragma once
// Rules of a cave that need no node: what a hit pays, which crack stage
// its HP shows, where its attack points lie and their order by distance.
#include <vector>

#include "engine/Rect.h"
#include "engine/Vec2.h"

namespace FightDoorRules {

struct Payout {
    int coins = 0;        // added to the battle's money now (tens)
    int pieces = 0;       // coins of 10 to drop on the field
    float dropPro = 1.0f; // HP fraction paid down to
};
// What a hit that leaves the fraction `left` of the HP pays, given the
// fraction already paid down to and the money over the whole HP.
Payout pay(float dropPro, float left, int dropMoney);

// -1 none, else 0..2 (at 80 %, below 60 %, below 20 % of the HP).
int crackStage(float left);

// Attack point id 6..10 for a fighter whose body is bodyWidth wide: its
// feet touch the cave's left edge; 7-10 at 0.1, 0.5, 0.7, 0.9 of the
// height, 6 (and any other id) at the out point's height.
engine::Vec2 attackPoint(const engine::Rect& doorRect, const engine::Vec2& outPoint, float bodyWidth, int id);

// The ids sorted by the distances given for them, ascending, ties in list
// order.
std::vector<int> byDistance(const std::vector<int>& ids, const std::vector<float>& distances);

} // namespace FightDoorRules
