// Deaths on the real screen: the one revival of a hero and of a boss, the
// form a hero turns into with no gap in its side, the low-HP bonus that
// outlasts a heal, and the captive that crouches while threatened.
#include "FightFixture.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/SpriteBatchNode.h"

#include "copy/UI_Copy_TopLayer.h"

namespace fighttest {
namespace {

using engine::Vec2;

// The tests share `kill` and `waitAlive` and follow a fighter through `dealState`: 0 is alive, 1
// dead for good, 2 coming back to life or arriving as a new form, 3 giving way to its form.
class DeathTest : public FightTest {
protected:
    // An attack of -1 kills outright, whatever HP and defence are. The result is ignored because
    // the blow may end in a death, a revival or a change of form, which each test reads from
    // `dealState`.
    static void kill(FightNPC* f) { f->reduceHp(-1, 0.0f, 0, false, -1, true, true, 0.0f, 1, nullptr); }
    ::testing::AssertionResult waitAlive(FightNPC* f, const char* what) {
        // The limit is in frames, and a fighter that never gets back to state 0 fails the test
        // under the name in `what`.
        return harness->waitFor([f] { return f->dealState == 0; }, 120, what);
    }
};

TEST_F(DeathTest, AHeroAndABossReviveOnceAtHalfHealth) {
    start();
    FightNPC* captain = hero(13, 4);
    FightNPC* buddha = make(record(690, true), 0, Vec2(700, 300));
    buddha->isInFight = true;
    // 40 coins at a chance of 100, so the drop is certain and a total of 0 after the first death
    // can't be bad luck.
    buddha->initDropGoodsPro(40, 100);
    ASSERT_TRUE(startFight());
    for (FightNPC* f : {captain, buddha}) {
        SCOPED_TRACE(f->npcInfo.id);
        kill(f);
        EXPECT_EQ(f->dealState, 2);
        EXPECT_TRUE(f->isFuHuo);
        EXPECT_EQ(f->getHP(), f->getMaxHP() / 2);
        // The revived fighter gains attack and defence from its passive: a `getTX()` of 0.5 would
        // give 0.5 * 0.2 + 0.03 = 0.13.
        EXPECT_FLOAT_EQ(f->txAP, f->getTX() * 0.2f + 0.03f);
        EXPECT_FLOAT_EQ(f->txDef, f->txAP);
        EXPECT_EQ(f->armatureID, 24);
        EXPECT_TRUE(listed(f));
    }
    EXPECT_EQ(screen->topLayer->money, 0) << "a revival drops nothing";
    EXPECT_EQ(screen->skillPause.jsScaleTime, 0);
    // Both must be back in state 0 before the second blow, or it would land in the middle of the
    // revival and not test a second death.
    ASSERT_TRUE(waitAlive(captain, "the captain's revival"));
    ASSERT_TRUE(waitAlive(buddha, "the boss's revival"));
    EXPECT_TRUE(captain->hpBg->isVisible());
    for (FightNPC* f : {captain, buddha}) {
        kill(f);
        EXPECT_EQ(f->dealState, 1) << "the second death is for good";
        EXPECT_EQ(f->armatureID, 23);
    }
    // Just the boss was given coins, so the whole 40 comes from it.
    EXPECT_EQ(screen->topLayer->money, 40);
    EXPECT_GT(screen->dropBatch->getChildrenCount(), 0u);
    EXPECT_EQ(screen->skillPause.jsScaleTime, 600) << "a boss that dies asks for slow motion";
}

TEST_F(DeathTest, AHeroBecomesItsFormOnItsSiteWithoutAGap) {
    start();
    FightNPC* spear = make(record(19, false, false, 5), 1, standPoint(4), 4);
    ASSERT_TRUE(startFight());
    // The screen drops the old fighter during the test, and this reference keeps it valid for the
    // checks made after that.
    engine::RefPtr<FightNPC> keep(spear);
    kill(spear);
    EXPECT_EQ(spear->dealState, 3);
    FightNPC* form = nullptr;
    for (int frame = 0; frame < 200 && !form; ++frame) {
        frames(1);
        // Checked after every frame, since a side that is empty for even one frame could count as
        // beaten.
        ASSERT_FALSE(screen->myNPCList.empty()) << "the side was empty at frame " << frame;
        for (const auto& u : screen->myNPCList) {
            // The form is known by its unit type, 119, because `npcInfo.id` still holds the hero's
            // 19.
            if (u->npcInfo.npc->id == 119) form = u.get();
        }
    }
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->npcType, 1);
    EXPECT_EQ(form->siteId, 4);
    EXPECT_EQ(form->homeSiteId, 4);
    EXPECT_EQ(form->npcInfo.id, 19) << "the formation keeps the hero's id";
    EXPECT_EQ(form->npcInfo.hp_lvl, 5);
    EXPECT_EQ(form->npcInfo.tx_lvl, 5);
    EXPECT_EQ(form->isRight, 1);
    EXPECT_EQ(form->dealState, 2);
    EXPECT_EQ(form->armatureID, 25);
    EXPECT_EQ(form->getParent(), screen->fightLayer);
    frames(1);
    EXPECT_FALSE(listed(spear)) << "the old one goes at its next frame";
    EXPECT_EQ(spear->getParent(), nullptr);
    ASSERT_TRUE(waitAlive(form, "the form's arrival"));
    EXPECT_TRUE(form->hpBg->isVisible());
    EXPECT_EQ(form->armatureID, 2);
}

TEST_F(DeathTest, ADemonstrationHeroKeepsItsKindInItsForm) {
    start();
    FightNPC* spear = make(record(19), 6, standPoint(0), 0);
    ASSERT_TRUE(startFight());
    kill(spear);
    ASSERT_TRUE(harness->waitFor(
        [&] {
            for (const auto& u : screen->myNPCList) {
                if (u->npcInfo.npc->id == 119) return true;
            }
            return false;
        },
        200, "the form"));
    // The old fighter may still be listed here, so the form is read from the end of the list.
    EXPECT_EQ(screen->myNPCList.back()->npcType, 6);
    EXPECT_EQ(screen->myNPCList.back()->siteId, 0);
}

TEST_F(DeathTest, TheLowHealthBonusOutlastsAHealByTwelveSeconds) {
    start();
    FightNPC* archer = hero(4, 3);  // more critical hits while wounded
    ASSERT_TRUE(startFight());
    ASSERT_NE(archer->txArmature, nullptr);
    const float bonus = archer->getTX();
    archer->reduceHp(archer->getMaxHP() / 2, 1.0f, 0, false, -1, false, true, 0.0f, 1, nullptr);
    // Multiplying by 100 keeps the 65 % test in whole numbers: 50 of 100 HP gives 5000 < 6500.
    ASSERT_LT(archer->getHP() * 100, archer->getMaxHP() * 65);
    // 1 means wounded with the bonus on, 2 healed with the bonus running out, 0 over.
    EXPECT_EQ(archer->txCheckHPState, 1);
    EXPECT_FLOAT_EQ(archer->txBJ, bonus);
    EXPECT_TRUE(archer->txArmature->isVisible());
    frames(20);
    EXPECT_EQ(archer->txArmature->getAnimation()->getCurrentMovementID(), "b_1");
    archer->addHp(archer->getMaxHP(), false);
    EXPECT_EQ(archer->txCheckHPState, 2);
    // 375 frames of 16 ms are about 6 s, half of the bonus's remaining time.
    frames(6000 / 16);
    EXPECT_FLOAT_EQ(archer->txBJ, bonus);
    // Wounded again within the 12 s: on again, the effect is not replayed.
    archer->reduceHp(archer->getMaxHP() / 2, 1.0f, 0, false, -1, false, true, 0.0f, 1, nullptr);
    EXPECT_EQ(archer->txCheckHPState, 1);
    EXPECT_EQ(archer->txArmature->getAnimation()->getCurrentMovementID(), "b_1");
    archer->addHp(archer->getMaxHP(), false);
    EXPECT_EQ(archer->txCheckHPState, 2);
    // Counted from the second heal, which must start the 12 s afresh. Had the first countdown gone
    // on, the bonus would end some 375 frames from here, well short of the 749 required below.
    const int frame = harness->framesRun();
    ASSERT_TRUE(harness->waitFor([&] { return archer->txCheckHPState == 0; }, 800, "the bonus to end"));
    EXPECT_GE(harness->framesRun() - frame, 11999 / 16);
    EXPECT_FLOAT_EQ(archer->txBJ, bonus) << "until its end movement is over";
    EXPECT_EQ(archer->txArmature->getAnimation()->getCurrentMovementID(), "e_1");
    ASSERT_TRUE(harness->waitFor([&] { return !archer->txArmature->isVisible(); }, 30, "the effect to go"));
    EXPECT_FLOAT_EQ(archer->txBJ, 0.0f);
}

TEST_F(DeathTest, AThreatenedCaptiveStaysCrouchedAndLooksAgainEveryTwoSeconds) {
    start();
    FightNPC* villager = make(901, -1, Vec2(500, 250));
    villager->isInFight = true;
    FightNPC* flag = make(950, -1, Vec2(520, 250));
    // Being the target of this unit is what threatens the captive.
    flag->targetNPC = villager;
    ASSERT_TRUE(startFight());
    ASSERT_TRUE(harness->waitFor([&] { return villager->npcState == 14; }, 5, "the captive to crouch"));
    std::vector<int> looks;  // frames at which it looked and stayed
    int last = villager->dunTime;
    for (int frame = 0; frame < 700; ++frame) {
        frames(1);
        // `npcState` stays 14 throughout, so a look shows only as a fall in `dunTime`, which
        // otherwise grows while the captive crouches.
        if (villager->dunTime < last) looks.push_back(frame);
        last = villager->dunTime;
        EXPECT_EQ(villager->npcState, 14);
    }
    ASSERT_GE(looks.size(), 3u);
    // The first look comes after 4 s, 250 frames, and later ones 125 frames apart. The 700 frames
    // thus hold looks near 250, 375, 500 and 625, enough for the three asked for.
    EXPECT_NEAR(looks[0], 4000 / 16, 2);
    for (size_t i = 1; i < looks.size(); ++i) EXPECT_NEAR(looks[i] - looks[i - 1], 2000 / 16, 2);
    EXPECT_TRUE(villager->armatureID == 20 || villager->armatureID == 18);
    // No longer threatened: it stands up at its next look and walks on.
    flag->targetNPC.reset();
    // The next look is at most about 125 frames away, so 200 leaves room for standing up.
    ASSERT_TRUE(harness->waitFor([&] { return villager->npcState == 0; }, 200, "the captive to stand up"));
    const float x = villager->getPositionX();
    frames(10);
    EXPECT_LT(villager->getPositionX(), x);
}

} // namespace
} // namespace fighttest
