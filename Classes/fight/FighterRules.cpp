/*
 * Pure functions that turn a unit's kind, rank, passive skill and rates into starting values and
 * effective stats. None keeps state, so they can be called in any order. The stat functions sum
 * their fractions before multiplying, so bonuses add up instead of compounding.
 */
#include "fight/FighterRules.h"

#include <algorithm>

#include "fight/FighterCodes.h"

namespace FighterRules {

int kindOf(int kind, int camp) { return kind == -1 ? camp : kind; }

bool onEnemySide(int kind) {
    return kind == FighterKind::kEnemy || kind == FighterKind::kEnemyUnit || kind == FighterKind::kAmbusher;
}

int facingAtCreation(int kind) { return (kind == FighterKind::kEnemy || kind == FighterKind::kCaptive) ? 0 : 1; }

bool inFieldAtCreation(int kind) {
    return !(kind == FighterKind::kEnemy || kind == FighterKind::kCaptive || kind == FighterKind::kAmbusher);
}

HpBarStyle hpBarStyle(int kind, bool boss, bool elite) {
    if (kind == FighterKind::kCaptive || kind == FighterKind::kDemo)
        return {"f_n_hp_nm_bg", "f_n_hp_m", "f_n_hp_m_m", 4.0f, 2.2f, 0, ""};
    // kEnemyUnit is on the enemy side yet falls through to the last style, so boss and elite
    // matter only for these two kinds.
    if (kind == FighterKind::kEnemy || kind == FighterKind::kAmbusher) {
        if (boss) return {"f_n_b_hp_bg", "f_n_hp_b", "f_n_hp_b_m", 6.0f, 4.2f, 100 / 2, "Boss_Ring"};
        if (elite) return {"f_n_e_hp_bg", "f_n_hp_e_e", "f_n_hp_e_m", 4.0f, 2.6f, 100 / 4, "Elit_Ring"};
        return {"f_n_hp_bg", "f_n_hp_e", "f_n_hp_m_m", 4.0f, 2.2f, 0, ""};
    }
    return {"f_n_hp_bg", "f_n_hp_m", "f_n_hp_m_m", 4.0f, 2.2f, 0, ""};
}

float bodyScale(bool boss, bool elite) {
    if (boss) return 1.0f;
    if (elite) return 0.85f;
    return 0.78f;
}

PassiveStart passiveStart(int cTime, int eff, float tx) {
    PassiveStart p;
    // With any other trigger all fractions stay zero.
    if (cTime != PassiveTrigger::kAlways) return p;
    switch (eff) {
    case PassiveEffect::kAP: p.txAP = tx; break;
    case PassiveEffect::kDefence: p.txDef = tx; break;
    case PassiveEffect::kAttackSpeed: p.txGS = tx; break;
    case PassiveEffect::kMaxHp: p.txHP = tx; break;
    case PassiveEffect::kIgnoreDefence: p.ignoreDef = tx; break;
    case PassiveEffect::kCrit: p.txBJ = tx; break;
    case PassiveEffect::kPierce:
        // Capped at 1, so a tx of 1.5 stores 1. The attack cut ignores tx: base 200 with no other
        // rate drops to 110.
        p.ignoreDef = std::min(tx, 1.0f);
        p.txAP = -0.45f;
        break;
    default: break;
    }
    return p;
}

float critBase(float base, int passiveCTime, int passiveEff, bool hasPassive, int atkN) {
    float bj = base;
    const bool noCrit = passiveEff == PassiveEffect::kIgnoreDefence || passiveEff == PassiveEffect::kPierce;
    if (hasPassive && passiveCTime == PassiveTrigger::kAlways && noCrit) bj = 0.0f;
    // Base 0.10 over 4 hits leaves 0.025 each; an atkN of zero skips the division.
    if (atkN > 0) bj = bj / static_cast<float>(atkN);
    return bj;
}

int maxHP(int base, const Rates& r) {
    // The cast drops the remainder: base 101 with fractions totalling 0.25 gives 126, not 126.25.
    return static_cast<int>((1.0f + r.hpA + r.hpB + r.txHP) * static_cast<float>(base));
}

int attack(int base, const Rates& r) {
    return static_cast<int>((1.0f + r.apA + r.apB + r.txAP) * static_cast<float>(base));
}

int defence(int base, const Rates& r) {
    return static_cast<int>((1.0f + r.defA + r.defB + r.txDef) * static_cast<float>(base));
}

int attackInterval(float base, const Rates& r) {
    // Rates are subtracted here, so a higher one shortens the wait: base 2000 with 0.25 in total
    // gives 1500.
    return static_cast<int>((1.0f - r.txGS - r.gsA - r.gsB) * base);
}

float effectStrength(float base, const Rates& r) { return (1.0f + r.txA + r.txB) * base; }

float speed(float base, const Rates& r) { return (1.0f + r.spB) * base; }

} // namespace FighterRules
