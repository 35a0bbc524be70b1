// Orders on the battle field given with the finger, through the touch input
// and the play driver: drags and taps onto enemies, heroes, sites, caves; the
// markers; the portrait and speed buttons; the skill pause; cancelled touches.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/TouchInput.h"
#include "data/GameGlobal.h"

#include "../fight/FightFixture.h"
#include "PlayDriver.h"
#include "copy/UI_Copy.h"
#include "copy/UI_Copy_DownLayer.h"
#include "copy/UI_Copy_TopLayer.h"
#include "fight/FightBS.h"
#include "fight/FightDoor.h"
#include "fight/FightLine.h"
#include "fight/FightSite.h"
#include "fight/FightTS.h"
#include "fight/FightTouchTS.h"
#include "tool/UI_Help.h"

using engine::Vec2;
using fighttest::FightTest;

namespace {

class TouchOrderTest : public FightTest {
protected:
    void SetUp() override {
        start();
        bystander();  // the battle is not lost for want of a player side
        ASSERT_TRUE(startFight());
        ASSERT_TRUE(play.waitFrames(90));  // the bars slide in
    }
    // A still enemy standing in the field at p.
    FightNPC* enemyAt(Vec2 p) {
        FightNPC* e = make(573, 0, p);
        e->isInFight = true;
        e->buffState |= 0x1;
        return e;
    }
    // A still hero on its site.
    FightNPC* stillHero(int site) {
        FightNPC* h = hero(3, site);
        h->buffState |= 0x1;
        return h;
    }
    // A back-row hero on site 0 with an enemy to aim at and full rage: its
    // portrait, in a new row of buttons, is lit.
    FightNPC* readyHero() {
        FightNPC* a = hero(4, 0);
        a->targetNPC.reset(enemyAt(Vec2(760, standPoint(4).y)));
        a->addNQ(ATK_NPC_NQ_MAX_NUM);
        screen->downLayer->initPlayer();
        frames(1);
        return a;
    }
    static Vec2 at(const FightNPC* u) { return u->getPosition() + Vec2(0, 20); }
    static Vec2 window(Vec2 p) { return engine::TouchInput::windowPoint(p); }
    void press(Vec2 p) { engine::TouchInput::began(0, window(p).x, window(p).y); }
    void moveTo(Vec2 p) { engine::TouchInput::moved(0, window(p).x, window(p).y); }
    void release(Vec2 p) { engine::TouchInput::ended(0, window(p).x, window(p).y); }
    Vec2 siteCentre(int site) const {
        const engine::Rect r = screen->getFightSite(site)->siteRect;
        return Vec2(r.getMidX(), r.getMidY());
    }
    testsupport::PlayDriver play;
};

TEST_F(TouchOrderTest, ADropOnAnEnemyOrdersTheAttackAndMarksIt) {
    FightNPC* h = stillHero(5);
    FightNPC* e = enemyAt(Vec2(700, h->getPositionY()));
    ASSERT_TRUE(play.drag(at(h), at(e), 8));
    EXPECT_EQ(h->npcState, 10);
    EXPECT_EQ(h->targetNPC.get(), e);
    EXPECT_TRUE(h->isAtkBreak);
    EXPECT_TRUE(screen->enTS->isVisible());
    EXPECT_EQ(screen->enTS->tsNode.get(), e);
    EXPECT_EQ(screen->fightLine->lineNPC.get(), nullptr) << "the line closes";
    EXPECT_FALSE(screen->isTouchNPC);
    EXPECT_EQ(screen->touchTS->touchNPC.get(), h) << "the dragged hero stays selected";
}

TEST_F(TouchOrderTest, ADropOnASiteSendsTheHeroThere) {
    FightNPC* seated = stillHero(5);
    ASSERT_TRUE(play.drag(at(seated), siteCentre(3), 8));
    EXPECT_EQ(seated->orderId, 3);
    EXPECT_EQ(seated->npcState, 12);
    // A hero without a site makes the site pulse until he arrives.
    FightNPC* walker = make(record(3), 1, Vec2(520, standPoint(4).y));
    walker->buffState |= 0x1;
    walker->isInFight = true;
    ASSERT_LT(walker->siteId, 0);
    ASSERT_TRUE(play.drag(at(walker), siteCentre(0), 8));
    EXPECT_EQ(walker->orderId, 0);
    EXPECT_EQ(walker->npcState, 12);
    EXPECT_EQ(screen->getFightSite(0)->walkNPC.get(), walker);
    EXPECT_TRUE(screen->getFightSite(0)->isVisible());
}

TEST_F(TouchOrderTest, ADropOnAnotherSeatedHeroSwapsTheirSites) {
    FightNPC* a = stillHero(2);
    FightNPC* b = stillHero(5);
    // A drop onto his own site orders nothing.
    ASSERT_TRUE(play.drag(at(a), siteCentre(2), 8));
    EXPECT_EQ(a->npcState, 0);
    ASSERT_TRUE(play.drag(at(a), at(b), 8));
    EXPECT_EQ(a->siteId, 5);
    EXPECT_EQ(a->homeSiteId, 5);
    EXPECT_EQ(b->siteId, 2);
    EXPECT_EQ(b->homeSiteId, 2);
    EXPECT_EQ(a->npcState, 3);
    EXPECT_EQ(b->npcState, 3);
}

TEST_F(TouchOrderTest, ATapSelectsAndALaterTapOrders) {
    FightNPC* h = stillHero(5);
    FightNPC* e = enemyAt(Vec2(760, h->getPositionY()));
    ASSERT_TRUE(play.tap(at(h)));
    EXPECT_EQ(screen->touchTS->touchNPC.get(), h);
    EXPECT_EQ(h->npcState, 0) << "a tap on the hero himself orders nothing";
    ASSERT_TRUE(play.tap(at(e)));
    EXPECT_EQ(h->npcState, 10);
    EXPECT_EQ(h->targetNPC.get(), e);
    ASSERT_TRUE(play.tap(siteCentre(3)));
    EXPECT_EQ(h->orderId, 3);
    EXPECT_EQ(h->npcState, 12);
}

TEST_F(TouchOrderTest, CavesAreTargetsOnlyInBonusTimeAndWithHitPoints) {
    struct Case {
        bool bonus;
        int hp;
        bool ordered;
    };
    const Case cases[] = {{false, 100, false}, {true, 0, false}, {true, 100, true}};
    FightNPC* h = stillHero(5);
    FightDoor* cave = screen->getFightDoor(1);
    ASSERT_NE(cave, nullptr);
    const Vec2 c(cave->doorRect.getMidX(), cave->doorRect.getMidY());
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "bonus " << k.bonus << " hp " << k.hp);
        h->npcState = 0;
        h->orderId = -1;
        screen->isBonusTime = k.bonus;
        cave->hp = k.hp;
        ASSERT_TRUE(play.tap(at(h)));
        ASSERT_TRUE(play.tap(c));
        EXPECT_EQ(h->npcState == 11 && h->orderId == 1, k.ordered);
    }
    screen->isBonusTime = false;
}

TEST_F(TouchOrderTest, AnEnemyAndAHeroAtOneDistanceGiveTheEnemy) {
    FightNPC* h = stillHero(4);
    FightNPC* e = enemyAt(h->getPosition());
    const UI_Copy::TouchHit hit = screen->checkTouch(at(h));
    EXPECT_EQ(hit.kind, UI_Copy::kTouchEnemy);
    EXPECT_EQ(hit.node, e);
    // A captive over a hero never hides him from the finger.
    e->removeNPCInfo(true, true);
    screen->enNPCList.clear();
    FightNPC* captive = make(record(3), 3, h->getPosition());
    captive->isInFight = true;
    EXPECT_EQ(UI_Copy::checkTouchNPC(screen->myNPCList, UI_Copy::getTouchRect(at(h)),
                                     [](const FightNPC* u) { return u->npcType == 1 || u->npcType == 4; }),
              h);
    press(at(h));
    EXPECT_EQ(screen->fightLine->lineNPC.get(), h);
    release(at(h));
}

TEST_F(TouchOrderTest, ACancelledDragClosesTheLineAndOrdersNothing) {
    FightNPC* h = stillHero(5);
    FightNPC* e = enemyAt(Vec2(700, h->getPositionY()));
    press(at(h));
    moveTo(at(e));
    frames(2);
    EXPECT_TRUE(screen->enTS->isVisible()) << "the marker shows what is under the finger";
    engine::TouchInput::cancelled(0, window(at(e)).x, window(at(e)).y);
    EXPECT_EQ(screen->fightLine->lineNPC.get(), nullptr);
    EXPECT_FALSE(screen->enTS->isVisible());
    EXPECT_FALSE(screen->isTouchNPC);
    EXPECT_EQ(screen->selSiteId, -1);
    EXPECT_EQ(h->npcState, 0);
    EXPECT_EQ(h->targetNPC.get(), nullptr);
}

TEST_F(TouchOrderTest, APortraitAtFullRageFiresAndDuringASkillNothingIsTaken) {
    // Back-row heroes with an enemy to aim at are ready once their rage is full.
    FightNPC* a = hero(4, 0);
    FightNPC* b = hero(5, 3);
    FightNPC* e = enemyAt(Vec2(760, standPoint(4).y));
    a->targetNPC.reset(e);
    b->targetNPC.reset(e);
    a->addNQ(ATK_NPC_NQ_MAX_NUM);
    b->addNQ(ATK_NPC_NQ_MAX_NUM);
    screen->downLayer->initPlayer();
    frames(1);
    auto buttonOf = [&](FightNPC* u) -> FightBS* {
        for (FightBS* b : screen->downLayer->bsList)
            if (b->bsNPC.get() == u) return b;
        return nullptr;
    };
    FightBS* buttonA = buttonOf(a);
    FightBS* buttonB = buttonOf(b);
    ASSERT_TRUE(buttonA && buttonB);
    const Vec2 pa = screen->downLayer->convertToWorldSpace(buttonA->bsPos);
    const Vec2 pb = screen->downLayer->convertToWorldSpace(buttonB->bsPos);
    ASSERT_TRUE(buttonA->isNQ && buttonB->isNQ);
    ASSERT_TRUE(play.tap(pa));
    ASSERT_TRUE(harness->waitFor([&] { return screen->isInJNNPCMap(a); }, 10, "the skill to start"));
    // While it plays a touch is taken, orders nothing and fires no second skill.
    ASSERT_TRUE(play.tap(pb));
    EXPECT_TRUE(play.lastPressClaimed());
    frames(10);
    EXPECT_FALSE(screen->isInJNNPCMap(b));
    EXPECT_EQ(b->nq, ATK_NPC_NQ_MAX_NUM);
    ASSERT_TRUE(harness->waitFor([&] { return !screen->isInJNNPCMap(a); }, 600, "the skill to end"));
    ASSERT_TRUE(play.tap(pb));
    EXPECT_TRUE(harness->waitFor([&] { return screen->isInJNNPCMap(b); }, 10, "the second skill to start"));
}

// The skill tutorial's hand goes onto the portrait of the hero whose rage is
// full; tapping where it points ends the step and fires the skill.
TEST_F(TouchOrderTest, TheSkillStepPointsAtThePortraitAndATapThereFiresTheSkill) {
    for (USER_HELP_INFO& u : userHelpInfoList)
        if (u.id == 13) {
            u.state = 0;
            u.lvl = 1;
            u.ts_num = 0;
        }
    FightNPC* a = readyHero();
    UI_Help* help = screen->helpLayer();
    ASSERT_TRUE(help && help->getIsShowing()) << "no step when the button lit";
    ASSERT_EQ(help->getShowInfo()->help->id, 1301);
    FightBS* button = screen->downLayer->bsList.front();
    const engine::Node* portrait = button->getChildByTag(FightBS::kPortraitTag);
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(help->getHand()->getPosition(), button->convertToWorldSpace(portrait->getPosition()));
    const engine::Rect box = help->getTouchRect();
    const Vec2 hand(box.getMidX(), box.getMidY());
    EXPECT_TRUE(button->bsRect.containsPoint(screen->downLayer->convertToNodeSpace(hand)));

    ASSERT_TRUE(play.tap(hand));
    EXPECT_FALSE(help->getIsShowing());
    EXPECT_TRUE(harness->waitFor([&] { return screen->isInJNNPCMap(a); }, 10, "the skill to start"));
}

TEST_F(TouchOrderTest, TheSpeedButtonTogglesOnEveryTap) {
    engine::Sprite* normal = screen->topLayer->kjSprite;
    engine::Sprite* fast = screen->topLayer->kjTSprite;
    ASSERT_TRUE(normal && fast);
    const Vec2 p = screen->topLayer->convertToWorldSpace(normal->getPosition());
    auto scale = [] { return engine::Director::getInstance()->getScheduler()->getTimeScale(); };
    ASSERT_TRUE(play.tap(screen->topLayer->convertToWorldSpace(normal->getPosition())));
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(fast->isVisible());
    EXPECT_GT(scale(), 1.0f);
    ASSERT_TRUE(play.tap(p));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(fast->isVisible());
    EXPECT_EQ(scale(), 1.0f);
}

TEST_F(TouchOrderTest, TouchesAfterTheEndAreNotTaken) {
    FightNPC* h = stillHero(5);
    screen->fightOver(true);
    press(at(h));
    EXPECT_EQ(screen->fightLine->lineNPC.get(), nullptr);
    EXPECT_FALSE(screen->isTouchNPC);
    release(at(h));
}

// Fingers put down on a ready portrait and on the speed button during the
// battle and lifted after its end: no skill, the speed stays normal.
TEST_F(TouchOrderTest, FingersLiftedAfterTheEndReachNoButton) {
    FightNPC* a = readyHero();
    ASSERT_FALSE(screen->downLayer->bsList.empty());
    FightBS* button = screen->downLayer->bsList.front();
    ASSERT_TRUE(button->isNQ);
    const Vec2 portrait = window(screen->downLayer->convertToWorldSpace(button->bsPos));
    const Vec2 speed = window(screen->topLayer->convertToWorldSpace(screen->topLayer->kjSprite->getPosition()));
    ASSERT_TRUE(engine::TouchInput::began(0, portrait.x, portrait.y));
    ASSERT_TRUE(engine::TouchInput::began(1, speed.x, speed.y));
    screen->fightOver(true);
    engine::TouchInput::ended(0, portrait.x, portrait.y);
    engine::TouchInput::ended(1, speed.x, speed.y);
    EXPECT_FALSE(screen->isInJNNPCMap(a));
    EXPECT_EQ(a->nq, ATK_NPC_NQ_MAX_NUM);
    EXPECT_TRUE(screen->topLayer->kjSprite->isVisible());
    EXPECT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 1.0f);
}

class TouchBeforeFightTest : public FightTest {};

TEST_F(TouchBeforeFightTest, TouchesBeforeTheFightAreNotTaken) {
    start();
    FightNPC* h = hero(3, 5);
    const Vec2 p = h->getPosition() + Vec2(0, 20);
    const Vec2 w = engine::TouchInput::windowPoint(p);
    engine::TouchInput::began(0, w.x, w.y);
    EXPECT_EQ(screen->fightLine->lineNPC.get(), nullptr);
    EXPECT_FALSE(screen->isTouchNPC);
    engine::TouchInput::ended(0, w.x, w.y);
    EXPECT_EQ(h->npcState, 0);
}

} // namespace
