#pragma once
// Rules of a PVP result that need no node: the three rewards of a won fight
// by the beaten opponent's slot in the offer (0, 1, 2: the better slot, the
// better reward) and the player's level-cap tier. Each reward is drawn from
// 1 .. 900, 1000 or 1100 (slot 0, 1, 2): up to 150 an item of slot type 2
// with a random starting level, up to 210 stamina, up to 300 premium
// currency, above that coins. Draws go through `draw`, which answers
// 0 .. k-1 for k (0 for 0), as Tool::random does, in the order the rules
// name them.
#include <functional>
#include <map>

#include "data/GameRecords.h"

namespace PvpResultRules {

using Draw = std::function<int(int)>;

enum RewardKind { kCoins = 0, kPremium = 1, kStamina = 2, kItem = 3 };

struct Range {
    int lo = 0;
    int hi = 0;
};

// The tier's range of coins, premium currency or stamina, with the slot's
// factor: slot 0 hi x 1.5, slot 2 lo and hi x 0.5 (truncated).
Range amountRange(int kind, int tier, int slot);
// lo + draw(hi - lo): hi itself is never drawn.
int amount(int kind, int tier, int slot, const Draw& draw);
// The item grade a draw g gives at a tier (g drawn from 1030, 1000 or 985).
int itemGrade(int tier, int g);
// One item of slot type 2 of the drawn grade (items in map order), or 0
// when the grade has none.
int itemBonus(int tier, int slot, const std::map<int, NPC_GOODS_INFO>& items, const Draw& draw);
// The starting forge level of an item of that quality: 0 for quality 0,
// else by d = draw(10000): 4 up to 10, 3 up to 100, 2 up to 300, 1 up to 500.
int itemLevel(int quality, const Draw& draw);

struct Reward {
    int kind = kCoins;
    int value = 0;  // the amount, or the item id
    int level = 0;  // an item's forge level
};
// One reward; an item of a grade that has none gives coins instead.
Reward drawReward(int slot, int tier, const std::map<int, NPC_GOODS_INFO>& items, const Draw& draw);

// A reward as a kept fight outcome holds it, and back.
MODE_REWARD toModeReward(const Reward& reward);
Reward ofModeReward(const MODE_REWARD& reward);

} // namespace PvpResultRules
