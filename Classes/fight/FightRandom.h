#pragma once
// The random source the battle rules draw from: random(n) gives 0 .. n - 1.
// The fighters hand in the game's generator; tests hand in scripted draws,
// so a rule's draws come in the order the rule makes them.
#include <functional>

namespace FightRandom {

using Draw = std::function<int(int)>;

} // namespace FightRandom
