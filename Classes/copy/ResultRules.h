#pragma once
// Rules of a campaign result that need no node: the stars of a stage, the
// lane factor of the enemy-count achievement, the entries of a drop list a
// roll falls into, the level of a box item, the saved formation and the
// places of the reward icons.
#include <string>
#include <utility>
#include <vector>

#include "data/GameRecords.h"

namespace ResultRules {

constexpr int kMonkStage = 1;
constexpr int kRescueStage = 2;

struct StarFacts {
    int gtype = 0;
    int maxStar = 0;
    int alive = 0;      // heroes alive at the end
    int sent = 0;       // heroes fielded at the start
    int helpNum = 0;    // captives rescued
    int helpTotal = 1;  // captives of the stage (below 1 counts as 1)
    bool monkOut = false;
    bool caveStanding = false;  // a cave still has HP above 0
};
// Each condition whose star exists (max_star >= k) adds one star.
int stars(const StarFacts& facts);

// The factor of a spawn rule's lane mask: 3, 5, 6 give 2; 7 gives 3; else 1.
int laneFactor(int siteId);

// The entries a roll (0..99) falls into: start <= roll < start + weight,
// the start growing by each entry's weight. Indexes into the list.
std::vector<size_t> entriesAt(const std::vector<DROP_ARMING_INFO>& list, int roll);

// The forge level of a box item of a quality above 0 for g in 0..9999.
int goodsLevel(int g);

// The formation text of heroes (type id, home site) in list order: a site
// taken already moves the hero to the lowest free site 0..8 (its own when
// none is free). Entries "id,site" joined by "|"; empty without heroes.
std::string formation(const std::vector<std::pair<int, int>>& heroes);

// The x of reward icon k (from 0) of a result with that many stars.
float iconX(int starNum, int k, float width);

}  // namespace ResultRules
