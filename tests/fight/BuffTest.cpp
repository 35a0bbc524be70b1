// Buffs on the real screen: every kind at two tiers puts on what the rules
// say (state, stats, tick, tint), ticks on time, ends after its duration and
// gives back exactly what it took; a second buff of a kind only refreshes;
// damage over time hurts the invulnerable; a freeze holds the body (not the
// node), breaks on the next direct hit and outlasts a skill pause.
#include "FightFixture.h"

#include <deque>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/SpriteBatchNode.h"

#include "fight/Buff.h"
#include "fight/FightBuffRules.h"
#include "tool/ColorTintMap.h"
#include "tool/MakeFightNumber.h"
#include "log/PlatformLog.h"

namespace fighttest {
namespace {

using engine::Vec2;
namespace B = FightBuffRules;

// Puts buffs on a unit through setBuff in a running fight and compares the unit's fields with what
// FightBuffRules computes. A test makes a caster whose normal attack record carries the wanted
// kind, and a target with fixed stats that does not act. It notes the target's stats before the
// buff goes on, since the buff changes them in place and they must come back later. Time passes
// only through the fixture's frame stepping, counted as 16 ms a frame, so durations and tick gaps
// can be checked in frames.
class BuffTest : public FightTest {
protected:
    // Hero 9, whose normal attack puts a buff, made to put `kind` at `level`.
    FightNPC* caster(int kind, int level = 1, int site = 1) {
        FightNPC* fox = make(record(9, false, false, level), 1, standPoint(site), site);
        // The attack record is copied before its effect is changed, so the record the unit came
        // with stays as it was for other units. The unit then points at the copy held by the
        // fixture.
        atks_.push_back(*fox->npcInfo.atk);
        atks_.back().fz_eff = kind;
        fox->npcInfo.atk = &atks_.back();
        fox->buffPool.clear();  // its ready buffs are of its own kind
        return fox;
    }
    // A banner to put buffs on: it stands and does nothing.
    FightNPC* target(Vec2 at = Vec2(700, 300)) {
        FightNPC* t = make(950, -1, at);
        t->npcInfo.hp_max = 100000;
        // Read after hp_max is set, so the target starts at full health under its new maximum.
        t->npcInfo.hp = t->getMaxHP();
        t->npcInfo.ap = 80;
        t->npcInfo.def = 40;
        t->npcInfo.sp = 60.0f;
        return t;
    }
    // Finds only a buff that is still running. One that has ended but has not yet been taken off
    // the list gives null, the same as no buff at all.
    static Buff* buffOf(FightNPC* t, int kind) {
        for (const auto& b : t->buffList) {
            if (b->buffType == kind && b->runState == 1) return b.get();
        }
        return nullptr;
    }
    // A node can carry several tints at once, so the whole list is searched. A node without an
    // entry in the map counts as not tinted.
    static bool tintedWith(engine::Node* n, const engine::Color3B& c) {
        ColorTintMap::Tints* tints = addColorMap.find(n);
        if (!tints) return false;
        for (const engine::Color3B& t : *tints) {
            if (t == c) return true;
        }
        return false;
    }

    // Units keep pointers to these records. A deque leaves its elements where they are when more
    // are added at the end, while a growing vector could move them and leave the earlier units'
    // pointers dangling.
    std::deque<FIGHT_ATK_INFO> atks_;
};

TEST_F(BuffTest, EveryKindAtTwoTiers) {
    start();
    ASSERT_TRUE(startFight());
    for (int level : {1, 25}) {
        for (int kind = 101; kind <= 115; ++kind) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " level " + std::to_string(level));
            FightNPC* fox = caster(kind, level);
            FightNPC* t = target();
            t->npcInfo.hp = t->getMaxHP() / 2;  // room for a heal
            const int ap = t->npcInfo.ap, def = t->npcInfo.def, bits = t->buffState;
            const float sp = t->npcInfo.sp;
            // The rules get plain copies of the numbers: the caster's attack and passive, and the
            // target's stats both as stored and as its getters report them.
            B::Caster c;
            c.ap = fox->getAP();
            c.tx = fox->getTX();
            c.txLevel = fox->npcInfo.tx_lvl;
            B::Target tt;
            tt.baseAP = ap;
            tt.baseDef = def;
            tt.baseSP = sp;
            tt.ap = t->getAP();
            tt.def = t->getDef();
            tt.sp = t->getSP();
            // Computed before setBuff, because afterwards the target's stats would already include
            // the change being predicted.
            const B::Change want = B::change(kind, c, tt);
            const B::Spec spec = B::spec(kind, level, c.tx);

            t->setBuff(fox, false, 0);
            Buff* b = buffOf(t, kind);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->maxBuffTime, spec.duration);
            EXPECT_EQ(b->dhMaxTime, spec.tick);
            EXPECT_EQ(t->buffState, bits | want.stateBit);
            EXPECT_EQ(t->npcInfo.ap, ap + want.ap);
            EXPECT_EQ(t->npcInfo.def, def + want.def);
            EXPECT_FLOAT_EQ(t->npcInfo.sp, sp + want.sp);
            // Checked only for kinds that tick. Others use the same field differently: 112 and 113
            // keep in it the amount they took.
            if (want.tick != 0.0f) {
                EXPECT_FLOAT_EQ(b->buffValue, want.tick);
            }
            // A black tint in the rules means that the kind has no tint, so in that case none may
            // be found on the body.
            const bool tints = !(spec.tint == engine::Color3B(0, 0, 0));
            EXPECT_EQ(tintedWith(t->npcArmature, spec.tint), tints);
            EXPECT_EQ(t->npcArmature->getAnimation()->isPaused(), kind == 105) << "a freeze holds the body";
            EXPECT_FALSE(t->isPaused()) << "not the node";

            // Ticks on time for up to 200 frames; then the end after its
            // duration (a long one is moved on to its last three frames).
            engine::RefPtr<Buff> keep(b);
            std::vector<int> tickFrames;
            int hp = t->getHP();
            int frame = 0;
            while (keep->runState == 1 && frame < 200) {
                frames(1);
                ++frame;
                if (t->getHP() != hp) tickFrames.push_back(frame);
                hp = t->getHP();
            }
            if (keep->runState == 1) {
                // Sets the clock 48 ms before the end, which is three frames of 16 ms, so a long
                // buff need not be played through.
                keep->buffTime = keep->maxBuffTime - 3 * 16;
                for (frame = 0; keep->runState == 1 && frame < 10; ++frame) frames(1);
                EXPECT_EQ(frame, 3) << "ends after its duration";
            } else {
                // The duration is rounded up to whole frames. 1000 ms gives 1015 / 16, so 63
                // frames, since 62 frames are only 992 ms. A duration of 0 still takes one frame,
                // because the end is noticed at the first check.
                EXPECT_EQ(frame, spec.duration == 0 ? 1 : (spec.duration + 15) / 16) << "ends after its duration";
            }
            if (spec.tick > 0) {
                ASSERT_FALSE(tickFrames.empty());
                EXPECT_EQ(tickFrames.front(), 1) << "the first tick at the first check";
                for (size_t i = 1; i < tickFrames.size(); ++i) {
                    // A tick can only fall on a frame, so the gap is never shorter than the
                    // interval but may be a little longer. For an interval of 500 ms, 31 frames or
                    // 496 ms would be too early, while 32 or 33 frames, 512 or 528 ms, are within
                    // the limit of 532.
                    EXPECT_GE((tickFrames[i] - tickFrames[i - 1]) * 16, spec.tick);
                    EXPECT_LE((tickFrames[i] - tickFrames[i - 1]) * 16, spec.tick + 32);
                }
            } else {
                EXPECT_TRUE(tickFrames.empty());
            }
            // Everything given back.
            EXPECT_EQ(t->buffState, bits);
            EXPECT_EQ(t->npcInfo.ap, ap);
            EXPECT_EQ(t->npcInfo.def, def);
            EXPECT_FLOAT_EQ(t->npcInfo.sp, sp);
            EXPECT_FALSE(tintedWith(t->npcArmature, spec.tint));
            EXPECT_FALSE(t->npcArmature->getAnimation()->isPaused());
            EXPECT_TRUE(keep->isOver);
            // The buff is already over, but it is taken off the target's list only in a later
            // frame, so one more is needed before the list can be empty.
            frames(1);
            EXPECT_EQ(buffOf(t, kind), nullptr);
            EXPECT_TRUE(t->buffList.empty());
            for (FightNPC* u : {fox, t}) {
                // Holds the unit while it is taken out of the lists, since erasing it there could
                // drop the last reference. Both units leave after every round, so the 30 rounds do
                // not fill the field and influence each other.
                const engine::RefPtr<FightNPC> gone(u);
                gone->removeNPCInfo(true, true);
                for (auto* list : {&screen->myNPCList, &screen->enNPCList})
                    list->erase(std::remove(list->begin(), list->end(), gone), list->end());
            }
        }
    }
}

TEST_F(BuffTest, ASecondSlowOnlyRefreshes) {
    start();
    FightNPC* a = caster(101, 1, 1);
    FightNPC* b = caster(101, 25, 2);
    FightNPC* t = target();
    const float sp = t->npcInfo.sp;
    ASSERT_TRUE(startFight());
    t->setBuff(a, false, 0);
    const float slowed = t->npcInfo.sp;
    EXPECT_LT(slowed, sp);
    // Lets the first slow run for a while. Its clock is then above 0, and the reset by the second
    // buff can be seen.
    frames(30);
    Buff* slow = buffOf(t, 101);
    ASSERT_NE(slow, nullptr);
    EXPECT_GT(slow->buffTime, 0);
    t->setBuff(b, false, 0);
    EXPECT_EQ(t->buffList.size(), 1u);
    EXPECT_EQ(slow->buffTime, 0) << "refreshed";
    EXPECT_FLOAT_EQ(t->npcInfo.sp, slowed) << "the speed drops once";
    // The stronger caster of level 25 does not take the buff over: it still belongs to the one who
    // put it first.
    EXPECT_EQ(slow->ownerNPC.get(), a);
}

TEST_F(BuffTest, WeakAndDefenceDownGiveBackExactlyWhatTheyTook) {
    start();
    FightNPC* fox = caster(112, 30);
    FightNPC* weak = caster(113, 30, 2);
    FightNPC* t = target();
    ASSERT_TRUE(startFight());
    const int ap = t->npcInfo.ap, def = t->npcInfo.def;
    const float sp = t->npcInfo.sp;
    // The two kinds differ, so they run side by side, unlike a second buff of the same kind.
    t->setBuff(fox, false, 0);
    t->setBuff(weak, false, 0);
    EXPECT_LT(t->npcInfo.def, def);
    EXPECT_LT(t->npcInfo.ap, ap);
    EXPECT_LT(t->npcInfo.sp, sp);
    // A change to the stats meanwhile does not change what comes back.
    t->npcInfo.ap += 7;
    Buff* down = buffOf(t, 112);
    Buff* weakness = buffOf(t, 113);
    ASSERT_NE(down, nullptr);
    ASSERT_NE(weakness, nullptr);
    // Each buff remembers the amount it really took, and that is what it adds back. The 7 added
    // above is subtracted for the weakness, because it was not part of what the buff took.
    EXPECT_FLOAT_EQ(down->buffValue, static_cast<float>(def - t->npcInfo.def));
    EXPECT_FLOAT_EQ(weakness->buffValue, static_cast<float>(ap - (t->npcInfo.ap - 7)));
    EXPECT_FLOAT_EQ(weakness->buffValue2, sp - t->npcInfo.sp);
    down->destoryBuff(true);
    weakness->destoryBuff(true);
    EXPECT_EQ(t->npcInfo.def, def);
    EXPECT_EQ(t->npcInfo.ap, ap + 7);
    EXPECT_FLOAT_EQ(t->npcInfo.sp, sp);
    down->destoryBuff(true);  // a second end gives nothing back again
    EXPECT_EQ(t->npcInfo.def, def);
}

TEST_F(BuffTest, AWeakCastersTickIsOneAndItHurtsTheInvulnerable) {
    start();
    FightNPC* fox = caster(104);
    fox->npcInfo.ap = 2;
    // With both rates at 0 the effective attack is the bare 2, which the worked value below relies
    // on.
    fox->apRateA = fox->apRateB = 0.0f;
    ASSERT_EQ(fox->getAP(), 2);
    FightNPC* t = target();
    // Sets the bit that makes the target invulnerable to direct hits.
    t->buffState |= 0x20;
    ASSERT_TRUE(startFight());
    const int hp = t->getHP();
    t->setBuff(fox, false, 0);
    Buff* poison = buffOf(t, 104);
    ASSERT_NE(poison, nullptr);
    // 2 * 0.32 is 0.64, which is cut to 0 and then raised to 1. The value is negative because it
    // takes health away.
    EXPECT_FLOAT_EQ(poison->buffValue, -1.0f) << "max(1, int(2 * 0.32)) before the damage rules";
    frames(1);
    EXPECT_LT(t->getHP(), hp) << "damage over time is no direct hit";
    EXPECT_GE(hp - t->getHP(), 1);
    EXPECT_LE(hp - t->getHP(), 3) << "the damage rules turn 1 into 1 to 3";
    // A direct hit does nothing to it.
    const int now = t->getHP();
    t->reduceHp(100, 0.0f, 1, false, -1, false, true, 0.0f, 0, nullptr);
    EXPECT_EQ(t->getHP(), now);
}

TEST_F(BuffTest, AKillByATickGivesTheCasterRage) {
    start();
    FightNPC* fox = caster(106);
    FightNPC* t = target();
    ASSERT_TRUE(startFight());
    // With one point of health left, the first tick kills whatever its exact size is.
    t->npcInfo.hp = 1;
    // Starting from 0, the caster's rage afterwards equals exactly the reward for one kill.
    fox->nq = 0;
    t->setBuff(fox, false, 0);
    frames(1);
    EXPECT_EQ(t->dealState, 1);
    EXPECT_EQ(fox->nq, ATK_DEAL_NPC_ADD_NQ_NUM);
    // A fallen target is neither hurt nor healed by what still runs on it.
    frames(100);
    EXPECT_EQ(t->getHP(), 0);
}

TEST_F(BuffTest, AFreezeHoldsTheBodyAndBreaksOnTheNextDirectHit) {
    start();
    FightNPC* fox = caster(105);
    FightNPC* t = target();
    ASSERT_TRUE(startFight());
    t->setNPCArmatureID(2, 0);
    t->setBuff(fox, false, 0);
    Buff* ice = buffOf(t, 105);
    ASSERT_NE(ice, nullptr);
    EXPECT_TRUE(t->buffState & 0x10);
    engine::ArmatureAnimation* body = t->npcArmature->getAnimation();
    EXPECT_TRUE(body->isPaused());
    // Noted while the body is already held, so any later progress would show as a difference.
    const double elapsed = body->getElapsed();
    frames(10);
    EXPECT_EQ(body->getElapsed(), elapsed) << "the body stands still";
    // A damage-over-time tick is no direct hit: the freeze holds.
    t->reduceHp(10, 1.0f, 1, false, -1, false, false, 0.0f, 1, nullptr);
    EXPECT_TRUE(t->buffState & 0x10);
    t->reduceHp(100, 0.0f, 1, false, -1, false, true, 0.0f, 1, nullptr);
    EXPECT_FALSE(t->buffState & 0x10);
    EXPECT_FALSE(body->isPaused());
    // State 3 marks a freeze used up by a hit. The target's bit is cleared at once, while the buff
    // itself stays on the list until the next frame.
    EXPECT_EQ(ice->runState, 3);
    MakeFightNumber* last = nullptr;
    // New numbers are added at the end, so after the loop this holds the one the hit has just
    // made. The cast gives null if the last child is something else.
    for (engine::Node* n : screen->numBatch->getChildren()) last = dynamic_cast<MakeFightNumber*>(n);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getLabelName(), "f_b_hp_d_bj") << "shown critical";
    ice->destoryBuff(true);  // a consumed freeze ends quietly once
    EXPECT_EQ(ice->runState, 3);
    frames(1);
    EXPECT_EQ(buffOf(t, 105), nullptr);
}

TEST_F(BuffTest, ABuffWithoutItsAnimationIsNeverPooled) {
    start();
    FightNPC* fox = caster(101);
    // The buff's animation is named after the attack's pid, so 999 asks for "Fight_Buff_999",
    // which does not exist. The harness is told to expect that.
    atks_.back().pid = 999;
    harness->allowMissing("Fight_Buff_999");
    FightNPC* t = target();
    ASSERT_TRUE(startFight());
    platform::LogCapture log;
    // Tries three times although one log line is expected, so a repeated load attempt would show
    // up in the count.
    for (int i = 0; i < 3; ++i) t->setBuff(fox, false, 0);
    EXPECT_TRUE(t->buffList.empty());
    EXPECT_TRUE(fox->buffPool.empty()) << "a null is never pooled";
    EXPECT_EQ(log.count("'Fight_Buff_999' is not loaded"), 1u) << "one log line, no retries";
}

TEST_F(BuffTest, NothingEndsAtItsFirstCheck) {
    start();
    FightNPC* fox = caster(111);
    FightNPC* t = target();
    ASSERT_TRUE(startFight());
    const int bits = t->buffState;
    t->setBuff(fox, false, 0);
    // Kind 111 has a duration of 0, yet it is put on the list like any other buff and goes at the
    // first frame.
    ASSERT_EQ(t->buffList.size(), 1u);
    EXPECT_EQ(t->buffState, bits);
    frames(1);
    EXPECT_TRUE(t->buffList.empty());
}

TEST_F(BuffTest, AStunCutsWhatTheTargetWasDoing) {
    start();
    FightNPC* fox = caster(103);
    FightNPC* t = target();
    ASSERT_TRUE(startFight());
    // Sets by hand the state of a unit that is hurt and in the middle of a timed skill. Every one
    // of these fields has to be reset by the stun.
    t->isHurt = true;
    t->isJN = true;
    t->isBSTimeAtk = true;
    t->bsAtkCount = 2;
    t->bsTime = 500;
    t->setBuff(fox, false, 0);
    EXPECT_TRUE(t->buffState & 0x1);
    EXPECT_FALSE(t->isHurt);
    EXPECT_FALSE(t->isJN);
    EXPECT_FALSE(t->isBSTimeAtk);
    EXPECT_EQ(t->bsAtkCount, 0);
    EXPECT_EQ(t->bsTime, 0);
    EXPECT_EQ(t->armatureID, 2);
}

TEST_F(BuffTest, AFrozenUnitStaysFrozenAfterASkillPause) {
    start();
    FightNPC* fox = caster(105, 1, 7);
    FightNPC* smith = hero(3, 4);
    FightNPC* t = target(standPoint(4) + Vec2(60, 0));
    t->isInFight = true;
    smith->targetNPC = t;
    ASSERT_TRUE(startFight());
    // Health is filled again after the start of the fight and before the buff goes on.
    t->npcInfo.hp = t->getMaxHP();
    t->setBuff(fox, false, 0);
    ASSERT_TRUE(t->buffState & 0x10);
    // Make the freeze outlast the skill, and the skill's hits miss the banner.
    buffOf(t, 105)->maxBuffTime = 100000;
    // Works on a copy of the smith's skill record for the same reason as with the attack records.
    // Adding it does not disturb the record that the other caster already points to.
    FIGHT_ATK_INFO* bs = &atks_.emplace_back(*smith->npcInfo.bs);
    bs->pause = 2;
    smith->npcInfo.bs = bs;
    t->isInFight = false;  // not struck, so the freeze holds
    screen->touchJN(smith);
    EXPECT_TRUE(t->isPaused());
    // The skill is over for the field once no unit is left in the pause's map of skill users.
    ASSERT_TRUE(harness->waitFor([&] { return screen->skillPause.jnNPCMap.empty(); }, 600, "the skill pause to end"));
    EXPECT_FALSE(t->isPaused()) << "the node runs again";
    // The skill pauses the target's node while the freeze pauses its body's animation. Ending the
    // first must not release the second, or the unit would move although its freeze bit is still
    // set.
    EXPECT_TRUE(t->npcArmature->getAnimation()->isPaused()) << "its body stays frozen";
    EXPECT_TRUE(t->buffState & 0x10);
}

} // namespace
} // namespace fighttest
