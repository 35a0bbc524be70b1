/*
 * Turns a buff kind and its caster's strength into timing, tint and stat changes. spec answers how
 * long and how often a buff acts, change what it does to the target. Both are pure tables over the
 * same kind numbers, so a new kind needs a case in each. Changes come back as signed amounts and
 * the target itself is not touched here.
 */
#include "fight/FightBuffRules.h"

#include <algorithm>

namespace FightBuffRules {

Spec spec(int kind, int casterTxLevel, float casterTX) {
    // Integer division makes strength grow in steps of ten levels: level 19 is tier 1, so kind 101
    // lasts 6000 ms, and level 20 brings 7000.
    const int tier = casterTxLevel / 10;
    const engine::Color3B none(0, 0, 0);
    const engine::Color3B cold(100, 220, 255);
    const engine::Color3B burn(255, 158, 100);
    switch (kind) {
    case 101: return {tier * 1000 + 5000, 0, cold, 0.0f};
    case 102: return {tier * 1000 + 2000, 0, none, 0.0f};
    case 103: return {tier * 500 + 1000, 0, none, 0.0f};
    case 104: return {tier * 800 + 6000, 1200, engine::Color3B(117, 241, 120), 1.0f};
    case 105: return {5000, 0, cold, 0.0f};
    case 106: return {tier * 600 + 6000, 1000, burn, 1.0f};
    case 107: return {15000, 0, none, 0.0f};
    case 108: return {20000, 0, none, 0.0f};
    case 109: return {tier * 1000 + 15000, 1500, none, 1.0f};
    case 110: return {tier * 2000 + 15000, 2500, none, 0.0f};
    case 111: return {0, 0, none, 0.0f};
    case 112: return {10000, 0, none, 0.0f};
    case 113: return {tier * 2000 + 15000, 0, burn, 1.0f};
    // The one duration that follows casterTX instead of the tier: 0.5 gives 8500 ms.
    case 114: return {static_cast<int>(casterTX * 10000.0f + 3500.0f), 0, none, 0.0f};
    case 115: return {3600, 600, engine::Color3B(219, 219, 219), 1.0f};
    default: return {0, 0, none, 0.0f};
    }
}

namespace {

// Keeps a weak caster's tick or loss from truncating to 0.
int atLeastOne(float v) { return std::max(1, static_cast<int>(v)); }

} // namespace

Change change(int kind, const Caster& caster, const Target& target) {
    const int tier = caster.txLevel / 10;
    const float ap = static_cast<float>(caster.ap);
    Change c;
    switch (kind) {
    // The share lost grows with tx but stops at 0.9, reached at tx 1, so a target with positive
    // speed keeps a tenth of its base.
    case 101: c.sp = -std::min(target.baseSP, target.baseSP * std::min(0.9f, caster.tx * 0.5f + 0.4f)); break;
    case 102: c.stateBit = kRooted; break;
    case 103: c.stateBit = kStunned; break;
    case 104: c.tick = static_cast<float>(-atLeastOne(ap * 0.32f)); break;
    case 105: c.stateBit = kFrozen; break;
    case 106: c.tick = static_cast<float>(-atLeastOne(ap * 0.26f)); break;
    case 107: c.def = static_cast<int>(ap * (caster.tx * 0.45f + 0.1f)); break;
    case 108:
        c.ap = static_cast<int>(static_cast<float>(target.ap) * (static_cast<float>(tier) * 0.024f + 0.1f));
        break;
    case 109: c.tick = static_cast<float>(-atLeastOne(ap * 0.4f)); break;
    // Positive, so it is a healing share and not damage: tx 0.4 heals about 3 % of max HP per
    // tick.
    case 110: c.tick = caster.tx * 0.05f + 0.01f; break;
    case 112: c.def = -static_cast<int>(static_cast<float>(target.def) * (caster.tx * 0.5f + 0.05f)); break;
    case 113: {
        const float level = static_cast<float>(caster.txLevel);
        // The loss is worked out from the caster's attack but comes off the target's base, so the
        // base caps it; otherwise a strong caster could push the base below zero. The speed loss
        // below is capped the same way.
        c.ap = -std::min(target.baseAP, atLeastOne(ap * (level * 0.003f + 0.15f)));
        c.sp = -std::min(target.baseSP, static_cast<float>(atLeastOne(target.sp * (level * 0.006f + 0.3f))));
        break;
    }
    case 114: c.stateBit = kInvulnerable; break;
    case 115: c.tick = static_cast<float>(-atLeastOne(ap * 0.25f)); break;
    default: break;
    }
    return c;
}

} // namespace FightBuffRules
