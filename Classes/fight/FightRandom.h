#pragma once
// The random source the battle rules draw from: random(n) gives 0 .. n - 1.
// The fighters draw from the game's generator through draw(); the rules take
// a Draw, so tests hand in scripted draws and a rule's draws come in the
// order the rule makes them.
#include <functional>

namespace FightRandom {

using Draw = std::function<int(int)>;

// One draw of the game's generator.
int draw(int n);
// draw() as a Draw.
const Draw& game();

// Sees every draw the battle makes (n and the result); tests replay them
// through the rules. Empty by default.
using Observer = std::function<void(int n, int value)>;
void setObserver(Observer observer);

} // namespace FightRandom
