#pragma once
// The campaign's rules for the steps where the battles' fighters differ:
// compile-time values and small static functions that FighterCore reads
// through FighterTypes<Self>::Rules. Another battle's rules may derive from
// this struct and hide only the members that differ (all are static, so
// the hiding one is the one the core calls). The table in FighterCore.h
// lists every member with the steps that read it.
#include "fight/FightDamageRules.h"
#include "fight/FighterCodes.h"
#include "fight/FighterRules.h"

struct CampaignFighterRules {
    // ---- creation
    // Kinds 0, 3 and 7 wait outside the field until the screen lets them in.
    static bool inFieldAtCreation(int kind) { return FighterRules::inFieldAtCreation(kind); }
    // The critical base before the passive and the combo: 0.03 melee; 0.05
    // ranged and 0.08 support for kind 0, 0.10 and 0.06 for any other kind.
    static float critBase(int kind, int rtype);
    static int maxHP(int base, const FighterRules::Rates& rates) { return FighterRules::maxHP(base, rates); }

    // ---- a melee strike
    // The strike's factor by role: ranged and support bosses and elites of
    // kind 0 hit harder, ranged and support heroes softer.
    static float roleFactor(int kind, bool bossOrElite, int rtype);
    // The strong hit of the passive (1, 3) on one victim: the campaign's
    // kills outright but a boss or an elite, which takes the plain strike
    // (and so does every victim after it).
    static FightDamageRules::StrongHit strongHit(int base, bool victimBossOrElite);
    // The HP share (in %) from which a hit always staggers.
    static float staggerThreshold(int kind, bool counterShock);
    // A far approach to an attack point dashes (kinds 1 and 4 choose it).
    static constexpr bool kApproachDashesWhenFar = true;
    // The attack points a defender offers, in the order tried, and those it
    // offers while it hits a structure from its own point.
    static constexpr int kAttackPoints[6] = {0, 1, 2, 3, 4, 5};
    static constexpr int kFrontAttackPoints[3] = {0, 1, 2};

    // ---- clocks
    // A charge unit whose cloud is not out attacks at this interval; an
    // enemy's clock then stands full, so it charges the moment it may.
    static constexpr int kChargeIntervalMs = 5000;
    static bool chargeClockFull(int kind) { return kind == FighterKind::kEnemy; }
    // The passive shot's clock counts only while the unit stands on a site
    // (false: it counts always and fires only on a site).
    static constexpr bool kPassiveShotClockOnSite = false;

    // ---- rage
    // The rage after a gain of n (capped by the caller): bosses and elites
    // gain double.
    static int rageAfterGain(int rage, int n, bool bossOrElite) { return rage + (bossOrElite ? 2 * n : n); }
    // The rage a rage gift gives (source 2: the special skill's).
    static int rageGift(int apIni, int ap, int source, float apBase, int multiple);

    // ---- buffs
    // The buff chance is rolled on this scale (random(scale) + 1).
    static constexpr int kBuffRollScale = 1000;
    // Buff kind 115 (the grey burn) acts; without it the kind does nothing.
    static constexpr bool kHasBuff115 = true;

    // ---- summons (skill summons and the summons of a projectile's kill)
    // The kind a summon of a caster of that kind gets (-1: its type's camp).
    static int summonKind(int casterKind) { return casterKind == FighterKind::kEnemy ? FighterKind::kEnemy : -1; }
    // Its first state: an enemy's seeks, the player's waits.
    static int summonState(int casterKind) {
        return casterKind == FighterKind::kEnemy ? FighterState::kSeek : FighterState::kWait;
    }
    // Whether its life clock runs (it falls after 20 s): for every summon,
    // a skill's or a shot's.
    static bool summonLifeClock(bool /*byShot*/) { return true; }
    // Its stats are computed under the battle's level cap.
    static constexpr bool kSummonUnderLevelCap = true;
    // A new cast lets the living units of its type fall that are of these
    // kinds (summoned: the unit came as a summon).
    static bool summonReplaces(int unitKind, bool /*summoned*/) {
        return unitKind == FighterKind::kPet || unitKind == FighterKind::kEnemyUnit;
    }
    // A shot of the kill-summon passive (8, 401) that kills a summonable
    // creature ends its hit there: no summon and no buff roll.
    static constexpr bool kCreatureKillEndsShotHit = false;

    // ---- death
    // The form a unit turns into takes its place at once (its kind, sites
    // and place in its side's list); otherwise it comes as a new unit of its
    // type's camp at site 0 and joins its side on the next frame.
    static constexpr bool kFormTakesPlace = true;
    // The kind of the form (-1: its type's camp).
    static int formKind(int dyingKind, int /*formCamp*/) { return dyingKind; }
};
