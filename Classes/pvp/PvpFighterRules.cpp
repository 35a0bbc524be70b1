/*
 * Answers the battle core's questions where PVP differs from the campaign: starting health, crit
 * base, role factors, strong hits, rage and the kind of a fighter's next form. The functions are
 * static and hold no state, so each result depends on its arguments alone.
 */
#include "pvp/PvpFighterRules.h"

float PvpFighterRules::critBase(int, int rtype) {
    switch (rtype) {
    case 0: return 0.03f;
    case 1: return 0.10f;
    case 2: return 0.06f;
    default: return 0.0f;
    }
}

int PvpFighterRules::maxHP(int base, const FighterRules::Rates& r) {
    // The sum is cut to a whole number before the base comes in: shares of 1.05 give 2, so base
    // 100 ends at 300, not 307.
    const int shares = static_cast<int>(1.0f + r.hpB + r.txHP + r.hpA);
    return static_cast<int>(1.5f * static_cast<float>(shares * base));
}

float PvpFighterRules::roleFactor(int, bool, int rtype) {
    if (rtype == 1) return 0.7f;
    if (rtype == 2) return 0.8f;
    return 1.0f;
}

FightDamageRules::StrongHit PvpFighterRules::strongHit(int base, bool) {
    FightDamageRules::StrongHit s;
    s.damage = static_cast<int>(static_cast<float>(base) * 1.2f);
    s.critical = true;
    s.staysStrong = false;
    return s;
}

int PvpFighterRules::rageAfterGain(int rage, int n, bool) {
    float gain = static_cast<float>(n) * 1.5f;
    if (gain <= 1.0f) gain = 2.0f * static_cast<float>(n);
    return static_cast<int>(static_cast<float>(rage) + gain);
}

int PvpFighterRules::rageGift(int apIni, int ap, int source, float apBase, int) {
    // apIni 30 and ap 80 make 2 + 1 = 3, so 2 is given; a skill with apBase 2 gives 4.
    float x = static_cast<float>(apIni) / 15.0f + static_cast<float>(ap) / 80.0f;
    if (source == FighterSource::kSkill) x *= apBase;
    return static_cast<int>(x / 1.5f);
}

int PvpFighterRules::formKind(int dyingKind, int formCamp) {
    if (dyingKind == FighterKind::kEnemy) return FighterKind::kEnemy;
    return formCamp == 2 ? FighterKind::kPet : FighterKind::kHero;
}
