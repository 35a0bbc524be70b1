#pragma once
// Where fighters stand when they fight, without nodes: the six attack
// points around a target and their opposites, which point an attacker gets
// when others hold some, the catch area of an attack and the random pick of
// a unit.
#include <vector>

#include "engine/Rect.h"
#include "engine/Vec2.h"
#include "fight/FightRandom.h"

namespace FightTargetRules {

// 0 left, 1 upper left, 2 lower left, 3 right, 4 upper right, 5 lower
// right around a target at t whose body is targetW x targetH, for an
// attacker whose body is attackerW x attackerH; any other id is point 0.
engine::Vec2 attackPoint(const engine::Vec2& t, float targetW, float targetH, float attackerW, float attackerH,
                         int id);
// 0 <-> 3, 1 <-> 5, 2 <-> 4; any other id -1.
int opposite(int id);
// Bit of a point in a held set (0 for an id outside 0..5).
int pointBit(int id);
// The first id of prefs not in held; with every one held, 0 when the
// attacker stands left of the target (or at its x) or the target hits a
// cave from its point, else 3.
int freePoint(const std::vector<int>& prefs, int held, bool leftOrCave);

// The area an attack catches from point p: 0 a circle of radius w / 2
// around p + (posx, posy), 1 a rectangle ahead, 2 behind, any other a
// rectangle centred on that point.
struct CatchArea {
    bool circle = false;
    engine::Vec2 centre;
    float radius = 0.0f;
    engine::Rect rect;
    bool meets(const engine::Rect& body) const;
};
CatchArea catchArea(const engine::Vec2& p, bool facingRight, float posx, float posy, int shape, float w, float h);

// An index 0 .. count - 1 drawn as random(count * 1000) / 1000.
int randomIndex(int count, const FightRandom::Draw& draw);

// HP ratio as a float (1 when the max is 0).
float hpRatio(int hp, int maxHP);
// The share of a bar's width that value / max fills: 0..1, an empty bar for
// a maximum of 0 or less.
float barShare(int value, int maxHP);

} // namespace FightTargetRules
