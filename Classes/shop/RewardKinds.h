#pragma once
// The reward numbering of achievements and invitation tiers (0 coins, 1
// premium currency, 2 the hero bnum, 3 an item of template bnum, 4 stamina
// beyond the cap) as entries of a grant.
#include "data/Unpack_Grant.h"

namespace RewardKinds {

enum Kind { Coins = 0, Premium = 1, Hero = 2, Item = 3, Stamina = 4 };

// Adds the reward to the order: a hero only when its type exists, an item
// only when its template exists, stamina only when `withStamina`. False when
// nothing was added (an unknown kind, a type the tables do not hold).
bool add(Game_Unpack::GrantOrder& order, int btype, int bnum, bool withStamina);

} // namespace RewardKinds
