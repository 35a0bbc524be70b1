// The PVP fighter on the PVP fake field: creation and its stats with the
// beast, bond and passive shares, rage, its decisions by kind and state,
// the gates it strikes, its shots and cloud, its walk-in, its replacement
// and the skill pause a stun cannot hold.
#include <sstream>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"

#include "PvpFixture.h"

#include "data/GameGlobal.h"
#include "fight/FightBuffRules.h"
#include "pvp/FightPieces_PVP.h"
#include "pvp/PvpFighterRules.h"

namespace pvptest {
namespace {

using engine::Vec2;

// ---- creation and stats

TEST_F(PvpFightTest, BothTeamsStandInTheFieldFacingEachOther) {
    // Both calls pass type 1, so the site number alone decides the team: 4 lies in the player's
    // range 0-8, 104 in the opponent's 100-108.
    FightNPC_PVP* monkey = onSite(1, 4);
    FightNPC_PVP* rival = onSite(1, 104);
    ASSERT_NE(monkey, nullptr);
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(monkey->npcType, FighterKind::kHero) << "kind -1 takes the hero's camp";
    EXPECT_EQ(rival->npcType, FighterKind::kEnemy);
    EXPECT_EQ(monkey->isRight, 1);
    EXPECT_EQ(rival->isRight, 0);
    EXPECT_TRUE(monkey->isInFight);
    EXPECT_TRUE(rival->isInFight);
    EXPECT_EQ(monkey->homeSiteId, 4);
    EXPECT_EQ(rival->siteId, 104);
    EXPECT_EQ(monkey->atkTime, monkey->getGS()) << "the first attack is due at once";
    // The record's hp_max is a base value, and a PVP fighter holds 1.5 times it. Expectations
    // about hit points must therefore go through getMaxHP(), not the record.
    EXPECT_EQ(monkey->getMaxHP(), static_cast<int>(1.5f * static_cast<float>(monkey->npcInfo.hp_max)));
    EXPECT_EQ(monkey->getHP(), monkey->getMaxHP());
}

TEST_F(PvpFightTest, TheSharesOfBeastBondAndPassiveMakeTheStats) {
    FightNPC_PVP* monkey = onSite(1, 4);
    monkey->npcInfo.hp_max = 1000;
    monkey->npcInfo.ap = 1000;
    // One plus the sum of the three hit point shares is cut to a whole number before it multiplies
    // the base. A share of 0.10 gives int(1.1) = 1, so 1.5 x 1000 stays 1500; shares of 0.10 + 0.6
    // + 0.5 give int(2.2) = 2 and thus 3000.
    monkey->hpRateA = 0.10f;  // a "+10 %" beast
    EXPECT_EQ(monkey->getMaxHP(), 1500) << "the fraction is lost to truncation";
    monkey->hpRateB = 0.6f;
    monkey->txHP = 0.5f;
    EXPECT_EQ(monkey->getMaxHP(), 3000) << "1.2 of shares: int(1.5 x 2 x 1000)";
    // The passive 206: all defence ignored (at most 1.0), attack x 0.55.
    FIGHT_TX_INFO pierce;
    pierce.c_time = 0;
    pierce.eff = 206;
    monkey->npcInfo.tx_info = &pierce;
    // 1.4 is chosen above the cap: initPro() turns the passive into ignoreDef and stops at 1.0.
    // The passive has to be in the record before initPro() runs, since the stats read below come
    // from that call.
    monkey->npcInfo.tx = 1.4f;
    monkey->initPro();
    EXPECT_FLOAT_EQ(monkey->ignoreDef, 1.0f);
    EXPECT_EQ(monkey->getAP(), 550);
    // Attack shares add up and keep their fraction, unlike those of hit points: 0.55 + 0.25 = 0.80
    // gives 800. Multiplying the two, 0.55 x 1.25, would give 687.
    monkey->apRateA = 0.25f;  // a beast of attack
    EXPECT_EQ(monkey->getAP(), 800);
}

TEST_F(PvpFightTest, AHostileRecordWithoutMaximumShowsAnEmptyBar) {
    FightNPC_PVP* rival = onSite(1, 104);
    // The maximum is zeroed after creation, so the bars are asked for a share of nothing. Both the
    // bar and its trailing copy must come out with width 0, not with an undefined one.
    rival->npcInfo.hp_max = 0;
    rival->updateHPSprite(rival->getHP());
    rival->updateHPMake();
    EXPECT_FLOAT_EQ(rival->hpSprite->getTextureRect().size.width, 0.0f);
    EXPECT_FLOAT_EQ(rival->hpMakeSprite->getTextureRect().size.width, 0.0f);
    frames(5);  // its frames go on
}

// The gain is multiplied by 1.5, cut to a whole number, and the total stops at 100. So 4 adds 6, 1
// adds int(1.5) = 1, and 90 + 18 = 108 ends at 100.
TEST_F(PvpFightTest, RageGainsByHalfAgainAndFillsOnce) {
    struct Case {
        int from, gain, expected;
    } cases[] = {{0, 4, 6}, {0, 1, 1}, {0, 12, 18}, {0, 0, 0}, {95, 4, 100}, {90, 12, 100}};
    for (const Case& c : cases) {
        // A new hero per case keeps isNQFull and the rage effect of a full one from carrying over
        // into the next case.
        FightNPC_PVP* hero = onSite(1, 4);
        hero->nq = c.from;
        hero->addNQ(c.gain);
        EXPECT_EQ(hero->nq, c.expected) << c.from << " + " << c.gain;
        if (c.expected == ATK_NPC_NQ_MAX_NUM) {
            EXPECT_TRUE(hero->isNQFull) << "a full hero shows its rage";
            EXPECT_TRUE(hero->nqArmature->isVisible());
        }
        // The hero is taken down before the list lets go of it; both steps are needed to leave
        // site 4 empty for the next case.
        hero->removeNPCInfo(true, true);
        field->mine.clear();
    }
}

// ---- decisions

TEST_F(PvpFightTest, AnOpponentWalksLeftToThePlayersGateAndBreaksIt) {
    // The gate gets just 300 hit points, so a level 10 fighter can bring it down within the frame
    // limits below. The waits follow the order of the fight: reach the gate, hurt it, end the
    // battle.
    field->myDoor->showDoor(300, 0);
    FightNPC_PVP* rival = onSite(1, 101, 10);
    const float x = rival->getPositionX();
    frames(30);
    EXPECT_LT(rival->getPositionX(), x) << "it walks left";
    EXPECT_EQ(rival->siteId, -1) << "it left its site";
    ASSERT_TRUE(waitFor([&] { return rival->npcState == FighterState::kOnStructure; }, 1200, "the gate"));
    ASSERT_TRUE(waitFor([&] { return field->myDoor->hp < 300; }, 300, "a hit on the gate"));
    // The fake field records the engine's calls as text, so the end of the battle is read from
    // that record; 0 is the player's defeat, and the mirrored test below expects 1.
    ASSERT_TRUE(waitFor([&] { return field->called("fightOver 0"); }, 1200, "the gate's fall"));
    EXPECT_FALSE(field->myDoor->standing);
    EXPECT_EQ(field->myDoor->stage, 4);
    EXPECT_EQ(field->gameState, BattleState::kOver);
}

TEST_F(PvpFightTest, AHeroWalksRightToTheOpponentsGate) {
    field->enDoor->showDoor(200, 0);
    FightNPC_PVP* monkey = onSite(1, 1, 10);
    const float x = monkey->getPositionX();
    frames(30);
    EXPECT_GT(monkey->getPositionX(), x);
    ASSERT_TRUE(waitFor([&] { return field->called("fightOver 1"); }, 1800, "the opponent's gate to fall"));
    EXPECT_EQ(monkey->isRight, 1) << "it faces the gate it strikes";
}

// Both cases run the same steps with the sides swapped: the archer finds a target in reach, the
// target is moved far off, and the state it falls back to is compared.
TEST_F(PvpFightTest, ARangedUnitWithNothingInReachWaitsOnlyOnTheOpponentsSide) {
    struct Case {
        int site, kind;
        Vec2 away;
    } cases[] = {{104, FighterKind::kEnemy, Vec2(-400, 0)}, {4, FighterKind::kHero, Vec2(400, 0)}};
    for (const Case& c : cases) {
        FightNPC_PVP* archer = onSite(4, c.site);
        // Rooted, the archer cannot close the distance, so the target's position alone decides
        // whether it is in reach. The mark is stunned for the same reason.
        archer->buffState |= FightBuffRules::kRooted;  // it stays where it is
        FightNPC_PVP* mark = at(950, c.kind == 0 ? 1 : 0, archer->getPosition() + c.away * 0.5f);
        mark->buffState |= FightBuffRules::kStunned;
        ASSERT_TRUE(waitFor([&] { return archer->npcState == FighterState::kEngage; }, 60, "a target"));
        // The mark goes from 200 to 1600 units away, on the same side as before, which puts it
        // beyond the archer's reach while it is still its target.
        mark->setPosition(archer->getPosition() + c.away * 4.0f);
        // An attack is due once atkTime has grown to getGS(), as at creation. Zero puts the next
        // one a full interval away, so the archer has to react to the lost target first.
        archer->atkTime = 0;
        frames(2);
        if (c.kind == FighterKind::kEnemy) {
            EXPECT_EQ(archer->npcState, FighterState::kWait);
            // At 60 frames a second 500 ms are 30 frames. After 2 + 20 the archer must still wait,
            // and the 20 frames allowed below carry it past the end.
            frames(20);
            EXPECT_EQ(archer->npcState, FighterState::kWait) << "it idles 500 ms";
            ASSERT_TRUE(waitFor([&] { return archer->npcState == FighterState::kSeek; }, 20, "the seek again"));
        } else {
            EXPECT_EQ(archer->npcState, FighterState::kSeek) << "straight back to seeking";
        }
        field->tearDownUnits();
    }
}

TEST_F(PvpFightTest, TwoMeleeUnitsThatMeetLockAndStrikeAtOnce) {
    // The two start 300 units apart at the same height with nothing else on the field, so each can
    // find no other target, and both must lose hit points before the locks are checked.
    FightNPC_PVP* monkey = at(1, 1, standPoint(4));
    FightNPC_PVP* rival = at(1, 0, standPoint(4) + Vec2(300, 0));
    ASSERT_TRUE(waitFor([&] { return rival->getHP() < rival->getMaxHP() && monkey->getHP() < monkey->getMaxHP(); },
                        300, "a strike of each"));
    EXPECT_EQ(monkey->targetNPC.get(), rival);
    EXPECT_EQ(rival->targetNPC.get(), monkey);
    EXPECT_TRUE(monkey->isAtkPoint && rival->isAtkPoint) << "both locked where they met";
}

TEST_F(PvpFightTest, AttackPointsAreOfferedInTheOrderOneZeroTwo) {
    FightNPC_PVP* rival = at(1, 0, Vec2(600, 300));
    rival->buffState |= FightBuffRules::kStunned;
    // From straight left, points 0, 1 and 2 are about as near: 1 comes first on a tie.
    FightNPC_PVP* first = at(1, 1, Vec2(300, 300));
    first->buffState |= FightBuffRules::kStunned;
    // The list gives the order in which the points are considered; the result is sorted by
    // distance from the attacker, and points equally near keep their place in the list.
    const std::vector<int> order = rival->getShortestFX(first, {1, 0, 2, 4, 3, 5});
    EXPECT_EQ(order.front(), rival->getDefPointIdx(first, -1));
    EXPECT_LT(order.front(), 3) << "a point on the attacker's side";
    // The first attacker is made to hold its point by hand: a point counts as taken through the
    // attacker's target and its defPointFx together.
    first->targetNPC = rival;
    first->defPointFx = order.front();
    // It stands exactly where the first one does, so its own order of points is the same and the
    // next free one must be order[1].
    FightNPC_PVP* second = at(1, 1, Vec2(300, 300));
    second->buffState |= FightBuffRules::kStunned;
    second->targetNPC = rival;
    const int next = rival->getDefPointIdx(second, order.front());
    EXPECT_NE(next, order.front()) << "a held point is not offered again";
    EXPECT_EQ(next, order[1]);
}

TEST_F(PvpFightTest, AFreeSiteNearAHomeThatIsTaken) {
    FightNPC_PVP* walker = onSite(1, 0);
    for (int site : {3, 1}) onSite(1, site);
    // Clearing siteId takes the walker off site 0. Sites 1 and 3 remain held, and although others
    // are free too, 7 is expected, which fixes the order in which neighbours are tried.
    walker->siteId = -1;
    walker->homeSiteId = 4;
    EXPECT_EQ(walker->getRandomCanInSite(4), 7) << "s-1 and s-3 taken, s+3 free";
    for (int site : {2, 4, 5, 6, 7, 8}) onSite(1, site);
    // With the walker back on 0 and the others on 1 to 8, all nine sites are held and the answer
    // falls to 0.
    walker->siteId = 0;
    EXPECT_EQ(walker->getRandomCanInSite(4), 0) << "every site taken";
}

// ---- effects

TEST_F(PvpFightTest, ShotsHitOnceSplashOrPierce) {
    // A splash (penet 1) catches what its box around the impact holds; a
    // piercing shot flies on while its impact movement plays.
    struct Case {
        int penet;
        float splashWidth, spacing;
        int hits;
    } cases[] = {{0, 0.0f, 30.0f, 1}, {1, 600.0f, 120.0f, 3}, {1, 10.0f, 120.0f, 1}, {2, 0.0f, 30.0f, 3}};
    for (const Case& c : cases) {
        FightNPC_PVP* archer = onSite(4, 3);
        archer->buffState |= FightBuffRules::kStunned;
        // The shot's values are changed in a copy, so the record shared through the atk pointer
        // stays as loaded. The copy lives for one pass of the loop, hence tearDownUnits() at its
        // end, while the archer still points to it.
        FIGHT_ATK_INFO shot = *archer->npcInfo.atk;
        shot.penet = c.penet;
        shot.p_c_t = 3;
        shot.p_width = c.splashWidth;
        shot.p_height = 300.0f;
        shot.posy = 0.0f;
        archer->npcInfo.atk = &shot;
        // Emptied after the record is swapped, so no shot kept from the earlier values is reused.
        archer->longRangePool.clear();
        std::vector<FightNPC_PVP*> marks;
        for (int i = 0; i < 3; ++i) {
            FightNPC_PVP* m = at(950, 0, archer->getPosition() + Vec2(250.0f + c.spacing * i, 0.0f));
            m->buffState |= FightBuffRules::kStunned;
            // Far more hit points than a shot can take: no mark dies and leaves the field, and a
            // hit shows as any loss from the maximum. The current value is set after hp_max
            // because getMaxHP() is worked out from it.
            m->npcInfo.hp_max = 100000;
            m->npcInfo.hp = m->getMaxHP();
            marks.push_back(m);
        }
        archer->pushTSAtk();
        ASSERT_TRUE(waitFor([&] { return field->shots.empty(); }, 240, "the shot's end"));
        int hit = 0;
        for (FightNPC_PVP* m : marks) hit += m->getHP() < m->getMaxHP() ? 1 : 0;
        EXPECT_EQ(hit, c.hits) << "penet " << c.penet << " splash " << c.splashWidth;
        if (c.penet == 0) {
            EXPECT_LT(marks[0]->getHP(), marks[0]->getMaxHP()) << "the first in the list";
        }
        field->tearDownUnits();
    }
}

// The fire child's passive (8, 401): a shot that kills leaves a fire crow
// for the shooter's side where the victim stood, but the kill of one of the
// summonable creatures ends the hit: no crow. The kill's rage comes either way.
TEST_F(PvpFightTest, AShotsKillSummonsACrowUnlessItKilledASummonableCreature) {
    struct Case {
        const char* what;
        int victim;
        size_t crows;
    } cases[] = {{"a fire crow", 802, 0}, {"a banner", 950, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The crow's own record is preloaded in both cases, so that a missing crow in the first is
        // due to the rule and not to absent resources.
        field->preload(record(802));
        FightNPC_PVP* child = onSite(22, 3);
        ASSERT_NE(child, nullptr);
        // The outcome rests on the loaded data giving this child that passive; if the record
        // changes, the test stops here and not at a puzzling crow count.
        ASSERT_EQ(child->npcInfo.tx_info->c_time, 8);
        ASSERT_EQ(child->npcInfo.tx_info->eff, 401);
        child->buffState |= FightBuffRules::kStunned;
        FightNPC_PVP* victim = at(c.victim, 0, child->getPosition() + Vec2(300, 0));
        ASSERT_NE(victim, nullptr);
        victim->buffState |= FightBuffRules::kStunned;
        // One hit point makes the first hit the kill, whatever damage the shot rolls.
        victim->npcInfo.hp = 1;
        child->pushTSAtk();
        ASSERT_TRUE(waitFor([&] { return victim->dealState != 0; }, 120, "the kill"));
        EXPECT_EQ(child->nq, PvpFighterRules::rageAfterGain(0, ATK_DEAL_NPC_ADD_NQ_NUM, false));
        frames(10);  // a crow pops in, then joins
        size_t crows = 0;
        // The victim of the first case is a crow as well, but stands among the opponents. Counting
        // in the player's list alone keeps it out of the number.
        for (const auto& f : field->mine) {
            if (f->npcInfo.id != 802) continue;
            ++crows;
            EXPECT_TRUE(f->isSummon);
            EXPECT_EQ(f->npcType, FighterKind::kHero) << "on the shooter's side";
        }
        EXPECT_EQ(crows, c.crows);
        field->tearDownUnits();
    }
}

TEST_F(PvpFightTest, ACloudWithNobodyUnderItWaitsThenHops) {
    FightNPC_PVP* bell = onSite(7, 4);
    FightNPC_PVP* far = at(950, 0, standPoint(4) + Vec2(500, 0));
    far->buffState |= FightBuffRules::kStunned;
    bell->pushTSAtk();
    ASSERT_TRUE(bell->isCloudShow);
    AtkCloud_PVP* cloud = bell->atkCloud.get();
    // The cloud's attack is made due at once, so what follows depends on its having nobody beneath
    // it and not on the interval.
    cloud->atkTime = bell->getGS();
    ASSERT_TRUE(waitFor([&] { return FightNPC_PVP::checkIsArmature(cloud, "daiji"); }, 120, "the cloud's appearance"));
    // 45 frames are 750 ms, just short of the 800 ms wait; the hop must then come within the next
    // 30.
    frames(45);
    EXPECT_EQ(cloud->atkState, 2) << "it waits 800 ms";
    ASSERT_TRUE(waitFor([&] { return cloud->atkTarget.get() == far; }, 30, "the hop to an opponent"));
}

TEST_F(PvpFightTest, AReplacementStaysOnTheSideOfTheFighterItReplaces) {
    FightNPC_PVP* lancer = onSite(19, 104);
    const Vec2 p = lancer->getPosition();
    kill(lancer);
    EXPECT_EQ(lancer->dealState, FighterLife::kTransforming);
    // The old pointer is compared here but not read, since the lancer may be gone by the time its
    // replacement stands in the list.
    ASSERT_TRUE(waitFor([&] { return field->enemies.size() == 1 && field->enemies.front().get() != lancer; }, 300,
                        "the replacement to join"));
    FightNPC_PVP* form = field->enemies.front().get();
    EXPECT_EQ(form->npcInfo.id, 119);
    EXPECT_EQ(form->npcType, FighterKind::kEnemy) << "the hero camp's form stays with the opponent";
    EXPECT_EQ(form->isRight, 0);
    EXPECT_EQ(form->getPosition(), p);
    EXPECT_TRUE(field->mine.empty());
}

TEST_F(PvpFightTest, AStunOnACasterIsRefusedAndThePauseEnds) {
    FightNPC_PVP* thunder = onSite(12, 4);
    FightNPC_PVP* fox = onSite(9, 1);
    FIGHT_ATK_INFO stunning = *fox->npcInfo.atk;
    // The fox's attack is given a stun in a copy of its record, and its pool of effects is emptied
    // so that the next one is made from the new value.
    stunning.fz_eff = 103;
    fox->npcInfo.atk = &stunning;
    fox->buffPool.clear();
    field->touchJN(thunder);
    // The same call is made twice, during the skill pause and after it. The second one landing
    // proves that the first was refused because of the pause and not for want of a working stun.
    thunder->setBuff(fox, false, FighterSource::kAttack);
    EXPECT_FALSE(thunder->buffState & FightBuffRules::kStunned);
    ASSERT_TRUE(waitFor([&] { return field->casting.empty(); }, 600, "the end of the skill pause"));
    thunder->setBuff(fox, false, FighterSource::kAttack);
    EXPECT_TRUE(thunder->buffState & FightBuffRules::kStunned) << "out of the pause a stun lands";
}

// ---- the walk-in

TEST_F(PvpFightTest, TheWalkInBringsAHeroToItsSite) {
    field->preload(record(1));
    // The hero is created directly, not through the field's helpers, because it has to start 568
    // units left of its site instead of on it. The test therefore attaches it to the layer itself
    // and removes it at the end.
    FightNPC_PVP* hero = FightNPC_PVP::createFightNPC(record(1), 4, standPoint(4) - Vec2(568, 0), -1);
    ASSERT_NE(hero, nullptr);
    field->fightLayer->addChild(hero);
    hero->npcState = FighterState::kGoHome;
    hero->orderId = 4;
    hero->isAtkBreak = true;
    // The test calls doEditSite() itself once per frame, with a limit of 600 frames or ten
    // seconds. Arrival shows as the change to kSeek, and the position must then equal the stand
    // point exactly.
    for (int i = 0; i < 600 && hero->npcState != FighterState::kSeek; ++i) {
        hero->doEditSite(1.0f / 60.0f);
        frames(1);
    }
    EXPECT_EQ(hero->npcState, FighterState::kSeek);
    EXPECT_EQ(hero->siteId, 4);
    EXPECT_EQ(hero->getPosition(), standPoint(4));
    hero->removeNPCInfo(true, true);
}

} // namespace
} // namespace pvptest
