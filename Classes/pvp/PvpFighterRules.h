#pragma once
// The PVP battle's rules for the steps where the battles' fighters differ
// (the table in fight/FighterTypes.h), over the campaign's. The shares of
// a PVP fighter sit in the core's rates: A the gate beast's, B the bond's,
// tx the passive's; the beast's crit and dodge shares are the core's
// beastBJ and beastDodge.
#include "fight/CampaignFighterRules.h"

struct PvpFighterRules : CampaignFighterRules {
    // Both teams stand in the field from the start.
    static bool inFieldAtCreation(int) { return true; }
    // 0.03 melee, 0.10 ranged, 0.06 support, for both teams.
    static float critBase(int kind, int rtype);
    // int(1.5 x (int(1 + the HP shares) x base)), the shares summed bond,
    // passive, beast: shares adding up to less than 1 leave 1.5 x base.
    static int maxHP(int base, const FighterRules::Rates& rates);
    // Every ranged unit x0.7, every support unit x0.8.
    static float roleFactor(int kind, bool bossOrElite, int rtype);
    // int(base x 1.2), always critical, on the first victim only.
    static FightDamageRules::StrongHit strongHit(int base, bool victimBossOrElite);
    // 25 %; 5 % with the counter-shock passive, for any kind.
    static float staggerThreshold(int, bool counterShock) { return counterShock ? 5.0f : 25.0f; }
    static constexpr bool kApproachDashesWhenFar = false;
    static constexpr int kAttackPoints[6] = {1, 0, 2, 4, 3, 5};
    static constexpr int kFrontAttackPoints[3] = {1, 0, 2};
    static constexpr int kChargeIntervalMs = 1500;
    static bool chargeClockFull(int) { return false; }
    static constexpr bool kPassiveShotClockOnSite = true;
    // + n x 1.5 (2n when that is 1.0 or less), truncated with the rage.
    static int rageAfterGain(int rage, int n, bool bossOrElite);
    // (ap_ini / 15 + AP / 80), x ap_base for the skill's, then / 1.5.
    static int rageGift(int apIni, int ap, int source, float apBase, int multiple);
    static constexpr int kBuffRollScale = 10000;
    static constexpr bool kHasBuff115 = false;
    // A summon fights for its caster's side at once, under no level cap;
    // only a shot's summon falls after 20 s.
    static int summonKind(int casterKind) {
        return casterKind != FighterKind::kEnemy ? FighterKind::kHero : FighterKind::kEnemy;
    }
    static int summonState(int) { return FighterState::kSeek; }
    static bool summonLifeClock(bool byShot) { return byShot; }
    static constexpr bool kSummonUnderLevelCap = false;
    // A new cast replaces the summons of its type on its side, never a
    // hero of that type.
    static bool summonReplaces(int unitKind, bool summoned) {
        return summoned && (unitKind == FighterKind::kEnemy || unitKind == FighterKind::kHero);
    }
    // A shot's kill of a summonable creature summons nothing.
    static constexpr bool kCreatureKillEndsShotHit = true;
    // The form comes as a new unit at site 0 and joins next frame, on the
    // dying fighter's side: kind 0 stays the opponent's; on the player's
    // side a form of camp 2 is kind 2, any other kind 1.
    static constexpr bool kFormTakesPlace = false;
    static int formKind(int dyingKind, int formCamp);
};
