// The battle engine without a battle screen: the shared rules (targeting,
// damage, buffs, projectiles, clouds, death and revival) on the campaign
// fighter over a fake campaign field, on the endless fighter over a fake
// endless field, on the test-only second fighter over its own fake field and
// on the PVP fighter over the PVP fake field; then each step where the
// battles differ takes the fighter's own rule (crit base, buff roll scale and
// kind 115, the strike on a structure, the boon, the summon policy).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"

#include "FakeCampaignField.h"
#include "FakeEndlessField.h"
#include "FakeFieldTest.h"
#include "PvpTestField.h"
#include "StageSession.h"
#include "TestField.h"
#include "TestSupport.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "endless/EndlessFighterRules.h"
#include "endless/FightPieces_WJ.h"
#include "fight/AtkCloud.h"
#include "fight/Buff.h"
#include "fight/FightBuffRules.h"
#include "fight/FightRandom.h"
#include "fight/FightSXGoods.h"
#include "fight/FighterCodes.h"
#include "fight/FighterRules.h"
#include "tool/Tool.h"

namespace fighttest {
namespace {

using engine::Vec2;
using testsupport::StageSession;
using testsupport::TestFighter;

// The fake field of each fighter type.
template <class F>
struct FakeOf;
// The general FakeOf is only declared, so a fighter type without a field of its own fails to
// compile here instead of running on the wrong one.
template <>
struct FakeOf<FightNPC> {
    using Field = testsupport::FakeCampaignField;
};
template <>
struct FakeOf<FightNPC_WJ> {
    using Field = testsupport::FakeEndlessField;
};
template <>
struct FakeOf<TestFighter> {
    using Field = testsupport::TestField;
};

template <>
struct FakeOf<FightNPC_PVP> {
    using Field = testsupport::PvpTestField;
};

// These three are constexpr so that a test can use them in if constexpr, where a branch names
// members that only one fake field or fighter has.
template <class F>
constexpr bool isCampaign() {
    return std::is_same<F, FightNPC>::value;
}
template <class F>
constexpr bool isEndless() {
    return std::is_same<F, FightNPC_WJ>::value;
}
template <class F>
constexpr bool isPvp() {
    return std::is_same<F, FightNPC_PVP>::value;
}

// The base class depends on F, so its members must be reached through this-> here and in each
// test, and the aliases below through TestFixture.
template <class F>
class FighterCoreTest : public testsupport::FakeFieldTest<typename FakeOf<F>::Field> {
protected:
    using Field = typename FakeOf<F>::Field;
    using Types = FighterTypes<F>;
    using Rules = typename Types::Rules;

    // An enemy-side banner in the field: it stands and takes hits (kind -1:
    // its type's, 5; kind 0 an enemy with the enemy's drop).
    F* banner(Vec2 at, int hp = 100000, int kind = -1) {
        F* b = this->field->make(this->record(950), kind, at);
        // Set by hand, as the target searches pass over a unit that is not in the fight.
        b->isInFight = true;
        // hp_max has to be set first: the current hit points are then filled from getMaxHP, which
        // is worked out from it.
        b->npcInfo.hp_max = hp;
        b->npcInfo.hp = b->getMaxHP();
        return b;
    }
};

// The kill score the endless top bar counted (0 on other fields).
template <class Field>
int diedScore(const Field&) {
    // Lets the shared kill test compile for fields that have no score. For the endless field the
    // plain overload below is preferred to this template.
    return 0;
}
inline int diedScore(const testsupport::FakeEndlessField& field) { return field.score(); }

// Puts a readable name into each test's name, where gtest would otherwise show the index of the
// type.
struct FighterName {
    template <class F>
    static std::string GetName(int) {
        return isCampaign<F>() ? "Campaign" : isEndless<F>() ? "Endless" : isPvp<F>() ? "Pvp" : "TestFighter";
    }
};

using Fighters = ::testing::Types<FightNPC, FightNPC_WJ, TestFighter, FightNPC_PVP>;
TYPED_TEST_SUITE(FighterCoreTest, Fighters, FighterName);

// ---- the shared rules

TYPED_TEST(FighterCoreTest, AMeleeUnitTargetsTheNearestAndTakesTheNearestFreePoint) {
    TypeParam* monkey = this->hero(1, 4);
    const Vec2 p = monkey->getPosition();
    // The farther banner is made first, so list order and distance disagree. That is what
    // separates the two searches: reach picks the nearest, contact the first in the list.
    TypeParam* far = this->banner(p + Vec2(40, 0));
    TypeParam* near = this->banner(p + Vec2(20, 0));
    EXPECT_EQ(monkey->getRaidTarget(), near);
    EXPECT_EQ(monkey->getActRaidTarget(), far) << "contact: the first in list that overlaps";
    // The first attacker's point is the nearest of those the defender offers.
    const int point = near->getDefPointIdx(monkey, -1);
    EXPECT_EQ(point, near->getShortestFX(monkey, {std::begin(TestFixture::Rules::kAttackPoints),
                                                  std::end(TestFixture::Rules::kAttackPoints)})
                         .front());
    // The test writes the held point and the target itself, to give the first attacker the state
    // of a unit in its place before a second one asks for a point on the same defender.
    monkey->defPointFx = point;
    monkey->targetNPC = near;
    TypeParam* second = this->hero(1, 3);
    second->targetNPC = near;
    EXPECT_NE(near->getDefPointIdx(second, point), point) << "a point held is not handed out again";
}

TYPED_TEST(FighterCoreTest, AHitTakesItsSpreadAKillOrderAllAndNothingAfterTheEnd) {
    TypeParam* target = this->banner(Vec2(600, 250), 100000, FighterKind::kEnemy);
    // Without defence the loss depends only on the attack and its spread.
    target->npcInfo.def = 0;
    const int hp = target->getHP();
    EXPECT_FALSE(target->reduceHp(1000, 0.0f, 1, false, -1, false, true, 0.0f, 0, nullptr));
    const int lost = hp - target->getHP();
    // The hit is rolled, so only its bounds can be checked: 855 and 945 are 900 less and plus 5
    // percent.
    EXPECT_GE(lost, 855);
    EXPECT_LE(lost, 945);
    target->buffState |= FightBuffRules::kInvulnerable;
    const int shielded = target->getHP();
    target->reduceHp(1000, 0.0f, 1, false, -1, false, true, 0.0f, 0, nullptr);
    EXPECT_EQ(target->getHP(), shielded) << "no direct hit on the invulnerable";
    // The tick passes false and 1 in the seventh and ninth places, where the direct hits pass true
    // and 0.
    target->reduceHp(100, 1.0f, 1, false, -1, false, false, 0.0f, 1, nullptr);
    EXPECT_LT(target->getHP(), shielded) << "a tick still hurts";
    // The shield must go before the next check, or it and not the end of the battle could be what
    // stops the hit.
    target->buffState = 0;
    this->field->gameState = BattleState::kOver;
    target->reduceHp(1000, 0.0f, 1, false, -1, false, true, 0.0f, 0, nullptr);
    EXPECT_EQ(target->dealState, FighterLife::kAlive) << "nothing deals damage after the end";
    this->field->gameState = BattleState::kFighting;
    // Has to come before the kill, because the death reads these values: the 40 returns below in
    // the campaign's money and in the endless score.
    target->initDropGoodsPro(40, 100);
    // A damage of -1 is the order to kill. It takes all hit points whatever their number, and the
    // call returns true because the unit died of it.
    EXPECT_TRUE(target->reduceHp(-1, 0.0f, 1, false, -1, false, true, 0.0f, 0, nullptr));
    EXPECT_EQ(target->getHP(), 0);
    EXPECT_EQ(target->dealState, FighterLife::kDying);
    if (isEndless<TypeParam>()) {
        EXPECT_EQ(diedScore(*this->field), EndlessFighterRules::killScore(false, false, 40, 100))
            << "the death's drop is the fighter's own: a kill score";
    } else if (isPvp<TypeParam>()) {
        // The recorded calls must be empty altogether, so anything else the death reported to the
        // field would fail here too.
        EXPECT_TRUE(this->field->calls.empty()) << "the PVP battle drops nothing";
    } else {
        EXPECT_TRUE(this->field->called(isCampaign<TypeParam>() ? "updateMoney 40" : "dropGoods 950"))
            << "the death's drop is the fighter's own";
    }
}

TYPED_TEST(FighterCoreTest, ABuffActsForItsTimeThenGivesBackWhatItTook) {
    // Hero 9's attack puts a buff; made to root.
    TypeParam* fox = this->hero(9, 1);
    // The attack is held by pointer, so the test alters a copy and points the fox at it; the
    // attack it had keeps its own effect.
    FIGHT_ATK_INFO rooting = *fox->npcInfo.atk;
    rooting.fz_eff = 102;
    fox->npcInfo.atk = &rooting;
    // Emptied after the attack is changed, so that no buff kept from the old one is used in place
    // of kind 102.
    fox->buffPool.clear();
    TypeParam* target = this->banner(Vec2(700, 300));
    const float sp = target->npcInfo.sp;
    target->setBuff(fox, false, FighterSource::kAttack);
    // An ASSERT, since front() is read further down and would be undefined on an empty list.
    ASSERT_EQ(target->buffList.size(), 1u);
    EXPECT_TRUE(target->buffState & FightBuffRules::kRooted);
    target->setBuff(fox, false, FighterSource::kAttack);
    EXPECT_EQ(target->buffList.size(), 1u) << "a second of its kind only refreshes";
    const int ms = target->buffList.front()->maxBuffTime;
    // Length follows the caster's level and strength, not the target's.
    EXPECT_EQ(ms, FightBuffRules::spec(102, fox->npcInfo.tx_lvl, fox->getTX()).duration);
    // Counts a frame as 16 ms and adds ten to spare: a buff of 2000 ms gets 125 + 10 frames.
    ASSERT_TRUE(this->waitFor([&] { return target->buffList.empty(); }, ms / 16 + 10, "the buff's end"));
    EXPECT_FALSE(target->buffState & FightBuffRules::kRooted);
    // The speed is compared with the value read before the first buff. The refresh in between must
    // not have taken it a second time.
    EXPECT_FLOAT_EQ(target->npcInfo.sp, sp);
    this->frames(20);  // its picture goes
}

TYPED_TEST(FighterCoreTest, AProjectileFliesAlongItsLaneAndHitsTheFirstInIt) {
    TypeParam* archer = this->hero(4, 3);
    archer->buffState |= FightBuffRules::kStunned;  // it shoots when told only
    // Both banners stand at the archer's own height, 60 apart, so the same flight would pass
    // through both if the hit did not end it.
    TypeParam* first = this->banner(archer->getPosition() + Vec2(300, 0));
    TypeParam* second = this->banner(archer->getPosition() + Vec2(360, 0));
    const int hp1 = first->getHP(), hp2 = second->getHP();
    archer->pushTSAtk();
    // The shot must be known to the field at once, within the call and before any frame has run.
    ASSERT_EQ(this->field->shots.size(), 1u);
    ASSERT_TRUE(this->waitFor([&] { return first->getHP() < hp1; }, 120, "the hit"));
    EXPECT_EQ(second->getHP(), hp2);
    // After its hit the shot still has to take itself off the field's list, which may need some
    // more frames.
    ASSERT_TRUE(this->waitFor([&] { return this->field->shots.empty(); }, 60, "the shot to go"));
}

TYPED_TEST(FighterCoreTest, AChargeUnitsCloudComesOutAndStrikes) {
    TypeParam* bell = this->hero(7, 4);
    // Starts the attack clock at the full charge interval, so the cloud is due at once and the
    // test need not sit through the charge.
    bell->atkTime = TestFixture::Rules::kChargeIntervalMs;
    TypeParam* target = this->banner(this->standPoint(5) + Vec2(200, 0));
    const int hp = target->getHP();
    ASSERT_TRUE(this->waitFor([&] { return bell->isCloudShow; }, 60, "the cloud to go out"));
    EXPECT_EQ(bell->atkCloud->ownerNPC.get(), bell);
    // The cloud hangs on the fight layer and not on its owner, so it has a place of its own in the
    // field.
    EXPECT_EQ(bell->atkCloud->getParent(), this->field->fightLayer);
    ASSERT_TRUE(this->waitFor([&] { return target->getHP() < hp; }, 600, "the cloud's strike"));
}

TYPED_TEST(FighterCoreTest, ARevivalOnceThenADeathThatLeavesTheField) {
    TypeParam* captain = this->hero(13, 4);
    this->kill(captain);
    // The first kill does not end in kDying: the hit points are already back to half, by whole
    // division, while the unit is still reviving.
    EXPECT_EQ(captain->dealState, FighterLife::kReviving);
    EXPECT_EQ(captain->getHP(), captain->getMaxHP() / 2);
    // The attack rate after the revival comes from the unit's strength: with 0.5 it would be 0.5 *
    // 0.2 + 0.03 = 0.13.
    EXPECT_FLOAT_EQ(captain->txAP, captain->getTX() * 0.2f + 0.03f);
    ASSERT_TRUE(this->waitFor([&] { return captain->dealState == FighterLife::kAlive; }, 120, "the revival"));
    // Holds a reference of its own. The field lets the unit go after the second death, and
    // getParent is still called on it at the end.
    engine::RefPtr<TypeParam> keep(captain);
    this->kill(captain);
    EXPECT_EQ(captain->dealState, FighterLife::kDying) << "the second death is for good";
    ASSERT_TRUE(this->waitFor([&] { return !this->field->listed(captain); }, 200, "the removal"));
    EXPECT_EQ(captain->getParent(), nullptr);
}

// The searches of a side (contact, reach, checkLive) answer through the
// field's index exactly what a walk of the list answers, whatever happens
// between them: moves onto a coarse grid (equal x, equal distances), a move
// onto another unit's x, jumps, deaths, units leaving and coming back at the
// end of their list, listed twice, the list in another order, units gone
// for good with a newcomer in their place. The walks are the rules
// themselves.
TYPED_TEST(FighterCoreTest, TheSearchesFindWhatAWalkOfTheListFinds) {
    using F = TypeParam;
    // The conditions each candidate has to meet in both walks. A unit in mid-jump, dying or not
    // yet in the fight is passed over.
    auto stands = [](F* u) { return u->isInFight && u->dealState == FighterLife::kAlive && !u->isJump; };
    // Contact: the first opponent of the list whose body touches, others
    // before captives.
    auto contactByWalk = [&](F* f) -> F* {
        if (!f->isInFight || !f->npcInfo.raid) return nullptr;
        // Two passes over the list: a captive is considered only when no other opponent touches,
        // even if it comes earlier in the list.
        for (bool captives : {false, true}) {
            for (const auto& u : f->getTargetArray(false)) {
                if ((u->npcType == FighterKind::kCaptive) == captives && stands(u.get()) && f->checkMAtk(u.get()))
                    return u.get();
            }
        }
        return nullptr;
    };
    // Reach: melee the nearest in reach (the first of equals), ranged the
    // first in reach.
    auto reachByWalk = [&](F* f) -> F* {
        F* best = nullptr;
        float bestDistance = 0.0f;
        for (const auto& u : f->getTargetArray(false)) {
            if (!stands(u.get()) || !f->checkInRaid(u.get())) continue;
            // A ranged unit stops at the first one in reach, so for it the order of the list
            // decides and not the distance.
            if (f->npcInfo.npc->rtype == 1) return u.get();
            const float d = Tool::getToPointDistance(f->getPosition(), u->getPosition());
            // The strict comparison keeps the earlier of two at equal distance, which the coarse
            // grid below makes common.
            if (!best || d < bestDistance) {
                best = u.get();
                bestDistance = d;
            }
        }
        return best;
    };
    auto& mine = this->field->mine;
    auto& enemies = this->field->enemies;
    // Returns a reference, so the changes made in the rounds act on the field's own list. The list
    // follows from the kind, which stays the same while a unit is off it.
    auto listOf = [&](F* f) -> typename TestFixture::Field::Units& {
        return FighterRules::onEnemySide(f->npcType) ? enemies : mine;
    };
    auto countIn = [](const typename TestFixture::Field::Units& list, F* f) {
        return std::count_if(list.begin(), list.end(), [f](const auto& u) { return u.get() == f; });
    };

    // A fixed seed repeats the same rounds on every run, so the round number in a failure message
    // leads back to the same state.
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper bits, because the low bits of such a generator repeat after very few
        // steps. The unsigned product is meant to wrap.
        return (seed >> 16) % n;
    };
    auto gridPoint = [&] {
        // 16 by 5 points for 25 units, x from 300 to 600 and y from 180 to 300, so shared columns
        // and equal distances turn up often.
        return Vec2(300.0f + 20.0f * static_cast<float>(next(16)), 180.0f + 30.0f * static_cast<float>(next(5)));
    };
    const int heroTypes[] = {3, 4, 6, 13};
    const int enemyTypes[] = {577, 573, 584};
    std::vector<F*> all;
    int rtypes[2] = {0, 0};
    for (int i = 0; i < 25; ++i) {
        // Even numbers are heroes and odd ones enemies, twelve of each; number 24 is the one
        // captive, for the second pass of the contact search.
        const bool heroSide = i % 2 == 0;
        F* f = i == 24 ? this->field->make(this->record(901), FighterKind::kCaptive, gridPoint())
               : heroSide ? this->field->make(this->record(heroTypes[i / 2 % 4]), FighterKind::kHero, gridPoint())
                          : this->field->make(this->record(enemyTypes[i / 2 % 3]), FighterKind::kEnemy, gridPoint());
        ASSERT_NE(f, nullptr) << i;
        f->isInFight = true;
        const int rtype = f->npcInfo.npc->rtype;
        if (rtype == 0 || rtype == 1) ++rtypes[rtype];
        all.push_back(f);
    }
    // Without both sorts one branch of the reach walk would never be compared, and the test would
    // still pass.
    ASSERT_GT(rtypes[0], 0) << "melee units among the cast";
    ASSERT_GT(rtypes[1], 0) << "ranged units among the cast";

    int contacts = 0, reaches = 0;
    for (int round = 0; round < 600; ++round) {
        F* f = all[next(static_cast<unsigned>(all.size()))];
        auto& list = listOf(f);
        // Cases 0 to 6 come up once in ten each; 7, 8 and 9 all fall to the default, a move to a
        // new grid point.
        switch (next(10)) {
        case 0: f->isJump = !f->isJump; break;
        // Written straight into the field, with no death played out, so a unit can go back and
        // forth between the two states.
        case 1: f->dealState = f->dealState == FighterLife::kAlive ? FighterLife::kDying : FighterLife::kAlive; break;
        case 2:  // leaves its list, or comes back at its end
            // Takes out both entries if the unit was listed twice. Coming back adds it at the end,
            // so its rank among equals changes.
            if (countIn(list, f) > 0) list.erase(std::remove(list.begin(), list.end(), engine::RefPtr<F>(f)), list.end());
            else list.emplace_back(f);
            break;
        case 3:  // listed twice
            // Only for a unit listed exactly once, so no unit is ever in its list more than twice.
            if (countIn(list, f) == 1) list.emplace_back(f);
            break;
        case 4:  // the list in another order
            if (list.size() > 1) std::swap(list.front(), list[next(static_cast<unsigned>(list.size()))]);
            break;
        case 5:  // onto another unit's x
            f->setPositionX(all[next(static_cast<unsigned>(all.size()))]->getPositionX());
            break;
        case 6:  // gone for good, a newcomer in its place (often at its address)
            if (countIn(list, f) == 1) {
                // Copied out before the unit goes: after the list has dropped it, f must not be
                // read any more.
                const FIGHT_NPC_INFO info = f->npcInfo;
                const int kind = f->npcType;
                // Kept as an index, since the erase and the insert below make iterators invalid.
                const auto place = std::find(list.begin(), list.end(), engine::RefPtr<F>(f)) - list.begin();
                f->removeNPCInfo(true, true);
                // Dropped from the cast before the list gives up its reference, so the checks that
                // follow never touch a unit that is gone.
                all.erase(std::find(all.begin(), all.end(), f));
                list.erase(list.begin() + place);
                F* newcomer = this->field->make(info, kind, gridPoint());
                ASSERT_NE(newcomer, nullptr);
                newcomer->isInFight = true;
                // make has put the newcomer at the end of the list. It is taken off there and set
                // in the old unit's place, so that it is listed once and in the same rank.
                list.pop_back();
                list.insert(list.begin() + place, engine::RefPtr<F>(newcomer));
                all.push_back(newcomer);
            }
            break;
        default: f->setPosition(gridPoint());
        }
        // All units are asked after every change, not just the changed one, because one move or
        // death alters what the others find.
        for (F* g : all) {
            F* contact = g->getActRaidTarget();
            ASSERT_EQ(contact, contactByWalk(g)) << "contact of " << g->describe() << ", round " << round;
            contacts += contact != nullptr;
            const int rtype = g->npcInfo.npc->rtype;
            // Other range types are left out of the reach comparison; contact and checkLive are
            // still compared for them.
            if (rtype == 0 || rtype == 1) {
                F* reached = g->getRaidTarget();
                ASSERT_EQ(reached, reachByWalk(g)) << "reach of " << g->describe() << ", round " << round;
                reaches += reached != nullptr;
            }
            // To be live means alive and on its side's list. Jumping or standing outside the fight
            // makes no difference here.
            ASSERT_EQ(F::checkLive(g), g->dealState == FighterLife::kAlive && countIn(listOf(g), g) > 0)
                << g->describe() << ", round " << round;
        }
    }
    // Two null answers also count as equal, so the comparison could pass with nothing ever found.
    // These minimums, out of 600 rounds with 25 units each, rule that out.
    EXPECT_GT(contacts, 1000) << "the rounds make contacts";
    EXPECT_GT(reaches, 1000) << "the rounds put units in reach";
    // Each unit listed once again for the field's tear-down.
    for (F* f : all) {
        auto& list = listOf(f);
        // Removes every entry before adding one, which serves units listed twice, once or not at
        // all.
        list.erase(std::remove(list.begin(), list.end(), engine::RefPtr<F>(f)), list.end());
        list.emplace_back(f);
        f->dealState = FighterLife::kAlive;
        f->isJump = false;
    }
}

// ---- the steps where the battles differ

TYPED_TEST(FighterCoreTest, TheCritBaseIsTheFightersOwn) {
    TypeParam* archer = this->hero(4, 3);
    const int atkN = archer->npcInfo.npc->atk_n;
    const float base = isCampaign<TypeParam>() || isPvp<TypeParam>() ? 0.10f : 0.08f;
    // The base is shared out over the attack's count, and a count of 0 leaves it whole, just as
    // FighterRules::critBase does.
    EXPECT_FLOAT_EQ(archer->bj, atkN > 0 ? base / static_cast<float>(atkN) : base);
}

TYPED_TEST(FighterCoreTest, TheBuffRollIsOnTheFightersScaleAndKind115ActsOnlyWhereItMay) {
    TypeParam* fox = this->hero(9, 1);
    TypeParam* target = this->banner(Vec2(700, 300));
    std::vector<int> asked;
    // The observer is told the range of each roll. It holds a reference to asked and is taken off
    // right after the call, so later rolls are not recorded.
    FightRandom::setObserver([&](int n, int) { asked.push_back(n); });
    target->setBuff(fox, true, FighterSource::kAttack);
    FightRandom::setObserver(nullptr);
    ASSERT_FALSE(asked.empty());
    // Only the first roll is looked at: the campaign rolls out of 1000, the other battles out of
    // 10000.
    EXPECT_EQ(asked.front(), isCampaign<TypeParam>() ? 1000 : 10000);
    using BuffT = typename TestFixture::Types::Buff;
    engine::RefPtr<BuffT> burn(BuffT::createBuff(fox, fox->npcInfo.atk->pid, 115, 0, true));
    ASSERT_NE(burn, nullptr);
    // The buff object is made in every battle, but outside the campaign it gets no time to act.
    EXPECT_EQ(burn->maxBuffTime, isCampaign<TypeParam>() ? 3600 : 0);
}

TYPED_TEST(FighterCoreTest, AStrikeInStateElevenGoesWhereTheFighterSays) {
    TypeParam* monkey = this->hero(1, 4);
    TypeParam* target = this->banner(monkey->getPosition() + Vec2(20, 0));
    monkey->targetNPC = target;
    // The state and the order number are set by hand. The 1 comes back in the campaign's "atkDoor
    // 1" call as the cave to strike.
    monkey->npcState = FighterState::kOnStructure;
    monkey->orderId = 1;
    // The gate needs its hit points before the strike. if constexpr keeps enDoor out of the other
    // fighters' versions of this test, where the branch is not compiled.
    if constexpr (isPvp<TypeParam>()) this->field->enDoor->showDoor(100000, 0);
    const int hp = target->getHP();
    // Calls the handler as the end of the attack movement would, so the strike falls at once and
    // no frames have to run.
    monkey->armatureCheck(monkey->npcArmature, engine::MovementEventType::COMPLETE, ARMATURE_GONGJI_B);
    if constexpr (isPvp<TypeParam>()) {
        // The banner is close by and is the unit's target, yet it must lose nothing: in this state
        // the strike goes to the structure alone.
        EXPECT_EQ(target->getHP(), hp);
        EXPECT_LT(this->field->enDoor->hp, 100000) << "the opposing gate";
    } else if (isCampaign<TypeParam>()) {
        EXPECT_TRUE(this->field->called("atkDoor 1 " + std::to_string(monkey->getAP()))) << "the ordered cave";
        EXPECT_EQ(target->getHP(), hp);
    } else {
        EXPECT_LT(target->getHP(), hp) << "no cave: the strike lands on its target";
    }
}

TYPED_TEST(FighterCoreTest, ABoonGivesWhatTheFightersBattleGives) {
    // Everything else stays in the else branch, so that the goods type is never named for the PVP
    // fighter.
    if constexpr (isPvp<TypeParam>()) {
        GTEST_SKIP() << "the PVP battle has no boons";
    } else {
        using GoodsT = typename TestFixture::Types::Goods;
        TypeParam* smith = this->hero(3, 4);
        GoodsT* boon = GoodsT::createGoods(4, 1);
        ASSERT_NE(boon, nullptr);
        boon->setPosition(smith->getPosition() + Vec2(30, 0));
        // 1 is a boon lying ready to be picked up and 2 one that has been taken, which the wait
        // below looks for.
        boon->goodsState = 1;
        this->field->fightLayer->addChild(boon);
        // The walk is set up by hand: the smith gets the boon as its goal and the state of going
        // to it, and the frames do the rest.
        smith->sxGoods = boon;
        smith->npcState = FighterState::kToGoods;
        ASSERT_TRUE(this->waitFor([&] { return boon->goodsState == 2; }, 120, "the boon to be taken"));
        // The unit must let go of the boon once it is taken, or it would keep pointing at
        // something used up.
        EXPECT_EQ(smith->sxGoods, nullptr);
        if (isCampaign<TypeParam>()) {
            EXPECT_TRUE(this->field->called("updateGold 5")) << "kind 4: premium currency";
            // The same kind 4 must not fill the rage here; in the other battles it does just that
            // and brings no gold.
            EXPECT_LT(smith->nq, ATK_NPC_NQ_MAX_NUM);
        } else {
            EXPECT_FALSE(this->field->called("updateGold 5"));
            EXPECT_EQ(smith->nq, ATK_NPC_NQ_MAX_NUM) << "any kind but 1 fills the rage";
        }
    }
}

TYPED_TEST(FighterCoreTest, ASummonTakesTheFightersPolicy) {
    TypeParam* thunder = this->hero(12, 4);
    this->field->preload(this->record(801));
    // The cap matters only to the battles with waves; the others are given it as well, and must
    // ignore it.
    this->field->maxProLvl = 30;
    // The last argument tells a skill's summon (false) from a shot's (true), the only difference
    // here besides the place.
    TypeParam* bySkill = thunder->makeSummon(801, this->standPoint(5), 1, 3, false);
    TypeParam* byShot = thunder->makeSummon(801, this->standPoint(2), 1, 3, true);
    ASSERT_NE(bySkill, nullptr);
    ASSERT_NE(byShot, nullptr);
    EXPECT_EQ(bySkill->npcInfo.hp_lvl, 3);
    FIGHT_NPC_INFO expected = this->record(801, 3);
    // The waves' battles cap a summon and run its life; the test fighter and
    // the PVP battle keep a skill's summon on the caster's side for good.
    constexpr bool waves = isCampaign<TypeParam>() || isEndless<TypeParam>();
    // The expected numbers come from the same unpacking as the game's, with the cap of 30 for the
    // waves and 0 for no cap.
    Game_Unpack::unpackFightNPCPro(expected, waves ? 30 : 0);
    EXPECT_EQ(bySkill->npcInfo.hp_max, expected.hp_max) << "under the level cap, or not";
    if (waves) {
        // In the waves the side comes from the record's camp, not from the caster, and the summon
        // starts out waiting instead of seeking.
        EXPECT_EQ(bySkill->npcType, bySkill->npcInfo.npc->camp);
        EXPECT_EQ(bySkill->npcState, FighterState::kWait);
        EXPECT_EQ(bySkill->petTime, 0) << "every summon's life runs";
    } else {
        EXPECT_EQ(bySkill->npcType, FighterKind::kHero);
        EXPECT_EQ(bySkill->npcState, FighterState::kSeek);
        // A petTime of -1 is a life that does not run; 0 is a clock that has just started.
        EXPECT_EQ(bySkill->petTime, -1) << "a skill's summon lives on";
    }
    // A shot's summon has a running life in every battle, also where a skill's lasts.
    EXPECT_EQ(byShot->petTime, 0);
    // The summon is not on the field's list straight away, so the test gives it up to 20 frames to
    // join.
    ASSERT_TRUE(this->waitFor([&] { return this->field->listed(bySkill); }, 20, "the summon to join"));
}

} // namespace
} // namespace fighttest
