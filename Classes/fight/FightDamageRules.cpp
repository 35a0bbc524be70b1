/*
 * Works out attack numbers as plain functions: the hit on a defender, the critical roll, the melee
 * strike, one-shot effects and the buff roll. Each takes the result of an earlier step as an
 * argument and hands back a value or a small struct, and no state is kept between calls.
 * Intermediate results are truncated to int at many steps, so regrouping a formula changes its
 * results. Draws come from the caller's source, so adding, dropping or reordering one shifts the
 * draws after it.
 */
#include "fight/FightDamageRules.h"

#include "fight/FighterCodes.h"

namespace FightDamageRules {

namespace {

int truncated(float value) { return static_cast<int>(value); }

} // namespace

// Attack 100 against defence 50 with nothing ignored gives 90 - 32.5, cut to 57; a draw of 10
// makes the spread 1.05 and the result 59. A negative attack returns before the draw and uses up
// no random number.
int baseDamage(int atk, int def, float ignoreDef, int hp, const Draw& draw) {
    if (atk < 0) return hp;
    const int t = truncated(static_cast<float>(def) * (1.0f - ignoreDef));
    int d = truncated(static_cast<float>(atk) * 0.9f - static_cast<float>(t) * 0.65f);
    const float spread = 0.95f + static_cast<float>(draw(11)) / 100.0f;
    d = truncated(static_cast<float>(d) * spread);
    return d <= 0 ? 1 : d;
}

Crit criticalHit(int damage, const Draw& draw) {
    const int m = draw(51);
    Crit c;
    // Integer arithmetic: a damage of 1 stays 1 for m up to 49 and is then not critical, while m =
    // 50 makes it 2.
    c.damage = damage * (150 + m) / 100;
    c.critical = c.damage > 1;
    return c;
}

int blockedDamage(int damage) { return truncated(static_cast<float>(damage) * 0.2f); }

// One m decides everything, so the effects are not independent: low values favour the cut, the
// dodge and the reflection alike. A dodge still returns the cut damage, so the caller must look at
// dodged first.
ItemStep itemStep(int damage, int m, int atkType, const Items& items, bool hasAttacker) {
    ItemStep s;
    s.damage = damage;
    if (atkType == 1 && m <= 250 && items.rangedCut > 0.0f && items.rangedCut <= 1.0f) {
        s.damage = truncated(static_cast<float>(s.damage) * (1.0f - items.rangedCut));
        s.cutEffect = 3;
    } else if (atkType == 0 && m <= 250 && items.meleeCut > 0.0f && items.meleeCut <= 1.0f) {
        s.damage = truncated(static_cast<float>(s.damage) * (1.0f - items.meleeCut));
        s.cutEffect = 5;
    }
    const float dodgeShare = items.dodge + items.beastDodge;
    if (dodgeShare > 0.0f && truncated(dodgeShare * 1000.0f) >= m) {
        s.dodged = true;
        // The beast's share covers the low end of m and the item's the rest. With dodge 0.25 and
        // beastDodge 0.125, m up to 375 dodges, and from 125 on the item gets the credit.
        s.dodgedByItem = items.dodge > 0.0f && m >= truncated(items.beastDodge * 1000.0f);
        return s;
    }
    // Reached only when the hit was not dodged, so a dodge share above 0.2 leaves no m that can
    // reflect. The amount is taken from the damage after the cut.
    if (atkType == 0 && items.reflect > 0.0f && hasAttacker && m <= 200)
        s.reflected = truncated(static_cast<float>(s.damage) * items.reflect);
    return s;
}

// A hit of 2 may drop to 1 as well as rise to 3; larger hits make no draw.
int weakHitFloor(int damage, const Draw& draw) { return damage <= 2 ? 1 + draw(3) : damage; }

bool staggers(int damage, int maxHP, float threshold, const Draw& draw) {
    // A max HP of 0 or less counts as a full 100 % hit. For 10 damage on 100 HP, p is 10 and r up
    // to 20 staggers even below the threshold.
    const float p = maxHP > 0 ? static_cast<float>(damage) * 100.0f / static_cast<float>(maxHP) : 100.0f;
    const int r = draw(100) + 1;
    return threshold <= p || static_cast<float>(r) <= 2.0f * p;
}

int splashDamage(int damage, float tx) { return truncated(static_cast<float>(damage) * (tx * 0.5f + 0.1f)); }

bool passiveActs(float tx, const Draw& draw) {
    const int r = draw(10000) + 1;
    return r <= truncated(tx * 10000.0f);
}

CritRoll rollCritical(float bj, float txBJ, float beastBJ, float itemCrit, const Draw& draw) {
    const int a = draw(1000) + 1;
    const float base = bj + txBJ + beastBJ;
    CritRoll c;
    c.critical = static_cast<float>(a) <= (base + itemCrit) * 1000.0f;
    c.byItem = c.critical && static_cast<float>(a) >= base * 1000.0f;
    return c;
}

// penetXz is a bit mask over combo hits: 5 makes hits 0 and 2 area hits, and 0 means every hit.
// The bound of 31 keeps the shift inside a positive int.
bool areaHit(int penet, int penetXz, int combo) {
    if (penet == 0) return false;
    if (penetXz == 0) return true;
    return combo >= 0 && combo < 31 && (penetXz & (1 << combo)) != 0;
}

// base stays free of the passive's boost, so a caller can fall back to the plain strike. Only the
// strong hit chance makes a draw.
Strike strikeDamage(int ap, int passiveEff, bool hasStrikePassive, float tx, int combo, bool area, float roleFactor,
                    const Draw& draw) {
    Strike s;
    s.base = s.damage = ap;
    bool factors = true;
    if (hasStrikePassive) {
        const float base = static_cast<float>(ap);
        switch (passiveEff) {
        case PassiveEffect::kAreaBoost:
            if (area) s.damage = truncated(base * (tx * 0.5f + 1.0f));
            break;
        case PassiveEffect::kComboDamage:
            // Early combo hits are weaker than a plain strike and later ones stronger: with tx 1
            // the factor is about 0.91 at combo 2 and 1.06 at combo 3.
            s.damage = truncated(base * (tx * static_cast<float>(combo) / 6.5f + 0.6f));
            break;
        case PassiveEffect::kStrongHitChance: {
            const int r = draw(100) + 1;
            s.strong = truncated(tx * 100.0f) >= r;
            break;
        }
        case PassiveEffect::kPlainBoost:
            s.damage = truncated(base * (tx * 0.75f + 1.0f));
            factors = false;
            break;
        default: break;
        }
    }
    if (factors) {
        s.base = truncated(static_cast<float>(s.base) * roleFactor);
        s.damage = truncated(static_cast<float>(s.damage) * roleFactor);
    }
    return s;
}

// Uses the combo formula of strikeDamage but applies no role factor.
int caveDamage(int ap, bool comboPassive, float tx, int combo) {
    if (!comboPassive) return ap;
    return truncated(static_cast<float>(ap) * (tx * static_cast<float>(combo) / 6.5f + 0.6f));
}

int attackVariant(int variants, const Draw& draw) { return draw(variants * 1000) / 1000; }

// The factors stack, with a truncation after each: attack 101 healing all becomes 60 before any
// skill factor.
int healAmount(int ap, int atkFzEff, int source, float bsApBase, int bsMultiple, bool healBoost, float tx) {
    int amount = ap;
    if (atkFzEff == OneShotKind::kHealAll) amount = truncated(static_cast<float>(amount) * 0.6f);
    if (source == FighterSource::kSkill)
        amount = truncated(static_cast<float>(amount) * bsApBase * static_cast<float>(bsMultiple));
    if (healBoost) amount = truncated(static_cast<float>(amount) * (tx * 0.8f + 1.0f));
    return amount;
}

int rageAmount(int apIni, int ap, int source, float bsApBase, int bsMultiple) {
    // Both divisions drop their remainder separately: apIni 100 and ap 200 give 6 + 2 = 8.
    const int amount = apIni / 15 + ap / 80;
    if (source != FighterSource::kSkill) return amount;
    return truncated(static_cast<float>(amount) * bsApBase * static_cast<float>(bsMultiple));
}

int oneShotDamage(int ap, bool boosted, float tx) {
    if (!boosted) return ap;
    // At tx 0 this is 0.9 of the attack; it exceeds the plain amount only above a tx of about
    // 0.29.
    return truncated(static_cast<float>(ap) * (tx * 0.35f + 0.9f));
}

int healOf(int amount, bool critical) {
    return critical ? truncated(static_cast<float>(amount) * 1.5f) : amount;
}

BuffRoll rollBuff(float casterTX, bool boss, bool elite, float resist, int scale, const Draw& draw) {
    int chance = truncated((casterTX * 0.52f + 0.1f) * static_cast<float>(scale));
    if (boss) chance /= 4;
    else if (elite) chance /= 2;
    // The protection test divides by the same 1 - resist to get back the chance before resistance.
    // A chance of 400 with resist 0.5 lands for r up to 200 and shows protection from 201 to 400.
    // Full resistance is tested first, which avoids dividing by zero.
    chance = truncated(static_cast<float>(chance) * (1.0f - resist));
    const int r = draw(scale) + 1;
    BuffRoll b;
    b.lands = r <= chance;
    // A roll that the resistance alone turned away shows the protection.
    if (!b.lands)
        b.showsProtection = resist >= 1.0f || static_cast<float>(r) <= static_cast<float>(chance) / (1.0f - resist);
    return b;
}

} // namespace FightDamageRules
