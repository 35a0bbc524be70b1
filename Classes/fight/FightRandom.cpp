/*
 * Routes battle draws through one function, so that an optional observer sees the bound and the
 * result once the game's generator has given the number.
 */
#include "fight/FightRandom.h"

#include "globals/GlobalReset.h"
#include "tool/Tool.h"

namespace {
FightRandom::Observer observer;
ZAMO_RESET_WITH(observer, [] { observer = nullptr; });
const FightRandom::Draw gameDraw = [](int n) { return FightRandom::draw(n); };
ZAMO_RESET_KEEP(gameDraw, "a constant function object");
} // namespace

int FightRandom::draw(int n) {
    const int value = Tool::random(n);
    // Calling an empty std::function would throw, hence the test.
    if (observer) observer(n, value);
    return value;
}

const FightRandom::Draw& FightRandom::game() { return gameDraw; }

void FightRandom::setObserver(Observer o) { observer = std::move(o); }
