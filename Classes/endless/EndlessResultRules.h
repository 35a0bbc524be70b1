#pragma once
// Rules of an endless result that need no node: the reward of a won fight by
// the fights won in the run (n, this one included) and the player's
// level-cap tier: an item or premium currency from the fifth won fight on
// (premium currency no more from the twentieth), coins otherwise, each
// amount growing with n. Draws go through `draw`, which answers 0 .. k-1 for
// k (0 for 0), as Tool::random does.
#include <functional>
#include <map>

#include "data/GameRecords.h"

namespace EndlessResultRules {

using Draw = std::function<int(int)>;

enum RewardKind { kCoins = 0, kPremium = 1, kItem = 2 };

// Per mille: min(150, n x 10) from n = 5 on, else 0; premium currency 0
// again from n = 20 on.
int itemChance(int n);
int premiumChance(int n);

// lo + draw(hi - lo) over the tier's range scaled by min(1.5, n / 10 + 0.5)
// (coins) or min(1.0, n / 20 + 0.5) (premium currency, at least 1).
int coinBonus(int tier, int n, const Draw& draw);
int premiumBonus(int tier, int n, const Draw& draw);
// The item grade a draw g (0..999) gives at a tier.
int itemGrade(int tier, int g);
// One item of slot 3 of the drawn grade (items in map order), or 0 when the
// grade has none.
int itemBonus(int tier, const std::map<int, NPC_GOODS_INFO>& items, const Draw& draw);

struct Reward {
    int kind = kCoins;
    int value = 0;  // coins or premium currency, or the item id
};
// The reward of the n-th won fight; a missing item of the drawn grade gives
// coins instead.
Reward drawReward(int n, int tier, const std::map<int, NPC_GOODS_INFO>& items, const Draw& draw);

// A reward as a kept fight outcome holds it, and back.
MODE_REWARD toModeReward(const Reward& reward);
Reward ofModeReward(const MODE_REWARD& reward);

} // namespace EndlessResultRules
