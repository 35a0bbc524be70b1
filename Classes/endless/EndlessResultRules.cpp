/*
 * Turns a won fight into one reward and converts it to and from the kept outcome record.
 * drawReward rolls once per fight and picks item, premium currency or coins; the chosen branch
 * then makes its own draws. All randomness comes through the caller's draw function, so a fixed
 * sequence of draws gives a fixed reward.
 */
#include "endless/EndlessResultRules.h"

#include <algorithm>
#include <vector>

#include "data/Unpack_Grant.h"

namespace EndlessResultRules {

namespace {

struct Range {
    int lo;
    int hi;
};

Range coinRange(int tier) {
    if (tier <= 1) return {50, 100};
    if (tier == 2) return {100, 200};
    if (tier == 3) return {150, 300};
    if (tier == 4) return {300, 500};
    return {400, 600};
}

Range premiumRange(int tier) {
    if (tier <= 2) return {1, 1};
    if (tier == 3) return {2, 4};
    if (tier == 4) return {3, 6};
    return {4, 8};
}

} // namespace

// The long long product cannot overflow for a large n. Fight 5 gives 50 per mille, and the cap of
// 150 is reached at fight 15.
int itemChance(int n) { return n > 4 ? static_cast<int>(std::min(150LL, n * 10LL)) : 0; }

int premiumChance(int n) { return n > 19 ? 0 : itemChance(n); }

int coinBonus(int tier, int n, const Draw& draw) {
    const float f = std::min(1.5f, static_cast<float>(n) / 10.0f + 0.5f);
    const Range r = coinRange(tier);
    const int lo = static_cast<int>(static_cast<float>(r.lo) * f);
    const int hi = static_cast<int>(static_cast<float>(r.hi) * f);
    return lo + draw(hi - lo);
}

int premiumBonus(int tier, int n, const Draw& draw) {
    const float f = std::min(1.0f, static_cast<float>(n) / 20.0f + 0.5f);
    const Range r = premiumRange(tier);
    // Scaling can truncate to 0, for example 1 x 0.75 at n = 5, so both ends are lifted to 1.
    // Equal ends make draw(0), which adds nothing.
    const int lo = std::max(1, static_cast<int>(static_cast<float>(r.lo) * f));
    const int hi = std::max(1, static_cast<int>(static_cast<float>(r.hi) * f));
    return lo + draw(hi - lo);
}

// The bounds are inclusive: at tier 3, g 0..200 gives grade 0, 201..650 grade 1 and 651..999 grade
// 2.
int itemGrade(int tier, int g) {
    if (tier <= 1) return 0;
    if (tier == 2) return 1;
    if (tier == 3) return g <= 200 ? 0 : g <= 650 ? 1 : 2;
    if (tier == 4) return g <= 300 ? 1 : g <= 750 ? 2 : 3;
    if (tier == 5) return g <= 300 ? 2 : g <= 830 ? 3 : g <= 980 ? 4 : 5;
    return g <= 760 ? 3 : g <= 960 ? 4 : 5;
}

int itemBonus(int tier, const std::map<int, NPC_GOODS_INFO>& items, const Draw& draw) {
    // The grade draw is made at every tier, even where itemGrade ignores it, so the number of
    // draws before the pick stays the same.
    const int grade = itemGrade(tier, draw(1000));
    std::vector<int> candidates;
    for (const auto& entry : items)
        if (entry.second.type == 3 && entry.second.pz == grade) candidates.push_back(entry.first);
    if (candidates.empty()) return 0;
    return candidates[static_cast<size_t>(draw(static_cast<int>(candidates.size())))];
}

Reward drawReward(int n, int tier, const std::map<int, NPC_GOODS_INFO>& items, const Draw& draw) {
    // The roll is 1..1000, so a chance of c per mille covers exactly c values. At n = 5, 1..50 is
    // an item, 51..100 premium currency and the rest coins.
    const int roll = draw(1000) + 1;
    const int item = itemChance(n);
    if (roll <= item) {
        const int id = itemBonus(tier, items, draw);
        // Without a usable item, control leaves the whole if chain and reaches the coins below;
        // premium currency is not tried.
        if (id != 0 && items.count(id)) return {kItem, id};
    } else if (roll <= item + premiumChance(n)) {
        return {kPremium, premiumBonus(tier, n, draw)};
    }
    return {kCoins, coinBonus(tier, n, draw)};
}

MODE_REWARD toModeReward(const Reward& reward) {
    MODE_REWARD r;
    r.value = reward.value;
    r.kind = reward.kind == kItem      ? Game_Unpack::GrantItem
             : reward.kind == kPremium ? Game_Unpack::GrantPremium
                                       : Game_Unpack::GrantCoins;
    return r;
}

// Any kind other than item or premium reads back as coins.
Reward ofModeReward(const MODE_REWARD& reward) {
    if (reward.kind == Game_Unpack::GrantItem) return {kItem, reward.value};
    if (reward.kind == Game_Unpack::GrantPremium) return {kPremium, reward.value};
    return {kCoins, reward.value};
}

} // namespace EndlessResultRules
