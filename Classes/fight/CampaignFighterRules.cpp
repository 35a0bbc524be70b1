/*
 * Supplies the campaign's figures for critical chance, strike strength, strong hits, stagger and
 * rage. The functions depend on their arguments alone, so they can be called in any order.
 */
#include "fight/CampaignFighterRules.h"

#include "fight/FightDamageRules.h"

float CampaignFighterRules::critBase(int kind, int rtype) {
    const bool enemy = kind == FighterKind::kEnemy;
    switch (rtype) {
    case 0: return 0.03f;
    case 1: return enemy ? 0.05f : 0.10f;
    case 2: return enemy ? 0.08f : 0.06f;
    default: return 0.0f;
    }
}

// Ordinary enemies, kinds other than enemy and hero, and rtype 0 all keep the neutral 1.0.
float CampaignFighterRules::roleFactor(int kind, bool bossOrElite, int rtype) {
    if (kind == FighterKind::kEnemy && bossOrElite) {
        if (rtype == 1) return 1.2f;
        if (rtype == 2) return 1.3f;
    } else if (kind == FighterKind::kHero) {
        if (rtype == 1) return 0.7f;
        if (rtype == 2) return 0.8f;
    }
    return 1.0f;
}

FightDamageRules::StrongHit CampaignFighterRules::strongHit(int base, bool victimBossOrElite) {
    FightDamageRules::StrongHit s;
    s.damage = victimBossOrElite ? base : -1;
    s.staysStrong = !victimBossOrElite;
    return s;
}

// Given 0, FightDamageRules::staggers passes every hit of zero damage or more, so a non-hero with
// counterShock staggers without depending on the roll.
float CampaignFighterRules::staggerThreshold(int kind, bool counterShock) {
    if (!counterShock) return 25.0f;
    return kind == FighterKind::kHero ? 5.0f : 0.0f;
}

int CampaignFighterRules::rageGift(int apIni, int ap, int source, float apBase, int multiple) {
    return FightDamageRules::rageAmount(apIni, ap, source, apBase, multiple);
}
