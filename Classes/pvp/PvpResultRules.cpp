/*
 * Draws the reward of a won PVP fight and converts it to and from the stored form. drawReward
 * picks the kind first, then asks amount or itemBonus and itemLevel for the details, all through
 * the one draw function passed in. No state is kept, so the same draws in the same order give the
 * same reward; adding or moving a draw shifts all later ones.
 */
#include "pvp/PvpResultRules.h"

#include <vector>

#include "data/Unpack_Grant.h"

namespace PvpResultRules {

namespace {

// By tier 1 or less, 2, 3, 4, 5 or more.
const Range kCoinRanges[5] = {{80, 150}, {150, 300}, {250, 500}, {400, 800}, {600, 1000}};
const Range kPremiumRanges[5] = {{2, 2}, {2, 3}, {3, 5}, {3, 6}, {4, 7}};
const Range kStaminaRanges[5] = {{3, 4}, {3, 5}, {4, 6}, {4, 6}, {5, 7}};

// Tiers are clamped to the five rows, so tier 0 reads row 0 and tier 9 row 4.
int tierRow(int tier) { return tier <= 1 ? 0 : tier >= 5 ? 4 : tier - 1; }

// The limits in drawReward stay fixed, so a smaller range makes coins rarer: 300 of 900 rolls lie
// below them for slot 0, but 300 of 1100 for slot 2.
int rollRange(int slot) { return slot == 0 ? 900 : slot == 1 ? 1000 : 1100; }

int gradeRange(int slot) { return slot == 0 ? 1030 : slot == 1 ? 1000 : 985; }

} // namespace

Range amountRange(int kind, int tier, int slot) {
    const Range* table = kind == kPremium ? kPremiumRanges : kind == kStamina ? kStaminaRanges : kCoinRanges;
    Range r = table[tierRow(tier)];
    if (slot == 0) {
        // Only the upper end grows: tier 1 coins become 80 to 225 here, and 40 to 75 for slot 2.
        r.hi = static_cast<int>(static_cast<float>(r.hi) * 1.5f);
    } else if (slot == 2) {
        r.lo = static_cast<int>(static_cast<float>(r.lo) * 0.5f);
        r.hi = static_cast<int>(static_cast<float>(r.hi) * 0.5f);
    }
    return r;
}

int amount(int kind, int tier, int slot, const Draw& draw) {
    const Range r = amountRange(kind, tier, slot);
    // With equal ends the draw is asked for 0 and answers 0, so lo comes back.
    return r.lo + draw(r.hi - r.lo);
}

int itemGrade(int tier, int g) {
    if (tier <= 1) return 0;
    if (tier == 2) return g <= 500 ? 0 : 1;
    if (tier == 3) return g <= 150 ? 0 : g <= 600 ? 1 : 2;
    if (tier == 4) return g <= 300 ? 1 : g <= 700 ? 2 : 3;
    if (tier == 5) return g <= 300 ? 2 : g <= 830 ? 3 : g <= 980 ? 4 : 5;
    // Tiers above 5 have their own odds here, although tierRow gives them the amounts of tier 5.
    return g <= 710 ? 3 : g <= 960 ? 4 : 5;
}

int itemBonus(int tier, int slot, const std::map<int, NPC_GOODS_INFO>& items, const Draw& draw) {
    const int grade = itemGrade(tier, draw(gradeRange(slot)));
    std::vector<int> candidates;
    for (const auto& entry : items)
        if (entry.second.type == 2 && entry.second.pz == grade) candidates.push_back(entry.first);
    if (candidates.empty()) return 0;
    return candidates[static_cast<size_t>(draw(static_cast<int>(candidates.size())))];
}

int itemLevel(int quality, const Draw& draw) {
    if (quality == 0) return 0;
    const int d = draw(10000);
    // Of the 10000 values, 11 give level 4, 90 level 3, 200 level 2, 200 level 1 and the remaining
    // 9499 level 0.
    return d <= 10 ? 4 : d <= 100 ? 3 : d <= 300 ? 2 : d <= 500 ? 1 : 0;
}

Reward drawReward(int slot, int tier, const std::map<int, NPC_GOODS_INFO>& items, const Draw& draw) {
    const int roll = draw(rollRange(slot)) + 1;
    if (roll <= 150) {
        const int id = itemBonus(tier, slot, items, draw);
        auto item = items.find(id);
        // When the grade had no item this test fails and control runs on to the coins at the end,
        // which take a further draw.
        if (item != items.end()) return {kItem, id, itemLevel(item->second.pz, draw)};
    } else if (roll <= 210) {
        return {kStamina, amount(kStamina, tier, slot, draw), 0};
    } else if (roll <= 300) {
        return {kPremium, amount(kPremium, tier, slot, draw), 0};
    }
    return {kCoins, amount(kCoins, tier, slot, draw), 0};
}

MODE_REWARD toModeReward(const Reward& reward) {
    MODE_REWARD r;
    r.value = reward.value;
    switch (reward.kind) {
    case kItem:
        r.kind = Game_Unpack::GrantItem;
        r.level = reward.level;
        break;
    case kStamina: r.kind = Game_Unpack::GrantStamina; break;
    case kPremium: r.kind = Game_Unpack::GrantPremium; break;
    default: r.kind = Game_Unpack::GrantCoins; break;
    }
    return r;
}

Reward ofModeReward(const MODE_REWARD& reward) {
    switch (reward.kind) {
    case Game_Unpack::GrantItem: return {kItem, reward.value, reward.level};
    case Game_Unpack::GrantStamina: return {kStamina, reward.value, 0};
    case Game_Unpack::GrantPremium: return {kPremium, reward.value, 0};
    default: return {kCoins, reward.value, 0};
    }
}

} // namespace PvpResultRules
